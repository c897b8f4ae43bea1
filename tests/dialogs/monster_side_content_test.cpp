// The sample content carries what the monster dialogs need to show: a chain whose evolutions
// 1 and 2 bring passives (its detail after one evolution lists the later one locked), a
// monster with two skills and one with none, equipment of every CustomApply, and upgrade
// prices for every level below each player monster's cap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data/master_database.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/monster_side_road.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

class MonsterSideContent : public MonsterSideRoad {};

TEST_F(MonsterSideContent, TheSampleRowsCoverTheMonsterViews) {
    Fresh({{"nick", "T"},
           {"monsters",
            {{{"uid", 1}, {"id", "mon_sprite"}, {"level", 1}, {"ev_count", 1}, {"add_lv", 0}},
             {{"uid", 2}, {"id", "mon_dragon"}, {"level", 1}, {"ev_count", 0}, {"add_lv", 0}}}}});
    const auto& db = GameContext::MasterDatabase();

    int passiveSteps = 0;
    for (const auto& row : db.GetEvolutions("evo_sprite"))
        if (row && (row->count == 1 || row->count == 2) && !row->PassiveSkill.empty())
            ++passiveSteps;
    EXPECT_EQ(passiveSteps, 2);

    struct Case {
        int uid;
        int rows;  // skill and passive rows of its detail
    };
    // The sprite: no skill, its first evolution's passive, the second's locked. The dragon:
    // two skills, its own passives, the chain's locked one.
    const Case cases[] = {{1, 2}, {2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        for (const auto& e : User().GetUserData().GetMonsterEntries())
            if (e->GetUid() == c.uid) {
                auto* d = Open<Dialogs::dlg_monster_detail>();
                d->SetData(e, {}, 0, 1, 0, 1);
                Frames(2);
                EXPECT_EQ(
                    Child(d, "scroll/viewport/scroll_rt/skill_root").transform()->childCount(),
                    c.rows);
                Dialogs().CloseAll(false);
                Frames(2);
            }
    }

    std::set<std::string> applies;
    for (const auto& equip : db.GetPlayerEquipList()) applies.insert(equip.CustomApply);
    EXPECT_EQ(applies, (std::set<std::string>{"NONE", "MANUAL_SUMMON", "BOARD_SUMMON",
                                              "HERO_SUMMON", "DEF_ALL"}));

    for (const auto& row : db.IndexedMonsters) {
        if (!row || row->MonsterIndex > 100) continue;  // player monsters only
        const OwnedMonster top(row, 1, 2, 0);
        SCOPED_TRACE(row->MonsterId);
        for (int level = 1; level < top.GetMaxLevel(); ++level)
            ASSERT_NE(db.GetMonsterUpgradePrice(level), 99999999) << "level " << level;
    }
}

}  // namespace
}  // namespace Brevik::testing
