/*
 * Empties a list, loads its row template and builds rows from it. A missing template travels as
 * null from LoadRowTemplate through MakeRow, so a caller can fill a list without testing the
 * template itself, as long as it tests the row.
 */
#include "dialogs/dialog_rows.h"

#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"

namespace Brevik::Dialogs {

void DestroyChildren(eng::Transform* parent) {
    if (!parent) return;
    // Backwards, because DestroyImmediate takes a child out at once and shifts the indices after
    // it.
    for (int i = parent->childCount() - 1; i >= 0; --i)
        eng::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
}

std::shared_ptr<eng::GameObjectTemplate> LoadRowTemplate(std::string_view path) {
    auto tmpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(path);
    if (!tmpl) eng::log::Get("Dialogs")->error("row template missing: {}", path);
    return tmpl;
}

eng::GameObject* MakeRow(const std::shared_ptr<eng::GameObjectTemplate>& tmpl,
                         eng::Transform* parent) {
    if (!tmpl) return nullptr;
    eng::GameObject* row = tmpl->Instantiate(parent);
    // A template may be stored inactive, and its copy would then stay hidden.
    if (row && !row->activeSelf()) row->SetActive(true);
    return row;
}

eng::GameObject* FindChildObject(eng::Component& owner, std::string_view path) {
    eng::GameObject* host = owner.gameObject();
    eng::Transform* t = host ? host->transform()->Find(path) : nullptr;
    if (!t) {
        eng::log::Get("UiBinder")->error("can't find in {}", path);
        return nullptr;
    }
    return t->gameObject();
}

}  // namespace Brevik::Dialogs
