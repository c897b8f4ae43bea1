#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "data/game_define_enums.h"
#include "foundation/util/game_util.h"
#include "net/remote_gift_entry.h"
#include "player/account_link.h"
#include "player/binary_serializer.h"
#include "player/data_master_version_pair.h"
#include "player/dungeon_map_state.h"
#include "player/game_event.h"
#include "player/gift_info.h"
#include "player/help_entry.h"
#include "player/level_curve.h"
#include "player/login_bonus_state.h"
#include "player/mission_progress.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/player_fixture.h"
#include "player/pvp_difficulty_state.h"
#include "player/saved_item_records.h"
#include "player/stage_list_cells.h"
#include "player/treasure_progress.h"
#include "player/ui_bind_attribute.h"
#include "player/unit_slot_list.h"
#include "player/user_deck.h"

namespace Brevik {
namespace {

using nlohmann::json;
using testing::PlayerDataTest;
using namespace std::chrono;

Util::DateTime At(int y, unsigned m, unsigned d, int hour = 0) {
    return time_point_cast<Util::TickDuration>(sys_days(year(y) / month(m) / day(d)) + hours(hour));
}

template <class DTO>
void ExpectJsonRoundTrip(const DTO& dto) {
    const std::string text = eng::codec::DumpJson(dto);
    EXPECT_EQ(eng::codec::ParseJson<DTO>(text), dto) << text;
    EXPECT_EQ(eng::codec::DumpJson(eng::codec::ParseJson<DTO>(text)), text);
}

TEST(LevelCurveTest, LevelsAndProgress) {
    const LevelCurve curve({{1, 0}, {3, 250}, {2, 100}});  // out of order on purpose
    struct Case {
        std::int64_t exp;
        int level;
        float progress;
    };
    for (const auto& c :
         {Case{0, 1, 0.0f}, Case{150, 2, 50.0f / 150.0f}, Case{100, 2, 0.0f}, Case{250, 3, 1.0f},
          Case{1'000'000'000'000, 3, 1.0f}, Case{-40, 1, 0.0f}}) {
        const auto [level, progress] = curve.Evaluate(c.exp);
        EXPECT_EQ(level, c.level) << c.exp;
        EXPECT_FLOAT_EQ(progress, c.progress) << c.exp;
    }
    const LevelCurve single({{5, 1000}});
    EXPECT_EQ(single.Evaluate(400), (std::pair<int, float>{4, 0.4f}));
    EXPECT_EQ(single.Evaluate(1000), (std::pair<int, float>{5, 1.0f}));
    EXPECT_EQ(single.Evaluate(-1), (std::pair<int, float>{4, 0.0f}));
    EXPECT_THROW(LevelCurve({}), std::invalid_argument);
}

TEST(LevelCurveTest, CalcLevelCurveRoundsHalvesToEven) {
    struct Case {
        int level, full;
        float min, max, power, scale;
        bool clamp;
        int value;
    };
    const Case cases[] = {
        {1, 200, 10, 1000, 1, 1, false, 15},   // 14.95
        {100, 200, 0, 5, 1, 1, false, 2},      // 2.5 -> 2
        {100, 200, 0, 7, 1, 1, false, 4},      // 3.5 -> 4
        {200, 200, 0, 100, 1, 2, false, 200},  // scale past max without clamp
        {200, 200, 0, 100, 1, 2, true, 100},   // clamped
        {50, 100, 0, 100, 2, 1, false, 25},    // (0.5)^2
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            GameUtil::CalcLevelCurveTo(c.level, c.full, c.min, c.max, c.power, c.scale, c.clamp),
            c.value)
            << c.level << "/" << c.full;
    EXPECT_EQ(GameUtil::CalcLevelCurve(1, 10, 1000, 1, 1, false), 15);
    // No full level would make the value infinite or NaN before it becomes an int.
    for (int full : {0, -1, -200})
        EXPECT_THROW(GameUtil::CalcLevelCurveTo(10, full, 0, 100, 1, 1, false),
                     std::invalid_argument)
            << full;
}

class TreasureTest : public PlayerDataTest {};

TEST_F(TreasureTest, CompletionUsesTheSinglePrecisionStarWeights) {
    EXPECT_EQ(TreasureProgress::StarWeight(1), 0.29999998f);
    EXPECT_NE(TreasureProgress::StarWeight(1), 0.3f);
    EXPECT_EQ(TreasureProgress::StarWeight(2), 0.59999996f);
    struct Case {
        std::vector<int> stars;
        float completion;
        int points;
    };
    const Case cases[] = {
        {{3, 3, 3, 3, 3}, 1.0f, 10},
        {{3, 3, 3, 3, 0}, 0.0f, 0},
        {{1, 2, 3, 3, 3}, (0.29999998f + 0.59999996f + 3.0f) / 5.0f, 7},
        {{1, 1, 1, 1, 1}, 0.29999998f * 5.0f / 5.0f, 2},  // floor(2.9999998), not 3
        {{3, 3, 3, 3, 3, 0}, 1.0f, 10},                   // only the first five count
        {{3, 3, 3, 3}, 0.0f, 0},
    };
    for (const auto& c : cases) {
        TreasureProgress record(TreasureProgress::DTO{1, c.stars, {}});
        EXPECT_FLOAT_EQ(record.GetCompletion(), c.completion) << c.stars.size();
        EXPECT_EQ(record.GetPointValue(), c.points) << c.stars.size();
    }
}

TEST_F(TreasureTest, ReadsNeverGrowTheListsAndBadStagesChangeNothing) {
    TreasureProgress record(TreasureProgress::DTO{1, {3, 3, 3, 3, 3}, {1, 1, 1, 1, 1}});
    EXPECT_EQ(record.GetStageStars(7), 0);
    EXPECT_EQ(record.GetPlayCount(7), 0);
    EXPECT_EQ(record.GetRecordedStageCount(), 5u);
    EXPECT_FLOAT_EQ(record.GetCompletion(), 1.0f);  // one look beyond the map costs nothing
    record.SetStageStars(2, 1);
    EXPECT_EQ(record.GetStageStars(2), 3);  // stars never go down
    record.SetStageStars(0, 3);
    record.AddPlayCount(-1);
    EXPECT_EQ(record.GetStageStars(0), 0);
    EXPECT_EQ(record.ToDto(), (TreasureProgress::DTO{1, {3, 3, 3, 3, 3}, {1, 1, 1, 1, 1}}));
    record.AddPlayCount(7);
    EXPECT_EQ(record.GetPlayCount(7), 1);
    EXPECT_EQ(record.ToDto().treasure.size(), 7u);
}

TEST_F(TreasureTest, AMapTheMasterDataLacksIsKeptWithoutABonus) {
    const TreasureProgress::DTO saved{42, {3, 2}, {4, 5}};
    auto record = std::make_shared<TreasureProgress>(saved);
    EXPECT_FALSE(record->HasMaster());
    EXPECT_EQ(record->GetPointValue(), 0);
    EXPECT_FLOAT_EQ(record->GetRateValue(), 0.0f);
    EXPECT_EQ(record->ToDto(), saved);
    ExpectJsonRoundTrip(saved);
}

TEST_F(TreasureTest, SummaryCountsAMapOnceAndSharesItsRecords) {
    auto half = std::make_shared<TreasureProgress>(TreasureProgress::DTO{1, {3, 3, 3, 3, 3}, {}});
    auto second = std::make_shared<TreasureProgress>(TreasureProgress::DTO{1, {3, 3, 3, 3, 3}, {}});
    auto other = std::make_shared<TreasureProgress>(TreasureProgress::DTO{2, {3, 3}, {}});
    TreasureProgressSummary summary({half, second, other});
    ASSERT_EQ(summary.GetRecords().size(), 2u);
    EXPECT_EQ(summary.GetRecords()[0], other);
    EXPECT_EQ(summary.GetRecords()[1], half);
    using GameDefine::TreasureEffectType;
    // Map 1: rate 200 per mille at completion 1 = 0.2, points 10; map 2: points 3, no rate.
    EXPECT_FLOAT_EQ(summary.GetRateSum(TreasureEffectType::TOWER_HP), 0.2f);
    EXPECT_EQ(summary.GetPointSum(TreasureEffectType::TOWER_HP), 13);
    EXPECT_EQ(summary.ApplyBonus(TreasureEffectType::TOWER_HP, 1000), 13 + 200);
    EXPECT_FLOAT_EQ(summary.ApplyBonus(TreasureEffectType::TOWER_HP, 10.0f), 2.0f + 13.0f);
    EXPECT_EQ(summary.ApplyBonus(TreasureEffectType::CLEAR_COIN, 1000), 0);
    EXPECT_FLOAT_EQ(summary.GetMapCompletion(9), 0.0f);
    TreasureProgressSummary empty;
    EXPECT_EQ(empty.ApplyBonus(TreasureEffectType::TOWER_HP, 5), 0);
}

class StatesTest : public PlayerDataTest {};

TEST_F(StatesTest, ADungeonBattleLeavesTheSharedPvpStateAtThePvpSpeed) {
    auto shared = db().GetPvpDifficulty(GameDefine::PvpDifficulty::HARD);
    EXPECT_FLOAT_EQ(shared->GetSummonSpeed(), 1.25f);
    const PvpDifficultyState dungeon = shared->ForDungeon();
    EXPECT_FLOAT_EQ(dungeon.GetSummonSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(db().GetPvpDifficulty(GameDefine::PvpDifficulty::HARD)->GetSummonSpeed(),
                    1.25f);
    EXPECT_FLOAT_EQ(shared->GetAttack(), 1.5f);
    EXPECT_EQ(shared->GetWinScore(), 700);

    DungeonMapState map(*db().GetDungeonMap(12));
    EXPECT_EQ(map.GetMapId(), 12);
    EXPECT_EQ(map.GetDifficulty(), GameDefine::PvpDifficultyLevel::HARD);
    ASSERT_EQ(map.GetRewards().size(), 1u);
    EXPECT_EQ(map.GetRewards()[0].GetKind(), GameDefine::ItemKind::RUBY);
}

TEST(SavedItemRecordsTest, RulesOfTheCounters) {
    struct TickCase {
        int count;
        bool result;
        int left;
    };
    for (const auto& c : {TickCase{1, false, 0}, TickCase{2, true, 1}, TickCase{0, false, 0},
                          TickCase{-3, false, -3}}) {
        TicketCounter counter(GameDefine::TimeItemKind::SPEED_UP_2X, c.count);
        EXPECT_EQ(counter.Tick(), c.result) << c.count;
        EXPECT_EQ(counter.GetCount(), c.left) << c.count;
    }
    InventoryItem item(GameDefine::ItemKind::GEM, 2, 3);
    item.Remove(-5);
    EXPECT_EQ(item.GetCount(), 0);
    item.SetCount(3);
    item.Remove(5);
    EXPECT_EQ(item.GetCount(), -2);
    EXPECT_FALSE(item.ToPlayerEquipItem().has_value());
    ItemAmount upgrade(GameDefine::PlayerUpgradeKind::TOWER_HP, 4);
    upgrade.LevelUp();
    EXPECT_EQ(upgrade.ToDto(), (ItemAmount::DTO{5, "TOWER_HP"}));
}

TEST(SavedItemRecordsTest, UnknownKindNamesComeBackByteForByte) {
    const std::string inventory = R"({"type":"PET_FOOD","count":4,"id":9,"isDis":true})";
    const std::string upgrade = R"({"lv":7,"type":"SOUL_OVERDRIVE"})";
    const std::string timeItem = R"({"key":"TURBO_9X","cur":2})";
    const std::string number = R"({"lv":3,"type":"4"})";  // a number is no value name

    InventoryItem item(eng::codec::ParseJson<InventoryItem::DTO>(inventory));
    EXPECT_FALSE(item.IsKnownKind());
    EXPECT_EQ(item.GetKind(), GameDefine::ItemKind::NONE);
    EXPECT_EQ(eng::codec::DumpJson(item.ToDto()), inventory);

    ItemAmount amount(eng::codec::ParseJson<ItemAmount::DTO>(upgrade));
    EXPECT_FALSE(amount.GetKind().has_value());
    EXPECT_FALSE(amount.IsKind(GameDefine::PlayerUpgradeKind::SOUL_MAX));
    EXPECT_EQ(eng::codec::DumpJson(amount.ToDto()), upgrade);

    TicketCounter counter(eng::codec::ParseJson<TicketCounter::DTO>(timeItem));
    EXPECT_FALSE(counter.IsKind(GameDefine::TimeItemKind::MONSTER_UPGRADE));
    EXPECT_EQ(eng::codec::DumpJson(counter.ToDto()), timeItem);

    ItemAmount numbered(eng::codec::ParseJson<ItemAmount::DTO>(number));
    EXPECT_FALSE(numbered.GetKind().has_value());
    EXPECT_EQ(eng::codec::DumpJson(numbered.ToDto()), number);

    for (const std::string& text :
         {std::string(R"({"type":"PLAYER_EQUIP","count":3,"id":201,"isDis":false})")}) {
        InventoryItem known(eng::codec::ParseJson<InventoryItem::DTO>(text));
        EXPECT_TRUE(known.IsKind(GameDefine::ItemKind::PLAYER_EQUIP));
        EXPECT_EQ(eng::codec::DumpJson(known.ToDto()), text);
    }
    ExpectJsonRoundTrip(TicketCounter::DTO{"MERGE_BOOST_3X", 5});
}

class MissionTest : public PlayerDataTest {
  protected:
    MasterRow<AutoGenerated::DB::MissionMaster> Row(int id) { return *db().MissionsById.Find(id); }
};

TEST_F(MissionTest, GoalCyclesAndCarriedExcess) {
    MissionProgress mission(Row(1));  // 10, +5, up to 30
    std::vector<int> goals;
    for (int cycle = 0; cycle < 6; ++cycle) {
        goals.push_back(mission.GetGoal());
        mission.AddProgress(mission.GetGoal() - mission.GetCurrent());
        ASSERT_TRUE(mission.Clear());
    }
    EXPECT_EQ(goals, (std::vector<int>{10, 15, 20, 25, 30, 30}));

    MissionProgress fresh(Row(1));
    EXPECT_FALSE(fresh.AddProgress(5));
    EXPECT_FLOAT_EQ(fresh.GetProgressRate(), 0.5f);
    EXPECT_FALSE(fresh.Clear());  // not complete: nothing changes
    EXPECT_EQ(fresh.GetClearCount(), 0);
    EXPECT_EQ(fresh.GetCurrent(), 5);
    EXPECT_TRUE(fresh.AddProgress(7));
    EXPECT_TRUE(fresh.Clear());
    EXPECT_EQ(fresh.ToDto(), (MissionProgress::DTO{1, 1, 2}));
    EXPECT_EQ(fresh.GetGoal(), 15);
    fresh.AddProgress(20);
    EXPECT_FLOAT_EQ(fresh.GetProgressRate(), 1.0f);

    MissionProgress restored(MissionProgress::DTO{1, 2, 7});
    EXPECT_EQ(restored.GetGoal(), 20);
    EXPECT_EQ(restored.GetCurrent(), 7);
    EXPECT_EQ(MissionProgress(MissionProgress::DTO{2, 0, 0}).GetGoal(), 8);  // MaxCount below
    EXPECT_EQ(MissionProgress(Row(2)).GetGoal(), 10);
    EXPECT_THROW(MissionProgress(MissionProgress::DTO{404, 0, 0}), std::invalid_argument);
    ExpectJsonRoundTrip(MissionProgress::DTO{1, 2, 7});
}

TEST_F(MissionTest, AGoalOfZeroIsReached) {
    MissionProgress zero(Row(3));
    EXPECT_EQ(zero.GetGoal(), 0);
    EXPECT_FLOAT_EQ(zero.GetProgressRate(), 1.0f);  // 0 / 0
    zero.SetGoal(-2);
    EXPECT_FLOAT_EQ(zero.GetProgressRate(), 1.0f);
    ASSERT_EQ(zero.GetRewards().size(), 0u);
    ASSERT_EQ(MissionProgress(Row(1)).GetRewards().size(), 2u);
    ExpectJsonRoundTrip(Core::User::FIRSTMISSION_CLEARD{{3, 1, 2}});
}

class LoginBonusTest : public PlayerDataTest {};

TEST_F(LoginBonusTest, MapsRunOnceMapsByPriorityThenTheLastRepeatingOne) {
    // Maps 1 (Once, 10), 2 (Once, 20), 3 (Repeat), 4 (Repeat), 5 (Repeat, no day rows).
    LoginBonusState state;
    state.SetCurrentMap(3);
    std::vector<int> order;
    for (int step = 0; step < 5; ++step) {
        while (!state.IsMapFinished(db())) state.Claim(db(), At(2026, 3, 1));
        state.SelectNextMap(db());
        EXPECT_EQ(state.GetDay(), 0);
        order.push_back(state.GetCurrentMap());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 5, 5, 5}));
    EXPECT_EQ(state.GetOnceLog(), (std::vector<int>{2, 1}));
}

TEST_F(LoginBonusTest, ClaimsCountStampAndLogOnceMapsOnce) {
    LoginBonusState state;  // map 1, a one-time map with two days
    EXPECT_EQ(state.Claim(db(), At(2026, 3, 1, 8)), 1);
    EXPECT_EQ(state.Claim(db(), At(2026, 3, 2, 9)), 2);
    EXPECT_TRUE(state.IsMapFinished(db()));
    EXPECT_EQ(state.GetOnceLog(), (std::vector<int>{1}));
    EXPECT_EQ(state.GetLastClaimTime(), At(2026, 3, 2, 9));
    // A map without day rows is finished after its first claim.
    state.SetCurrentMap(5);
    state.Claim(db(), At(2026, 3, 3));
    EXPECT_TRUE(state.IsMapFinished(db()));
    EXPECT_EQ(state.GetOnceLog(), (std::vector<int>{1}));  // a repeating map is not logged

    // A current map without a row still counts, counts as finished; no candidate keeps it.
    LoginBonusState missing(LoginBonusState::DTO{{}, 77, 0, 0});
    EXPECT_EQ(missing.Claim(db(), At(2026, 3, 3)), 1);
    EXPECT_EQ(missing.GetLastClaimTime(), At(2026, 3, 3));
    EXPECT_TRUE(missing.IsMapFinished(db()));
    LoginBonusState allDone(LoginBonusState::DTO{{1, 2}, 1, 2, 0});
    run.WriteDataFile("masterdb.db", {{"LoginBonusMap",
                                       {json{{"index", 1}, {"LoginId", 1}, {"Type", "Once"}},
                                        json{{"index", 2}, {"LoginId", 1}, {"Type", "Once"}}}}});
    GameContext::MasterDatabase().Open();
    allDone.SelectNextMap(db());
    EXPECT_EQ(allDone.GetCurrentMap(), 1);
    EXPECT_EQ(allDone.GetDay(), 0);
}

TEST_F(LoginBonusTest, EqualPrioritiesKeepTableOrder) {
    run.WriteDataFile("masterdb.db",
                      {{"LoginBonusMap",
                        {json{{"index", 7}, {"LoginId", 1}, {"Priority", 5}, {"Type", "Once"}},
                         json{{"index", 3}, {"LoginId", 1}, {"Priority", 5}, {"Type", "Once"}},
                         json{{"index", 9}, {"LoginId", 1}, {"Priority", 5}, {"Type", "Once"}},
                         json{{"index", 1}, {"LoginId", 1}, {"Type", "Repeat"}}}}});
    GameContext::MasterDatabase().Open();
    LoginBonusState state;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        state.SelectNextMap(db());
        order.push_back(state.GetCurrentMap());
    }
    EXPECT_EQ(order, (std::vector<int>{7, 3, 9, 1}));
}

TEST_F(LoginBonusTest, TransferRecordsAndDamagedTimes) {
    const LoginBonusState restored(LoginBonusState::DTO{{3}, 2, 4, 0});
    EXPECT_EQ(restored.GetLastClaimTime(), Util::MinDateTime());
    EXPECT_FALSE(restored.HasRepairedTime());
    const LoginBonusState::DTO full{{3, 1}, 2, 4, Util::kMaxTicks};
    EXPECT_EQ(LoginBonusState(full).ToDto(), full);
    ExpectJsonRoundTrip(full);
    EXPECT_EQ(eng::codec::ParseJson<LoginBonusState::DTO>("{}").cur, 1);
    for (std::int64_t bad :
         {std::int64_t{-1}, Util::kMaxTicks + 1, std::numeric_limits<std::int64_t>::min()}) {
        LoginBonusState damaged(LoginBonusState::DTO{{}, 2, 1, bad});
        EXPECT_TRUE(damaged.HasRepairedTime()) << bad;
        EXPECT_EQ(damaged.GetLastClaimTime(), Util::MinDateTime());
        EXPECT_EQ(damaged.ToDto().ts, 0);
    }
    LoginBonusEntry entry(*db().GetLoginBonusList(100).begin());
    EXPECT_EQ(entry.GetRewards().size(), 2u);
}

class GiftTest : public PlayerDataTest {
  protected:
    static AutoGenerated::DB::GiftMaster Row(int uid, int weekDay) {
        AutoGenerated::DB::GiftMaster row;
        row.uid = uid;
        row.RepeatWeekDay = weekDay;
        row.TitleKR = "선물";
        row.TitleJP = "ギフト";
        row.TitleENG = "A gift//for you\\nenjoy";
        return row;
    }
    static GiftInfo::Context Ctx(Util::DateTime now, std::string uid = "me") {
        return GiftInfo::Context{now, "1.0.0", 0, std::move(uid)};
    }
};

TEST_F(GiftTest, WeeklyPeriodsAndUidsAcrossAYearBoundary) {
    // 2025-01-01 is a Wednesday; its Monday (2024-12-30) counts in week 53 of 2024.
    struct Case {
        Util::DateTime now;
        int weekDay;
        Util::DateTime start;
        int uid;
        bool available;
    };
    const Case cases[] = {
        {At(2025, 1, 3, 10), 3, At(2025, 1, 1), 1000 + 53, false},     // built on the Friday
        {At(2025, 1, 1, 10), 3, At(2025, 1, 1), 1000 + 53, true},      // that Wednesday
        {At(2025, 1, 8, 10), 3, At(2025, 1, 8), 1000 + 2, true},       // the week after
        {At(2024, 12, 29, 12), 0, At(2024, 12, 29), 1000 + 52, true},  // a Sunday
        {At(2026, 1, 7, 1), 3, At(2026, 1, 7), 1000 + 2, true},        // a year later: again +2
    };
    for (const auto& c : cases) {
        GiftInfo gift(Row(1000, c.weekDay), c.now);
        EXPECT_TRUE(gift.IsWeekly());
        EXPECT_EQ(gift.GetStartTime(), c.start);
        EXPECT_EQ(gift.GetEndTime(), c.start + hours(24));
        EXPECT_EQ(gift.GetWeekStart(), c.start);
        EXPECT_EQ(gift.GetRowUid(), 1000);
        EXPECT_EQ(gift.GetUid(), c.uid) << Util::FormatDateTime(c.now);
        EXPECT_EQ(gift.IsAvailable(Ctx(c.now)), c.available) << Util::FormatDateTime(c.now);
    }
    // A weekday past Saturday names no day.
    GiftInfo broken(Row(1000, 7), At(2025, 1, 1, 10));
    EXPECT_FALSE(broken.IsAvailable(Ctx(At(2025, 1, 1, 10))));
    EXPECT_FALSE(broken.IsAvailable(Ctx(At(2025, 1, 5, 10))));
}

TEST_F(GiftTest, AvailabilityRules) {
    auto row = Row(5, -1);
    row.StartTime = "2026-03-01 00:00";
    row.EndTime = "2026-03-10";
    const GiftInfo gift(row, At(2026, 3, 5));
    EXPECT_FALSE(gift.IsWeekly());
    EXPECT_FALSE(gift.IsAvailable(Ctx(At(2026, 3, 1))));  // starts now: not yet
    EXPECT_TRUE(gift.IsAvailable(Ctx(At(2026, 3, 1, 1))));
    EXPECT_FALSE(gift.IsAvailable(Ctx(At(2026, 3, 10))));  // ends now
    auto open = Row(6, -1);
    open.EndTime = "not a date";
    EXPECT_TRUE(GiftInfo(open, At(2026, 3, 5)).IsAvailable(Ctx(At(2100, 1, 1))));

    auto versioned = Row(7, -1);
    versioned.VersionNumber = 1;  // the app is version 0
    EXPECT_FALSE(GiftInfo(versioned, At(2026, 3, 5)).IsAvailable(Ctx(At(2026, 3, 5))));
    versioned.VersionNumber = 0;
    versioned.Platform = "ios";
    EXPECT_FALSE(GiftInfo(versioned, At(2026, 3, 5)).IsAvailable(Ctx(At(2026, 3, 5))));

    RemoteGiftEntry remote;
    remote.uid = 300;
    remote.platform = "and";
    EXPECT_TRUE(GiftInfo(remote).IsAvailable(Ctx(At(2026, 3, 5))));
    remote.target = "someone-else";
    EXPECT_FALSE(GiftInfo(remote).IsAvailable(Ctx(At(2026, 3, 5))));
    EXPECT_TRUE(GiftInfo(remote).IsAvailable(Ctx(At(2026, 3, 5), "someone-else")));
    remote.ver_and = "2.0.0";
    EXPECT_FALSE(GiftInfo(remote).IsAvailable(Ctx(At(2026, 3, 5), "someone-else")));
}

TEST_F(GiftTest, RewardsTextsAndTheThreeSources) {
    auto row = Row(8, -1);
    row.RewardId = 7;
    row.ItemId = 3;
    row.ItemCategory = "GEM";
    row.ItemNum = 9;
    const GiftInfo both(row, At(2026, 3, 5));
    ASSERT_EQ(both.GetRewards().size(), 2u);  // only the reward id's items
    EXPECT_EQ(both.GetRewards()[1].GetKind(), GameDefine::ItemKind::COIN);
    row.RewardId = 0;
    const GiftInfo single(row, At(2026, 3, 5));
    ASSERT_EQ(single.GetRewards().size(), 1u);
    EXPECT_EQ(single.GetRewards()[0].GetCount(), 9);

    using GameDefine::Language;
    EXPECT_EQ(single.GetTitle(Language::Kor), "선물");
    EXPECT_EQ(single.GetTitle(Language::Jpn), "ギフト");
    for (auto language :
         {Language::Eng, Language::Chn, Language::Es, Language::Ru, Language::De, Language::Fr})
        EXPECT_EQ(single.GetTitle(language), "A gift/for you\nenjoy");

    RemoteGiftEntry remote;
    remote.uid = 301;
    remote.item_id = 4;
    remote.item_count = 2;
    remote.item_category = "RUBY";
    EXPECT_EQ(GiftInfo(remote).GetRewards().size(), 1u);
    remote.item_category = "SPACESHIP";
    EXPECT_TRUE(GiftInfo(remote).GetRewards().empty());
    remote.item_category = "RUBY";
    remote.item_count = -50;  // would take rubies away
    EXPECT_TRUE(GiftInfo(remote).GetRewards().empty());
    EXPECT_EQ(GiftInfo(remote).GetItemId(), 0);
    ExpectJsonRoundTrip(remote);
    EXPECT_EQ(eng::codec::ParseJson<RemoteGiftEntry>(R"({"uid":5})").target, "");

    AutoGenerated::DB::EventMaster eventRow;
    eventRow.pid = 5;
    eventRow.start = "2026-03-01";
    eventRow.end = "2026-03-09";
    const GameEvent event(eventRow);
    const GiftInfo post(event, "Double coins until {0}");
    EXPECT_EQ(post.GetUid(), 10005);
    EXPECT_TRUE(post.GetRewards().empty());
    EXPECT_TRUE(post.IsAvailable(Ctx(At(2026, 3, 5))));
    EXPECT_EQ(post.GetTitle(Language::Jpn), "Double coins until {0}");
}

TEST(SmallRecordsTest, HelpTextsInEveryLanguageWithEnglishWhereEmpty) {
    AutoGenerated::Localize::L_Help row;
    row.Desc_KR = "도움말";
    row.Desc_JPN = "ヘルプ";
    row.Desc_ENG = "Help//page\\nend";
    row.Desc_CHN = "帮助";
    row.Desc_ES = "Ayuda";
    row.Desc_RU = "Справка";
    row.Desc_DE = "";
    row.Desc_FR = "Aide";
    using GameDefine::Language;
    struct Case {
        Language language;
        const char* text;
    };
    for (const auto& c : {Case{Language::Kor, "도움말"}, Case{Language::Jpn, "ヘルプ"},
                          Case{Language::Eng, "Help/page\nend"}, Case{Language::Chn, "帮助"},
                          Case{Language::Es, "Ayuda"}, Case{Language::Ru, "Справка"},
                          Case{Language::De, "Help/page\nend"}, Case{Language::Fr, "Aide"}})
        EXPECT_EQ(HelpEntry(row, c.language).GetText(), c.text) << static_cast<int>(c.language);
}

TEST(SmallRecordsTest, TransferRecordsRoundTrip) {
    const AccountLink link(AccountLink::DTO{"g-77", "uid-1"});
    EXPECT_TRUE(link.HasUid());
    EXPECT_FALSE(AccountLink(AccountLink::DTO{"g-77", ""}).HasUid());
    EXPECT_FALSE(
        AccountLink(eng::codec::ParseJson<AccountLink::DTO>(R"({"gamecenter":"g"})")).HasUid());
    ExpectJsonRoundTrip(link.ToDto());
    ExpectJsonRoundTrip(Data::DataMasterVersionPair("1.2.0", "m7", "l3"));
    ExpectJsonRoundTrip(MonsterSaveEntry::DTO{INT64_MIN, "m", 1, 2, 3});
    ExpectJsonRoundTrip(UnitSlotList::DTO{2, {INT64_MAX, 0, -1}});
    ExpectJsonRoundTrip(UserDeck::DTO{INT64_MAX, "m_atk", true});
    ExpectJsonRoundTrip(PlayerEquipItem::DTO{3, 12});
    ExpectJsonRoundTrip(InventoryItem::DTO{"COIN", 5, 1, false});

    eng::codec::nrbf::ClassRecord info{
        "Build, Version=1.0.0.0", "Kelvrun.Build.MasterInfo", {{"checksum", "ABCDEF0123"}}};
    const auto bytes = BinarySerializer::Serialize(info);
    EXPECT_EQ(BinarySerializer::Deserialize(bytes), info);
    EXPECT_EQ(*BinarySerializer::DeserializeAs(bytes, "Kelvrun.Build.MasterInfo").Find("checksum"),
              "ABCDEF0123");
    EXPECT_THROW(BinarySerializer::DeserializeAs(bytes, "Other.Type"), std::bad_cast);
    auto cut = bytes;
    cut.resize(cut.size() / 2);
    EXPECT_THROW(BinarySerializer::Deserialize(cut), eng::codec::nrbf::FormatError);

    const UiBindAttribute member;
    EXPECT_TRUE(member.UseMemberName());
    EXPECT_TRUE(member.LogMissing());
    EXPECT_FALSE(UiBindAttribute(false).LogMissing());
    const UiBindAttribute named("btn_ok/text", false, false, false);
    EXPECT_FALSE(named.UseMemberName());
    EXPECT_FALSE(named.SearchChildren());
    EXPECT_FALSE(named.ApplyDefaults());
    EXPECT_EQ(named.Target("field"), "btn_ok/text");
}

class StageListTest : public PlayerDataTest {};

TEST_F(StageListTest, CellsOfTheStoryMaps) {
    auto record = std::make_shared<TreasureProgress>(TreasureProgress::DTO{1, {3, 1}, {}});
    const auto cells =
        BuildStageListCells(db(), 1, 3, [&](int map) { return map == 1 ? record.get() : nullptr; });
    ASSERT_EQ(cells.maps.size(), 2u);
    ASSERT_EQ(cells.items.size(), 2u);
    EXPECT_EQ(cells.items[0].mapView, cells.maps[0]);
    EXPECT_EQ(cells.items[1].mapId, 2);
    const auto& map1 = cells.maps[0]->cells;
    ASSERT_EQ(map1.size(), 5u);
    struct Case {
        int stage, cost;
        TreasureGrade grade;
        bool locked, cleared;
    };
    const Case cases[] = {{1, 10, TreasureGrade::Gold, false, true},
                          {2, 12, TreasureGrade::Bronze, false, true},  // 12.5 -> 12
                          {3, 15, TreasureGrade::None, false, false},   // the last reached
                          {4, 18, TreasureGrade::None, true, false},    // 17.5 -> 18
                          {5, 20, TreasureGrade::None, true, false}};
    for (const auto& c : cases) {
        const auto& cell = map1[static_cast<std::size_t>(c.stage - 1)];
        EXPECT_EQ(cell.cost, c.cost) << c.stage;
        EXPECT_EQ(cell.treasureGrade, c.grade) << c.stage;
        EXPECT_EQ(cell.locked, c.locked) << c.stage;
        EXPECT_EQ(cell.cleared, c.cleared) << c.stage;
    }
    EXPECT_TRUE(cells.maps[1]->cells[0].locked);
    EXPECT_EQ(record->GetRecordedStageCount(), 2u);  // the grades did not grow the record
}

}  // namespace
}  // namespace Brevik
