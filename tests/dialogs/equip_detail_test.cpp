// The equipment detail opened through the dialog manager and its sale answered by taps: the
// stones and the remaining level read back from the stored save, the refusals changing
// nothing, and the question naming the item as shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/localize_manager.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_equip_detail.h"
#include "player/player_equip_item.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_equip_detail;
using GameDefine::TextKey;
using nlohmann::json;

class EquipDetailTest : public DialogRoad {
  protected:
    dlg_equip_detail* OpenFor(int equipId, int level) {
        auto* d = Open<dlg_equip_detail>();
        d->SetData(PlayerEquipItem(equipId, level));
        Seconds(0.5f);  // the opening animation, so taps land where they aim
        return d;
    }
    static std::string TopDesc() {
        auto* top = Dialogs().TopDialog();
        return top ? TextAt(top, "txt_desc") : std::string();
    }
    void Answer(bool yes) {
        Tap(Dialogs().TopDialog(), yes ? "button_yes" : "button_no");
        Seconds(0.5f);
    }
};

TEST_F(EquipDetailTest, ASaleTakesOneLevelThenCreditsTheStonesInOneSave) {
    struct Case {
        const char* what;
        int held;  // count in the inventory (0: no record)
        bool equipped;
        bool yes;
        TextKey message;  // shown after the sell button (and the answer)
        int countAfter;   // -1: no record stored
        int stoneAfter;
    };
    const Case cases[] = {
        {"level 3 sold", 3, false, true, TextKey::SELL_COMPLETE, 2, 80},
        {"the last level removes it", 1, false, true, TextKey::SELL_COMPLETE, -1, 80},
        {"equipped: cannot be sold", 3, true, true, TextKey::EQUIPMENT_CANNOT_SELL, 3, 0},
        {"no answered", 3, false, false, TextKey::ASK_SELL, 3, 0},
        {"no longer held", 0, false, true, TextKey::MSG_ERROR_EXECUTE, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json save = {{"nick", "T"}, {"stone", 0}};
        if (c.held > 0)
            save["inven"] =
                json::array({{{"type", "PLAYER_EQUIP"}, {"id", 202}, {"count", c.held}}});
        if (c.equipped) save["p_equip"] = json::array({202});
        Fresh(save);
        const std::string before = StoredSave();
        auto* d = OpenFor(202, std::max(c.held, 1));
        Tap(d, "btn_sell");
        Seconds(0.5f);
        if (c.message != TextKey::EQUIPMENT_CANNOT_SELL) {
            ASSERT_EQ(TopDesc(), GameContext::LocalizeManager().FormatSystemText(
                                     TextKey::ASK_SELL, TextAt(d, "txt_title")))
                << "the question names the item as shown";
            Answer(c.yes);
        }
        if (c.message != TextKey::ASK_SELL) {
            EXPECT_EQ(TopDesc(), Text(c.message));
        }
        EXPECT_EQ(StoredCount(202), c.countAfter);
        EXPECT_EQ(StoredJson().value("stone", 0), c.stoneAfter);
        EXPECT_EQ(User().GetStone(), c.stoneAfter);
        if (c.stoneAfter == 0) {
            EXPECT_EQ(StoredSave(), before) << "nothing stored";
        }
        EXPECT_EQ(Dialogs().IsOpen("dlg_equip_detail"), c.message != TextKey::SELL_COMPLETE);
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

}  // namespace
}  // namespace Brevik::testing
