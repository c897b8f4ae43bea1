#pragma once
// What the two boxes' probability lists share: the texts of a row's goods and the one cell
// template copy a list recycles.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

#include "data/game_context.h"
#include "data/game_define.h"
#include "foundation/resources/i_asset_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/resources/game_object_template.h"

namespace Brevik::Shop {

struct BoxRowTexts {
    std::string name;   // the name, with " x<amount>" above 1 (coins of a COIN_LEVEL)
    std::string desc;   // the description, with the limit caution for a limited row
    std::string count;  // the limit text of a limited row, else empty
};

BoxRowTexts MakeBoxRowTexts(GameDefine::ItemKind kind, int itemId, int itemNum, int limitCount);

// An inactive copy of the cell template under the parent, holding a T; its height goes to
// cellSize. Without the template, a bare cell (logged).
template <class T>
T* MakeCellTemplate(std::string_view path, eng::GameObject& parent, float& cellSize) {
    eng::GameObject* go = nullptr;
    if (auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(std::string(path)))
        go = tpl->Instantiate(parent.transform());
    if (!go) {
        GameContext::Log()->warn("box list: no cell template {}, a bare cell", path);
        go = eng::GameObject::CreateUI("cell", parent.transform());
        go->rectTransform()->SetSizeDelta({800, 100});
    }
    go->SetActive(false);
    if (const float h = go->rectTransform()->sizeDelta().y; h > 0) cellSize = h;
    T* cell = go->GetComponent<T>();
    if (!cell) cell = go->AddComponent<T>();
    cell->SetCellIdentifier("cell");
    return cell;
}

}  // namespace Brevik::Shop
