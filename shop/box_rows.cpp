#include "shop/box_rows.h"

#include "battle/game_formula.h"
#include "data/localize_manager.h"
#include "platform/codec/format.h"

namespace Brevik::Shop {

BoxRowTexts MakeBoxRowTexts(GameDefine::ItemKind kind, int itemId, int itemNum, int limitCount) {
    using GameDefine::TextKey;
    auto& localize = GameContext::LocalizeManager();
    BoxRowTexts out;
    const auto text = localize.GetItemTextByKind(kind, itemId);
    const std::string name = text ? text->name : std::string();
    out.desc = text ? text->desc : std::string();
    if (itemNum <= 1) {
        out.name = name;
    } else if (kind == GameDefine::ItemKind::COIN_LEVEL) {
        const auto gold =
            GameContext::GameFormula().GetStageGold(static_cast<float>(itemNum), true);
        out.name = eng::codec::Format("{0} x{1:N0}", name, gold);
    } else {
        out.name = name + " x" + std::to_string(itemNum);
    }
    if (limitCount > 0) {
        out.count = localize.FormatSystemText(TextKey::RANDOM_BOX_COUNT_LIMIT_FORMAT, limitCount);
        out.desc +=
            "\n" + localize.FormatSystemText(TextKey::RANDOM_BOX_COUNT_LIMIT_CAUTION, limitCount);
    }
    return out;
}

}  // namespace Brevik::Shop
