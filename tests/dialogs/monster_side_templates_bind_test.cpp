// Every template of the team, order, hero, deck and equipment dialogs, opened through the
// manager and filled as its opener fills it (with its pages, cells and rows), binds each field
// to a child.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/pvp_history_entry.h"
#include "dialogs/dlg_monster_detail_hero.h"
#include "dialogs/dlg_player_equip.h"
#include "dialogs/dlg_summon_order.h"
#include "dialogs/dlg_summon_unit_edit_main.h"
#include "dialogs/dlg_user_deck_info.h"
#include "dialogs/monster_side_road.h"
#include "platform/log/log.h"
#include "player/user_data.h"
#include "player/user_deck.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using nlohmann::json;

// Finds broken bindings by listening to the log: each table row pairs a dialog's name with a
// callback that opens and fills it, and the loop searches the messages logged meanwhile for two
// telltale phrases. One Fresh() save serves all the rows, so it has to hold the data that every
// callback reads. Each round closes its dialog before the next one opens.
class MonsterSideTemplatesBind : public MonsterSideRoad {};

TEST_F(MonsterSideTemplatesBind, NoFieldMissesItsChild) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // The callbacks only run in the loop below, after Fresh(). They therefore call User() in their
    // own bodies; a value fetched while building the table would come from before the save was
    // loaded.
    const Case cases[] = {
        {"dlg_player_equip", [] { Open<dlg_player_equip>()->SetData(); }},
        {"dlg_summon_unit_edit_main", [] { Open<dlg_summon_unit_edit_main>()->SetData(); }},
        {"dlg_summon_order",
         [] {
             // SetData() comes before AddOrder(), which then gets the first owned monster. front()
             // needs a non-empty list, so the save must keep at least one monster.
             auto* d = Open<dlg_summon_order>();
             d->SetData();
             d->AddOrder(User().GetUserData().GetMonsterEntries().front());
         }},
        {"dlg_monster_detail_hero",
         [] {
             const UserData& data = User().GetUserData();
             Open<dlg_monster_detail_hero>()->SetData(
                 UserDeck(9, "mon_wolf", data.GetMonsterList(), false), data.GetEquipments(), 0, {},
                 {}, {});
         }},
        {"dlg_user_deck_info",
         [] {
             // This profile carries its own monster and equipment, apart from the player's save:
             // its mon_wolf has level 2 and one evolution, the saved one level 1 and none.
             PvpProfile::DTO dto;
             dto.uid = "u";
             dto.monsters = {
                 {{"uid", 1}, {"id", "mon_wolf"}, {"level", 2}, {"ev_count", 1}, {"add_lv", 0}}};
             dto.p_equip = {{{"id", 201}, {"lv", 2}}};
             Open<dlg_user_deck_info>()->SetData(PvpHistoryEntry("", PvpProfile(dto), 0, 0, 0));
         }},
    };
    // Equipment 201 is in both inven and p_equip, 202 in inven alone. Team 1 has a unit and team 2
    // none; json::array() is spelled out because bare braces would not give an empty array.
    Fresh({{"nick", "T"},
           {"inven",
            {{{"type", "PLAYER_EQUIP"}, {"id", 201}, {"count", 2}},
             {{"type", "PLAYER_EQUIP"}, {"id", 202}, {"count", 1}}}},
           {"p_equip", {201}},
           {"monsters",
            {{{"uid", 1}, {"id", "mon_wolf"}, {"level", 1}, {"ev_count", 0}, {"add_lv", 0}},
             {{"uid", 2}, {"id", "mon_dragon"}, {"level", 1}, {"ev_count", 0}, {"add_lv", 0}}}},
           {"unit_teams",
            {{{"unitId", 1}, {"units", {1}}}, {{"unitId", 2}, {"units", json::array()}}}},
           {"cur_team", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink exists before the dialog opens and lives for one round, so a message is
        // reported under the dialog that caused it.
        eng::log::TestSink sink;
        ASSERT_NO_THROW(c.open());
        Frames(2);
        std::vector<std::string> missing;
        // The two phrases must stay in step with the wording of the logged messages, since nothing
        // else here detects a missing child.
        for (const auto& r : sink.Records())
            if (r.message.find("can't find") != std::string::npos ||
                r.message.find("template missing") != std::string::npos)
                missing.push_back(r.message);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        EXPECT_TRUE(Dialogs().IsOpen(c.name));
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

}  // namespace
}  // namespace Brevik::testing
