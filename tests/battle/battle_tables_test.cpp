// Stage gold, one-stage maps, the clear coin and the soul gauge over a few chosen master rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "battle/game_formula.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/util/game_util.h"
#include "player/treasure_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

// Level, tower and soul columns are fixed; the gold range is left to the caller. Each row names
// group g1, so the maps share its single stage.
json Map(int pid, const char* type, int id, int goldMin, int goldMax) {
    return json{{"pid", pid},           {"MapType", type},    {"MapId", id},
                {"StageGroupId", "g1"}, {"GoldMin", goldMin}, {"GoldMax", goldMax},
                {"LevelMin", 3},        {"LevelMax", 9},      {"TowerHpMin", 1000},
                {"TowerHpMax", 5000},   {"SoulRate", 100}};
}

json Soul(int pid, const char* type, int level, std::vector<int> grades) {
    json row{{"pid", pid}, {"Type", type}, {"Level", level}};
    // Columns count from 1: the first value becomes Grade1, and eight values reach Grade8.
    for (std::size_t i = 0; i < grades.size(); ++i)
        row["Grade" + std::to_string(i + 1)] = grades[i];
    return row;
}

class BattleTables : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows have to be on disk before the database is opened below.
        run.WriteDataFile(
            "masterdb.db",
            {{"MapMaster",
              {Map(1, "Story", 1, 47, 47), Map(2, "Story", 2, 45, 45),
               Map(3, "Boss", 1, 128, 900)}},
             {"StageGroupMaster",
              {json{{"pid", 1}, {"GroupId", "g1"}, {"stage_id", 1}, {"CostRate", 0.5}}}},
             {"SoulMaster",
              {Soul(1, "Max", 1, {100, 120, 200, 200, 200, 200, 200, 200}),
               Soul(2, "Max", 3, {300, 300, 300, 300, 300, 300, 300, 300}),
               Soul(3, "Cost", 1, {80, 150, 160, 170, 180, 190, 200, 210}),
               Soul(4, "Recovery", 1, {50, 60, 70, 80, 90, 100, 110, 120})}}});
        GameContext::MasterDatabase().Open();
        GameContext::UserDataManager().Init();
    }
    const MasterDatabase& db() const { return GameContext::MasterDatabase(); }

    DataRun run;
};

TEST_F(BattleTables, StageGoldRoundsHalvesToEvenAndCutsToTens) {
    auto& user = GameContext::UserDataManager().GetUserData();
    const GameFormula formula(db());
    struct Case {
        int map, stage;
        float rate;
        bool tens;
        int expected;
    };
    // Map 1 gives 47, cut to 40, and 47 x 1.5 = 70.5 goes to the even 70; map 2 gives 45 x 1.5 =
    // 67.5, which goes to the even 68. Story has no map 3 or 9, so those take the last Story row's
    // 45, while map 0 takes the first row's 47.
    for (const Case c :
         {Case{1, 1, 1.0f, true, 40}, Case{1, 1, 1.5f, false, 70}, Case{2, 1, 1.5f, false, 68},
          Case{3, 1, 1.0f, false, 45}, Case{9, 1, 1.0f, false, 45}, Case{0, 1, 1.0f, false, 47}}) {
        user.SetLastStage(c.map, c.stage);
        EXPECT_EQ(formula.GetStageGold(c.rate, c.tens), c.expected)
            << "map " << c.map << " x " << c.rate << (c.tens ? " in tens" : "");
    }
}

TEST_F(BattleTables, OneStageMapTakesTheMinimaAndTheClearCoinIsCutToTens) {
    // With one stage in the group there is no span to interpolate over, so gold, level and tower
    // HP sit at 128, 3 and 1000, and the maxima 900, 9 and 5000 play no part.
    StageGroupProgress stage(db(), 1, 1, GameDefine::MapType::Boss);
    EXPECT_EQ(stage.GetGold(), 128) << "the inverse lerp of an empty range is 0";
    EXPECT_EQ(stage.GetLevel(), 3);
    EXPECT_EQ(stage.GetTowerHp(), 1000);
    // 3 points + level 1 + 128 gold + round(0.5 x 128) = 196, reported as 190.
    EXPECT_EQ(stage.GetClearCoin(0.5f, 3, 0.0f, 1, 0.0f), 190);
    EXPECT_EQ(stage.GetClearCoin(0.5f, 3), 190) << "a new player: COIN_ADD level 1, value 0";
    // The 10 and 20 count as percentages on top of the rate, 0.5 + 0.1 + 0.2 = 0.8, so 102.4
    // rounds to 102 before the total is cut to tens.
    EXPECT_EQ(stage.GetClearCoin(0.5f, 3, 10.0f, 4, 20.0f), 230)
        << "3 + 4 + 128 + round(0.8 x 128) = 237";
}

TEST_F(BattleTables, SoulGaugeFillsInTwentySecondsAndTheNextCostRaisesTheMaximum) {
    SoulSystem souls(db(), TreasureProgressSummary{}, 1, 1, 1, 0);
    souls.Begin();
    EXPECT_EQ(souls.GetMaxSouls(), 100);
    // Nineteen seconds give about 95 souls. Two more would pass 100, so the gauge has to stop at
    // the maximum. Staying a second clear of the exact fill time keeps float drift out of the
    // result.
    for (int i = 0; i < 60 * 19; ++i) souls.Tick(1.0f / 60.0f);
    EXPECT_LT(souls.GetSouls(), 100.0f) << "recovery 50 x 0.1 = 5 per second";
    for (int i = 0; i < 60 * 2; ++i) souls.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(souls.GetSouls(), 100.0f);
    // LevelUp spends the Grade1 cost of 80, leaving 20 of the 100.
    ASSERT_TRUE(souls.LevelUp());
    EXPECT_FLOAT_EQ(souls.GetSouls(), 20.0f);
    EXPECT_EQ(souls.GetMaxSouls(), 150) << "Max 120 is below the next cost of 150";
}

TEST_F(BattleTables, SoulLevelsTheTableLacksUseTheNearestBelowElseTheLowest) {
    struct Case {
        int level;
        int max;     // Grade1 of the Max row used
        int grade8;  // its Grade8, the team's soul limit
    };
    // Max rows exist for levels 1 and 3 only. Level 2 falls back to 1, level 40 to 3, and level 0,
    // with nothing below it, takes the lowest row.
    for (const Case c : {Case{1, 100, 200}, Case{2, 100, 200}, Case{3, 300, 300},
                         Case{40, 300, 300}, Case{0, 100, 200}}) {
        SoulSystem souls(db(), TreasureProgressSummary{}, c.level, c.level, 1, 0);
        EXPECT_EQ(souls.GetMaxSouls(), c.max) << "SOUL_MAX level " << c.level;
        const auto rows = db().GetSoulList();
        // The limit is inclusive: at level 1 a cost of 200 fits and 201 does not.
        EXPECT_TRUE(GameUtil::IsCostWithinSoulMax(rows, c.grade8, c.level)) << c.level;
        EXPECT_FALSE(GameUtil::IsCostWithinSoulMax(rows, c.grade8 + 1, c.level)) << c.level;
    }
}

}  // namespace
}  // namespace Brevik::testing
