/*
 * Supplies what a recycled list needs before it can show rows: a list view on the scroll view's
 * object and a hidden object to clone cells from. MakeCellTemplate calls LoadCellTemplate first,
 * then puts the cell component and identifier on its result.
 */
#include "foundation/ui/cell_template.h"

#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"

namespace Brevik::Core {

eng::ui::ListView* ListViewOn(eng::ui::ScrollRect* scroll) {
    if (!scroll) return nullptr;
    eng::GameObject& host = *scroll->gameObject();
    auto* view = host.GetComponent<eng::ui::ListView>();
    return view ? view : host.AddComponent<eng::ui::ListView>();
}

eng::GameObject* LoadCellTemplate(std::string_view owner, std::string_view path,
                                  eng::GameObject& parent, eng::Vector2 bareSize) {
    eng::GameObject* go = nullptr;
    if (auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(std::string(path)))
        go = tpl->Instantiate(parent.transform());
    // A failed load and an instantiate that yields nothing both land here, since MakeCellTemplate
    // uses the returned object without a null check.
    if (!go) {
        GameContext::Log()->warn("{}: no cell template {}, a bare cell", owner, path);
        // The bare cell is named after the last path segment: "ui/cells/Row" gives "Row", and a
        // path without a slash is used whole.
        const auto slash = path.rfind('/');
        go = eng::GameObject::CreateUI(
            std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
            parent.transform());
        go->rectTransform()->SetSizeDelta(bareSize);
    }
    go->SetActive(false);
    return go;
}

}  // namespace Brevik::Core
