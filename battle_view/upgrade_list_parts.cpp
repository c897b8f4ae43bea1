/*
 * Helpers that get a panel's host object ready for a scrolling list and its cells. EnsureList can
 * be called repeatedly on one host, since it adds only what is absent, while LoadCellTemplate
 * forwards to the Core loader.
 */
#include "battle_view/upgrade_list_parts.h"

#include <string>

#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/cell_template.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"

namespace Brevik::UpgradeList {

eng::ui::ListView* EnsureList(eng::GameObject& host) {
    // An existing list is returned untouched, keeping its own scroll direction; Horizontal is set
    // only on one made here.
    if (auto* list = host.GetComponent<eng::ui::ListView>()) return list;
    auto* scroll = host.GetComponent<eng::ui::ScrollRect>();
    if (!scroll) scroll = host.AddComponent<eng::ui::ScrollRect>();
    // Content already assigned is kept.
    if (!scroll->content()) {
        eng::GameObject* content = eng::GameObject::CreateUI("content", host.transform());
        scroll->SetContent(content->rectTransform());
    }
    auto* list = host.AddComponent<eng::ui::ListView>();
    list->SetScrollDirection(eng::ui::ListView::ScrollDirection::Horizontal);
    return list;
}

eng::GameObject* LoadCellTemplate(std::string_view path, eng::GameObject& parent) {
    return Core::LoadCellTemplate("upgrade list", path, parent);
}

}  // namespace Brevik::UpgradeList
