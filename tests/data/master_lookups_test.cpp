/*
 * Checks the lookups of MasterDatabase against one small data file that is written afresh for each
 * test. The rows hold near-duplicates on purpose, such as two maps with one id or two prices for
 * one level, so a lookup that ignores a field or picks the wrong duplicate gives a visibly
 * different answer. Cache lookups answer with pointers that can be null, while query lookups
 * answer with optionals, lists or a fallback number. A change to a row in SetUp can therefore
 * alter the expected values of several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "player/pvp_difficulty_state.h"
#include "player/reward_item.h"

namespace Brevik {
namespace {

using GameDefine::MapKind;
using nlohmann::json;
using testing::DataRun;

class MasterLookupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.WriteDataFile(
            "masterdb.db",
            {{"MapMaster",
              {{{"MapId", 1}, {"MapType", "Story"}, {"StageGroupId", "g1"}},
               {{"MapId", 1}, {"MapType", "Boss"}, {"StageGroupId", "b1"}},
               {{"MapId", 2}, {"MapType", "Story"}, {"StageGroupId", "g2"}}}},
             {"StageClearRewardMaster",
              {{{"MapType", "Story"}, {"MapId", 1}, {"StageId", 2}, {"ClearStageRewardId", 7}},
               {{"MapType", "Boss"}, {"MapId", 1}, {"StageId", 2}, {"ClearStageRewardId", 8}}}},
             {"TreasureMaster", {{{"MapId", 1}, {"Point", 3}}}},
             {"MonTypeRef", {{{"MonsterType", "HP"}}}},
             {"PVP_Server",
              {{{"Year", 2025}, {"Week", 1}, {"RootAND", "w1"}},
               {{"Year", 2025}, {"Week", 1}, {"RootAND", "later"}}}},
             {"PVP_Difficulty",
              {{{"Difficulty", "HARD"},
                {"Attack", 1.5},
                {"SummonSpeed", 0},
                {"SummonSpeedForDungeon", -2},
                {"score", 700},
                {"lose_score", 30},
                {"IsSkillUse", 1},
                {"EvolCount", 2}}}},
             {"PVP_Reward",
              {{{"pid", 1}, {"rank_type", "TOP"}, {"rank_min", 1}, {"rank_max", 1}},
               {{"pid", 2}, {"rank_type", "TOP"}, {"rank_min", 2}, {"rank_max", 10}},
               {{"pid", 3}, {"rank_type", "RATE"}, {"rank_min", 0}, {"rank_max", 10}},
               {{"pid", 4}, {"rank_type", "RATE"}, {"rank_min", 10}, {"rank_max", 50}}}},
             {"PVP_League",
              {{{"Grade", 0}, {"NextLeague", 1000}},
               {{"Grade", 1}, {"NextLeague", 2000}},
               {{"Grade", 2}, {"NextLeague", 3000}}}},
             {"ConsumeItem",
              {{{"itemId", 101}, {"ConsumeType", "MONSTER_UPGRADE"}, {"ItemValue", 5}},
               {{"itemId", 151}, {"ConsumeType", "MONSTER_SOUL"}, {"ItemValue", 5}}}},
             {"Leaderboard", {{{"Key", "BEST_STAGE"}, {"and", "board-id"}}}},
             {"MonsterUpgradePrice", {{{"Level", 1}, {"Price", 55}}}},
             {"PriceTable",
              {{{"Key", "PT"}, {"Level", 2}, {"Price", 20}, {"Pid", 1}},
               {{"Key", "OTHER"}, {"Level", 1}, {"Price", 5}, {"Pid", 2}},
               {{"Key", "PT"}, {"Level", 1}, {"Price", 10}, {"Pid", 3}},
               {{"Key", "PT"}, {"Level", 1}, {"Price", 11}, {"Pid", 4}}}},
             {"RewardItemMaster",
              {{{"RewardId", 5}, {"ItemCategory", "GEM"}, {"ItemNum", 30}},
               {{"RewardId", 5}, {"ItemCategory", "PLAYER_EQUIP"}, {"ItemId", 201}, {"ItemNum", 1}},
               {{"RewardId", 6}, {"ItemCategory", "NOT_A_KIND"}, {"ItemNum", 1}}}},
             {"EnemySoulTable",
              {{{"Key", "Default"}, {"Zako1", 5}}, {{"Key", "boss"}, {"Zako1", 9}}}},
             {"TimeStamp", {{{"StampType", "LOGIN_BONUS"}, {"Time", 24}, {"LogicType", "Daily"}}}},
             {"TileMaster",
              {{{"pid", 1}, {"TileType", "Monster"}},
               {{"pid", 2}, {"TileType", "Skill"}},
               {{"pid", 3}, {"TileType", "Monster"}}}},
             {"MonsterEvolution", {{{"Key", "evo"}, {"count", 1}}}}});
        // Opened only once the rows are on disk, so each test starts with a database that has its
        // data.
        db.Open();
    }
    // Declared before db, so it is destroyed after it: the runtime and the folder outlast the
    // database that uses them.
    DataRun run;
    MasterDatabase db;
};

TEST_F(MasterLookupsTest, CacheLookupsMatchByEveryGivenField) {
    // MapId 1 exists both as Story and as Boss, so only a match on both fields gives "b1"; the id
    // alone would stop at the Story row "g1".
    EXPECT_EQ(db.GetMap(1, MapKind::Boss)->StageGroupId, "b1");
    EXPECT_EQ(db.GetMap(2, MapKind::Boss), nullptr);
    ASSERT_EQ(db.GetMapsOfKind(MapKind::Story).size(), 2u);
    // The list keeps the order of the rows: the Boss row between the two Story rows is skipped and
    // MapId 2 comes second.
    EXPECT_EQ(db.GetMapsOfKind(MapKind::Story)[1]->MapId, 2);
    EXPECT_TRUE(db.GetMapsOfKind(MapKind::Defence).empty());
    // Both reward rows have map 1 and stage 2 and differ only in MapType, which decides between
    // reward 7 and reward 8.
    EXPECT_EQ(db.GetStageClearReward(MapKind::Boss, 1, 2)->ClearStageRewardId, 8);
    EXPECT_EQ(db.GetStageClearReward(MapKind::Story, 1, 3), nullptr);
    EXPECT_EQ(db.GetTreasure(1)->Point, 3);
    EXPECT_EQ(db.GetTreasure(2), nullptr);
    EXPECT_NE(db.GetMonTypeRef("HP"), nullptr);
    EXPECT_EQ(db.GetMonTypeRef("ATK"), nullptr);
    // Two rows share year 2025 and week 1; the earlier one, "w1", wins over "later".
    EXPECT_EQ(db.GetPvpServerRoot(2025, 1), "w1");
    EXPECT_EQ(db.GetPvpServerRoot(2025, 2), "");
}

TEST_F(MasterLookupsTest, EvolutionsOfAnEmptyOrUnknownIdAreAnEmptyList) {
    EXPECT_EQ(db.GetEvolutions("evo").size(), 1u);
    EXPECT_TRUE(db.GetEvolutions("").empty());
    EXPECT_TRUE(db.GetEvolutions("nothing").empty());
}

TEST_F(MasterLookupsTest, PvpDifficultyIsSharedAndADifficultyWithoutARowGetsAFreshStandIn) {
    auto hard = db.GetPvpDifficulty(GameDefine::PvpDifficulty::HARD);
    // Compares the pointers, not the values: asking twice for a difficulty that has a row gives
    // the same object.
    EXPECT_EQ(hard, db.GetPvpDifficulty(GameDefine::PvpDifficulty::HARD));
    EXPECT_FLOAT_EQ(hard->GetAttack(), 1.5f);
    EXPECT_FLOAT_EQ(hard->GetSummonSpeed(), 1.0f);  // 0 reads as 1
    EXPECT_EQ(hard->GetWinScore(), 700);
    EXPECT_EQ(hard->GetLoseScore(), 30);
    EXPECT_TRUE(hard->IsSkillUse());
    EXPECT_EQ(hard->GetEvolCount(), 2);
    // The shared state is read-only; a dungeon battle takes a copy at the dungeon speed.
    const auto dungeon = hard->ForDungeon();
    EXPECT_FLOAT_EQ(dungeon.GetSummonSpeed(), 1.0f);  // -2 reads as 1

    auto legend = db.GetPvpDifficulty(GameDefine::PvpDifficulty::LEGEND);
    // Without a row two calls give two objects, and the check below shows that neither was put
    // into the cache, so asking for a missing difficulty leaves PvpDifficulties as it was.
    EXPECT_NE(legend, db.GetPvpDifficulty(GameDefine::PvpDifficulty::LEGEND));
    EXPECT_FALSE(db.PvpDifficulties.Contains(GameDefine::PvpDifficulty::LEGEND));
    EXPECT_FLOAT_EQ(legend->GetAttack(), 1.0f);
    EXPECT_FLOAT_EQ(legend->GetHp(), 1.0f);
    EXPECT_EQ(legend->GetWinScore(), 400);
    EXPECT_EQ(legend->GetLoseScore(), 0);
    EXPECT_FLOAT_EQ(legend->GetSummonSpeed(), 1.0f);
    EXPECT_EQ(legend->GetDifficulty(), GameDefine::PvpDifficulty::EASY);
}

TEST_F(MasterLookupsTest, PvpRewardBoundsAreInclusive) {
    struct RankCase {
        int rank;
        int pid;  // 0: none
    };
    // Only TOP rows count for a rank. Rank 11 also lies within 10 to 50 of the RATE row with pid
    // 4, and rank 0 within 0 to 10 of pid 3, yet both must find nothing.
    for (const auto& c :
         {RankCase{0, 0}, RankCase{1, 1}, RankCase{2, 2}, RankCase{10, 2}, RankCase{11, 0}}) {
        auto row = db.GetPvpRankReward(c.rank);
        EXPECT_EQ(row ? row->pid : 0, c.pid) << "rank " << c.rank;
    }
    struct RatioCase {
        float ratio;
        int pid;
    };
    // The ratio is a fraction while RATE rows hold percents: 0.2 is compared as 20 and falls in 10
    // to 50, pid 4. At 0.1 both rows match, since 10 ends one and starts the other, and the first
    // row, pid 3, wins. 0.51 becomes 51 and lies above the last row.
    for (const auto& c : {RatioCase{0.0f, 3}, RatioCase{0.1f, 3}, RatioCase{0.2f, 4},
                          RatioCase{0.5f, 4}, RatioCase{0.51f, 0}, RatioCase{-0.01f, 0}}) {
        auto row = db.GetPvpPercentReward(c.ratio);
        EXPECT_EQ(row ? row->pid : 0, c.pid) << "ratio " << c.ratio;
    }
}

TEST_F(MasterLookupsTest, LeagueByScoreIsTheFirstLeagueWhoseNextLeagueIsAboveTheScore) {
    struct Case {
        std::int64_t score;
        int grade;  // -1: none
    };
    // NextLeague is an exclusive upper bound: 999 is below 1000 and stays in grade 0, while 1000
    // moves on to grade 1. From 3000 on no league is left. The last score does not fit in 32 bits,
    // so the parameter has to stay 64 bits wide. Grade 0 is a real league, which is why "none" is
    // -1 here.
    for (const auto& c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2999, 2}, Case{3000, -1},
                          Case{5'000'000'000LL, -1}}) {
        auto league = db.GetLeagueByScore(c.score);
        EXPECT_EQ(league ? league->Grade : -1, c.grade) << "score " << c.score;
    }
    EXPECT_EQ(db.GetLeagueByGrade(2)->NextLeague, 3000);
    EXPECT_FALSE(db.GetLeagueByGrade(9).has_value());
    EXPECT_EQ(db.GetLeagueList().size(), 3u);
}

// A single row that is missing comes back as an empty optional and a missing list as an empty one.
// SetUp writes no missions, missiles or shop rows, so data that is absent altogether has to read
// the same way as a key without a match.
TEST_F(MasterLookupsTest, QueryLookupsAnswerTheirNotFoundValues) {
    EXPECT_FALSE(db.GetConsumeItem(999).has_value());
    EXPECT_FALSE(db.GetMonsterSoulItem(6).has_value());
    EXPECT_FALSE(db.GetPlayerEquip(1).has_value());
    EXPECT_FALSE(db.GetMonsterSummon("x").has_value());
    EXPECT_FALSE(db.GetMonsterSkill("x").has_value());
    EXPECT_FALSE(db.GetMissile("x").has_value());
    EXPECT_FALSE(db.GetMonsterSpecialSkill("x").has_value());
    EXPECT_FALSE(db.GetLoginBonusMap(1).has_value());
    EXPECT_FALSE(db.GetMission(1).has_value());
    EXPECT_FALSE(db.GetPlayerUpgrade(GameDefine::PlayerUpgradeKind::SOUL_MAX).has_value());
    EXPECT_FALSE(db.GetUserLevel(1).has_value());
    EXPECT_FALSE(db.GetTimeStamp("PVP_REFRESH").has_value());
    EXPECT_FALSE(db.GetDungeonMap(1).has_value());
    EXPECT_FALSE(db.GetPriceEntry("PT", 9).has_value());
    EXPECT_TRUE(db.GetShopList().empty());
    EXPECT_TRUE(db.GetStageEvents("x").empty());
    EXPECT_TRUE(db.GetLoginBonusList(1).empty());
    EXPECT_TRUE(db.GetSpecialShopList(GameDefine::SpecialShopKind::MEDAL).empty());
    EXPECT_TRUE(db.GetRewardItems(404).empty());
    // A missing price reads as a huge number, not as 0, so an absent row can't make something
    // free. The two fallbacks differ: eight nines for a monster upgrade, nine nines for the price
    // table.
    EXPECT_EQ(db.GetMonsterUpgradePrice(2), 99999999);
    EXPECT_EQ(db.GetPrice("PT", 9), 999999999);
    EXPECT_EQ(db.GetPrice("MISSING", 1), 999999999);
}

TEST_F(MasterLookupsTest, QueryLookupsFindTheFirstMatchingRow) {
    EXPECT_EQ(db.GetMonsterSoulItem(5)->itemId, 151);  // the MONSTER_UPGRADE row does not count
    EXPECT_EQ(db.GetConsumeItem(101)->ConsumeType, "MONSTER_UPGRADE");
    EXPECT_EQ(db.GetLeaderboardId(GameDefine::LeaderboardKind::BEST_STAGE), "board-id");
    EXPECT_EQ(db.GetMonsterUpgradePrice(1), 55);
    // Level 1 of "PT" has two rows, priced 10 and 11; the first one stored is used.
    EXPECT_EQ(db.GetPrice("PT", 1), 10);
    std::vector<int> pids;
    for (const auto& row : db.GetPriceEntries("PT")) pids.push_back(row.Pid);
    // The entries come sorted by level, and rows of equal level keep their stored order: level 1
    // gives pids 3 and 4, then level 2 gives pid 1, although that row is stored first.
    EXPECT_EQ(pids, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(db.GetTimeStamp(GameDefine::CooldownKind::LOGIN_BONUS)->Time, 24);
    EXPECT_EQ(db.GetTilesOfKind(GameDefine::TileKind::Monster).size(), 2u);
    EXPECT_EQ(db.GetEnemySoulTable("")->Zako1, 5);
    EXPECT_EQ(db.GetEnemySoulTable("boss")->Zako1, 9);
    // An unknown key does not fall back to the "Default" row, even though the table has one.
    EXPECT_FALSE(db.GetEnemySoulTable("nope").has_value());
}

TEST_F(MasterLookupsTest, RewardItemsCarryKindIdAndCountOfTheirRows) {
    auto items = db.GetRewardItems(5);
    // ASSERT stops the test here when the count is wrong, since the lines below index both items.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].GetKind(), GameDefine::ItemKind::GEM);
    // The GEM row has no ItemId, which reads as 0.
    EXPECT_EQ(items[0].GetItemId(), 0);
    EXPECT_EQ(items[0].GetCount(), 30);
    EXPECT_EQ(items[1].GetKind(), GameDefine::ItemKind::PLAYER_EQUIP);
    EXPECT_EQ(items[1].GetItemId(), 201);
    // A category that names no kind reads as NONE.
    EXPECT_EQ(db.GetRewardItems(6).at(0).GetKind(), GameDefine::ItemKind::NONE);

    // An item can also be built without a database row; its master row is then filled from the
    // kind, so ItemCategory reads "GEM".
    RewardItem plain(GameDefine::ItemKind::GEM, 30);
    EXPECT_EQ(plain.GetItemId(), 0);
    EXPECT_EQ(plain.GetCount(), 30);
    EXPECT_EQ(plain.GetMaster().ItemCategory, "GEM");
}

TEST_F(MasterLookupsTest, QueryRowsAreTheCallersOwnCopies) {
    auto prices = db.GetPriceEntries("PT");
    // Index 0 is the row with pid 3 and price 10. Overwriting it changes only this list, and the
    // next query still answers 10.
    prices[0].Price = -1;
    EXPECT_EQ(db.GetPriceEntries("PT")[0].Price, 10);
}

}  // namespace
}  // namespace Brevik
