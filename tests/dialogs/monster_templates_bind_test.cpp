// Every template of the monster dialogs, opened through the manager and filled as its opener
// fills it (with equipment, skill, passive and step rows), binds each field to a child.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_road.h"
#include "dialogs/dlg_equip_detail.h"
#include "dialogs/dlg_evolution_info.h"
#include "dialogs/dlg_monster_detail.h"
#include "platform/log/log.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;

// Opens the monster, evolution and equipment detail dialogs in turn against one shared save and
// collects the log messages that report a child not found. Each callback fills its dialog with
// SetData(), because rows created while filling have to bind as well. The name in a table row must
// be the one the manager knows the dialog by, as IsOpen() is asked for it afterwards.
class MonsterTemplatesBind : public DialogRoad {};

TEST_F(MonsterTemplatesBind, NoFieldMissesItsChild) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // A lambda rather than a value, because Fresh() runs only after the table is built. It looks
    // up the first monster at each call, so the save needs at least one.
    const auto entry = [] { return User().GetUserData().GetMonsterEntries().front(); };
    const Case cases[] = {
        {"dlg_monster_detail",
         [&] {
             Open<dlg_monster_detail>()->SetData(entry(), User().GetUserData().GetEquipments(),
                                                 User().GetTotalUpgradeLevel(), 1, 0, 1);
         }},
        {"dlg_evolution_info", [&] { Open<dlg_evolution_info>()->SetData(entry()); }},
        {"dlg_equip_detail", [] { Open<dlg_equip_detail>()->SetData(PlayerEquipItem(201, 2)); }},
    };
    // The save gives the player equipment 201 and a mon_dragon, so the detail dialog has data to
    // build its rows from.
    Fresh({{"nick", "T"},
           {"inven", {{{"type", "PLAYER_EQUIP"}, {"id", 201}, {"count", 2}}}},
           {"p_equip", {201}},
           {"monsters",
            {{{"uid", 1}, {"id", "mon_dragon"}, {"level", 1}, {"ev_count", 0}, {"add_lv", 0}}}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::log::TestSink sink;
        ASSERT_NO_THROW(c.open());
        // The frames run while the sink is still alive, so messages logged just after opening
        // count too.
        Frames(2);
        std::vector<std::string> missing;
        for (const auto& r : sink.Records())
            if (r.message.find("can't find") != std::string::npos) missing.push_back(r.message);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        EXPECT_TRUE(Dialogs().IsOpen(c.name));
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

}  // namespace
}  // namespace Brevik::testing
