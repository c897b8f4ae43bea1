/*
 * Exercises the player save model at three levels: its text form, its operations in memory, and
 * the manager that loads and stores it in a real file. The format tests turn a model into text,
 * read it back and compare text with text, while the fixture cases push older saves through the
 * store and the manager's Init first. The model tests work on a fresh UserData and check return
 * values as well as the resulting state. The manager tests use a second manager on the same store
 * to see what really reached the file, and some damage that file on purpose. Each manager test
 * therefore depends on its order of writing, Init and re-reading.
 */
#include "player/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "platform/codec/json_record.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_store.h"
#include "player/player_fixture.h"
#include "player/upgrade_value_source.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::ItemKind;
using GameDefine::MissionCounterKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TimeItemKind;
using nlohmann::json;

// Reads in binary mode so that line ends and other bytes reach the parser unchanged. A file that
// can't be opened gives an empty string here, so a wrong name only shows up later, in the checks
// of the load.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(BREVIK_SOURCE_DIR) + "/tests/player/fixtures/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Upgrade values by level, so the slot count follows the level given.
class SlotsByLevel : public IUpgradeValueSource {
  public:
    // The upgrade kind is ignored. The half is there to test fractions: level 1 gives 1.5, which a
    // test below expects to hold two pieces of equipment.
    float GetPlayerUpgradeValue(PlayerUpgradeKind, int level) const override {
        return static_cast<float>(level) + 0.5f;
    }
};

class UserDataTest : public testing::PlayerDataTest {
  protected:
    std::filesystem::path StoreFile() const { return run.persistent() / "etc.json"; }
    // Writes through SaveDictionary, so the store around the text is well formed and only the
    // player data inside it can be at fault. Tests that need a damaged store overwrite StoreFile()
    // directly instead.
    void StorePlayerData(const std::string& text) {
        SaveDictionary etc(UserDataManager::kStoreName);
        etc.SetRaw(UserDataManager::kPlayerDataKey, text);
        etc.Save();
    }
};

// A large, realistic model: hundreds of monsters and items, every mission, 100 maps.
std::unique_ptr<UserData> LargeModel() {
    auto data = std::make_unique<UserData>();
    // The accented letter takes two bytes in UTF-8, so the round trip also covers text beyond
    // ASCII.
    data->SetNick("Sólveig");
    data->SetAccount("G:77", "solveig");
    // More than 32 bits can hold (4,294,967,295), while the gem amount below stays just under the
    // int limit of 2,147,483,647. Both ends of the number writing are covered.
    data->AddCoin(5'000'000'123);
    data->AddGem(2'000'000'000);
    // Every third entry shares the id "m_atk", so 100 of the 300 monsters differ by uid and not by
    // id.
    for (int i = 0; i < 300; ++i)
        data->AddMonsterEntry(i % 3 == 0 ? "m_atk" : "m_" + std::to_string(i));
    // Odd ids become consumables and even ids equipment, with counts from 1 to 9. No kind and id
    // pair occurs twice, so nothing is joined and 400 entries remain distinct.
    for (int i = 0; i < 400; ++i)
        data->AddInventoryItem(i % 2 ? ItemKind::CONSUME : ItemKind::PLAYER_EQUIP, i, i % 9 + 1);
    // States run through 0 to 3: map 1, stage 1 gets 2, and map 1, stage 3 gets 0. The zeros
    // matter as much as the rest, since they must come back equal too.
    for (int map = 1; map <= 100; ++map)
        for (int stage = 1; stage <= 10; ++stage)
            data->SetTreasureState(map, stage, (map + stage) % 4);
    for (int i = 0; i < 30; ++i) data->AddTutorial(i);
    for (int i = 0; i < 50; ++i) data->MarkGiftReceived(i * 3);
    for (int i = 0; i < 20; ++i) {
        data->AddRandomBoxLog(i);
        data->AddSpecialShopLog(i * 2);
        data->AddPurchase("pack_" + std::to_string(i), "GPA." + std::to_string(i * 7919));
    }
    data->CompleteMission(1);
    data->CountBossClear();
    data->CountStageClear();
    data->AddTimeItem(TimeItemKind::SPEED_UP_2X, 4);
    data->AddTimeItem(TimeItemKind::MERGE_BOOST_3X, 2);
    data->TryUseCharges("PLAYTICKET", 2);
    data->LevelUpUpgrade(PlayerUpgradeKind::SOUL_MAX);
    data->SetSummonOrder({3, 1, 2});
    data->AddItemMergeBit(4);
    data->SetBanState(2);
    data->StampPvpTime();
    return data;
}

TEST_F(UserDataTest, ALargeModelRoundTripsToEqualText) {
    auto model = LargeModel();
    const std::string first = UserData::FormToText(model->GetDto());
    // Keeps the comparison meaningful: two nearly empty texts would also be equal.
    EXPECT_GT(first.size(), 20'000u);
    UserData back(UserData::FormFromText(first));
    // Comparing the second text with the first covers every field that is written, without naming
    // one. A field that the writer leaves out would go unnoticed here.
    EXPECT_EQ(UserData::FormToText(back.GetDto()), first);
}

TEST_F(UserDataTest, LongsAreNumbersUpTo15SignificantDigitsElseStrings) {
    // Trailing zeros don't count as significant, so 638412345600000000 stays a bare number
    // although it has 18 digits, while 638412345678901234 needs quotes. Fifteen digits is what a
    // double is sure to keep, so a reader that parses numbers as doubles still gets bare ones
    // right. The lowest 64-bit value is included because it has no positive counterpart, which
    // breaks code that negates before counting digits.
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {5'000'000'000, "5000000000"},
                 {638'412'345'600'000'000, "638412345600000000"},  // 12 significant digits
                 {638'412'345'678'901'234, "\"638412345678901234\""},
                 {-123'456'789'012'345'678, "\"-123456789012345678\""},
                 {std::numeric_limits<std::int64_t>::min(), "\"-9223372036854775808\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(eng::codec::DumpJson(SaveLong{c.value}), c.text);
        EXPECT_EQ(eng::codec::ParseJson<SaveLong>(c.text).value, c.value);
    }
}

TEST_F(UserDataTest, OlderFormsLoadAndKeepTheirUnknownKeys) {
    const struct {
        const char* file;
        // Top-level keys the model has no field for. They must still be present when the loaded
        // model is written again; an empty list skips that check.
        std::vector<std::string> unknownKeys;
        // Returns void, as the ASSERT macros need. A failing ASSERT leaves only this function, so
        // the loop below still runs its remaining steps for the same fixture.
        std::function<void(const UserData&)> check;
    } cases[] = {
        {"string_ticks.json",
         {"fenn_extra", "z_note"},
         [](const UserData& u) {
             EXPECT_EQ(u.GetCoin(), 5'000'000'000);
             // The odd endings are deliberate. Doubles of this size are 128 apart, so an ending
             // such as 123 or 17 would change if the ticks passed through a double anywhere on the
             // way.
             EXPECT_EQ(Util::ToTicks(u.GetCreateTime()), 638100000000000123);
             EXPECT_EQ(u.GetPvpTime(), 638412345600000017);
             EXPECT_EQ(u.GetSaveTicks(), 638412345678901234);
             EXPECT_EQ(Util::ToTicks(u.GetLoginBonus().GetLastClaimTime()), 638412000000000000);
             ASSERT_EQ(u.GetPurchases().size(), 1u);
             EXPECT_EQ(Util::ToTicks(u.GetPurchases()[0].GetTime()), 638300000000000077);
             EXPECT_EQ(u.GetCurrentTeam(), 2);
             EXPECT_EQ(u.GetGameCenterNick(), "ingrid_g");
             EXPECT_EQ(u.GetRepeatMission(MissionCounterKind::BOSS_COUNT)->GetCurrent(), 4);
             EXPECT_EQ(u.GetSpeedUpRate(), 2);
             // Ticks stored in the older form are read as valid input, not counted as repairs.
             EXPECT_TRUE(u.GetRepairs().empty());
         }},
        {"stored_as_string.json",
         {"fenn_extra", "z_note"},
         [](const UserData& u) {
             EXPECT_EQ(u.GetNick(), "Ingrid");
             EXPECT_EQ(u.GetCoin(), 5'000'000'000);
         }},
        {"no_teams.json",
         {"legacy_flag"},
         [](const UserData& u) {
             ASSERT_EQ(u.GetUnitTeams().size(), 3u);
             for (int i = 0; i < 3; ++i) {
                 // Teams are numbered from 1 while the list is indexed from 0. All three get the
                 // same seven units, so one unit may stand in several teams.
                 EXPECT_EQ(u.GetUnitTeams()[i].GetUnitId(), i + 1);
                 EXPECT_EQ(u.GetUnitTeams()[i].GetUnits(),
                           (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
             }
             EXPECT_EQ(u.GetCurrentTeam(), 1);
             EXPECT_EQ(u.GetLoginBonus().GetCurrentMap(), 1);
             // Repeat missions of the master data were made.
             EXPECT_NE(u.GetRepeatMission(MissionCounterKind::STAGE_COUNT), nullptr);
             EXPECT_NE(u.GetRepeatMission(MissionCounterKind::PVP_COUNT), nullptr);
             // Only the sign is checked, since the fixture case expects no fixed creation time.
             EXPECT_GT(Util::ToTicks(u.GetCreateTime()), 0);
         }},
        {"duplicates_bad_ticks.json",
         {},
         [](const UserData& u) {
             // Bad ticks are repaired, not fatal.
             EXPECT_EQ(u.GetPvpTime(), 0);
             EXPECT_EQ(Util::ToTicks(u.GetDungeonTime()), 0);
             EXPECT_EQ(Util::ToTicks(u.GetLoginBonus().GetLastClaimTime()), 0);
             // Creation time is treated differently from the times above: a bad one becomes a
             // positive value below an upper limit, not 0.
             EXPECT_GT(Util::ToTicks(u.GetCreateTime()), 0);
             EXPECT_LT(Util::ToTicks(u.GetCreateTime()), 3155378976000000000);
             EXPECT_GE(u.GetRepairs().size(), 6u);
             // Duplicates of one kind and id join with the sum; kinds stay apart.
             const auto* consume = u.FindInventoryItem(ItemKind::CONSUME, 3);
             ASSERT_NE(consume, nullptr);
             EXPECT_EQ(consume->GetCount(), 13);
             // The three entries are exactly those looked up around here: consumable 3, equipment
             // 3 and equipment 9.
             EXPECT_EQ(u.GetInventory().size(), 3u);
             EXPECT_EQ(u.FindInventoryItem(ItemKind::PLAYER_EQUIP, 3)->GetCount(), 1);
             EXPECT_EQ(u.FindInventoryItem(ItemKind::PLAYER_EQUIP, 9)->GetCount(), 2);
             // The equipment of id 3, not the consumable sharing the id.
             EXPECT_EQ(u.GetEquipments().size(), 2u);
             EXPECT_EQ(u.GetEquipIds(), (std::vector<int>{3, 3}));
             // Teams 1 and 3 padded with the free number 2; cur_team 5 names none.
             ASSERT_EQ(u.GetUnitTeams().size(), 3u);
             // The added team goes to the end, giving the order 1, 3, 2. After such a repair the
             // index is not the team number minus one, so look teams up by number.
             EXPECT_EQ(u.GetUnitTeams()[2].GetUnitId(), 2);
             EXPECT_EQ(u.GetCurrentTeam(), 1);
             EXPECT_EQ(u.GetCurrentMap(), 1);
             EXPECT_EQ(u.GetLastStage(), 1);
             EXPECT_EQ(u.GetLastMap(), 0);
             EXPECT_TRUE(u.IsGiftReceived(5));
             EXPECT_EQ(u.GetSummonOrder(), (std::vector<int>{4, 2}));
             // The first record of a kind wins; an unknown mission is dropped.
             EXPECT_EQ(u.GetRepeatMission(MissionCounterKind::BOSS_COUNT)->GetCurrent(), 3);
             // The treasure of a removed map is kept.
             ASSERT_EQ(u.GetTreasureProgressList().size(), 1u);
             EXPECT_EQ(u.GetTreasureState(77, 1), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StorePlayerData(Fixture(c.file));
        UserDataManager manager;
        manager.Init();
        const auto& report = manager.GetLoadReport();
        EXPECT_TRUE(report.loaded);
        EXPECT_FALSE(report.firstRun);
        // Setting a save aside is kept for text that can't be read at all. One that was merely
        // repaired must load without it.
        EXPECT_FALSE(report.keptAside);
        c.check(manager.GetUserData());
        // Written from the loaded model rather than read from the store, so this checks what the
        // next save would contain.
        const auto written = json::parse(UserData::FormToText(manager.GetUserData().GetDto()));
        for (const auto& key : c.unknownKeys) EXPECT_TRUE(written.contains(key)) << key;
        // Whatever form the fixture had, the output carries the current form number.
        EXPECT_EQ(written["form_ver"], 1);
        // What was repaired reads back without repairs.
        UserData again(UserData::FormFromJson(written));
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the repair text begins with that prefix. Any other repair on this second read
        // would mean that the first one didn't last.
        for (const auto& repair : again.GetRepairs())
            EXPECT_EQ(repair.rfind("treasures:", 0), 0u) << "only the kept map is told again";
    }
}

TEST_F(UserDataTest, OnlyWrongKindsOfKnownKeysFailTheRead) {
    // In order: text for a number, an array as the root, a fraction for a whole number, a value
    // above the int limit (3,000,000,000 against 2,147,483,647), an object for a list, and text
    // that breaks off. Wrong types and broken syntax raise the same exception type, so a caller
    // needs one handler.
    for (const char* text : {R"({"last_map":"four"})", R"([1,2])", R"({"coin":1.5})",
                             R"({"gem":3000000000})", R"({"monsters":{"a":1}})", "{\"nick\":"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(UserData::FormFromText(text), eng::codec::JsonError);
    }
}

TEST_F(UserDataTest, AmountsSaturateAndNegativesAreRefused) {
    UserData u;
    u.SetGem(std::numeric_limits<int>::max() - 5);
    // Only 5 of the 100 gems fit, yet the answer is true: reaching the limit counts as success,
    // and the surplus is dropped.
    EXPECT_TRUE(u.AddGem(100));
    EXPECT_EQ(u.GetGem(), std::numeric_limits<int>::max());
    // Taking away -100 would add gems, so negative amounts are refused in both directions and
    // leave the balance alone.
    EXPECT_FALSE(u.SpendGem(-100));
    EXPECT_EQ(u.GetGem(), std::numeric_limits<int>::max());
    EXPECT_FALSE(u.AddRuby(-7));
    EXPECT_EQ(u.GetRuby(), 0);
    // A plain sum would pass the 64-bit limit, and signed overflow is undefined in C++, so the
    // limit has to be applied without computing that sum.
    u.SetCoin(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_TRUE(u.AddCoin(10));
    EXPECT_EQ(u.GetCoin(), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(u.SpendStone(4));
    EXPECT_EQ(u.GetStone(), 0);
    // Bit 31 is the sign bit of a 32-bit int and a negative shift has no meaning, so both are
    // turned away before the value changes.
    EXPECT_FALSE(u.AddItemMergeBit(31));
    EXPECT_FALSE(u.AddItemMergeBit(-1));
    EXPECT_TRUE(u.AddItemMergeBit(4));
    EXPECT_TRUE(u.AddItemMergeBit(1));
    // 2 to the 4th plus 2 to the 1st: 16 + 2 = 18.
    EXPECT_EQ(u.GetItemMergeN(), 18);
}

TEST_F(UserDataTest, CollectionsAnswerWhatTheyDid) {
    UserData u;
    SlotsByLevel slots;  // level 1: 1.5 slots
    // The model is given an address, so the source must stay alive for as long as the model is
    // asked about slots.
    u.SetUpgradeValueSource(&slots);
    // The last boost use is spent: true, then the entry goes.
    u.AddTimeItem(TimeItemKind::SPEED_UP_2X, 5);
    u.AddTimeItem(TimeItemKind::SPEED_UP_3X, 1);
    // With both boosts held the higher rate applies, and a tick spends only that one. The 2X boost
    // therefore still has all 5 uses once the 3X one is gone.
    EXPECT_EQ(u.GetSpeedUpRate(), 3);
    EXPECT_TRUE(u.TickSpeedUp());
    EXPECT_EQ(u.GetSpeedUpRate(), 2);
    EXPECT_EQ(u.GetSpeedUpRemaining(), 5);
    // Coin shows saturated, not as its low 32 bits.
    u.SetCoin(5'000'000'000);
    // The low 32 bits of 5,000,000,000 would read 705,032,704, a believable but wrong balance.
    EXPECT_EQ(u.GetCurrencyItems()[0].GetCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(u.GetCurrencyItems()[1].GetId(), 4);
    // Uids continue after the largest one.
    auto a = u.AddMonsterEntry("m_atk");
    auto b = u.AddMonsterEntry("m_def");
    // The returned pointers reach the model's own entries, so changing a uid here changes what the
    // next entry gets. Counting entries would give 3, which is already taken; largest plus one
    // gives 4.
    a->SetUid(2);
    b->SetUid(3);
    EXPECT_EQ(u.AddMonsterEntry("m_cheap")->GetUid(), 4);
    // Using an item at count 0 is refused.
    u.AddInventoryItem(ItemKind::CONSUME, 12, 1);
    EXPECT_TRUE(u.UseInventoryItem(ItemKind::CONSUME, 12));
    EXPECT_FALSE(u.UseInventoryItem(ItemKind::CONSUME, 12));
    // A used-up item stays in the list with count 0, unlike a spent boost, whose entry goes.
    EXPECT_EQ(u.FindInventoryItem(ItemKind::CONSUME, 12)->GetCount(), 0);
    // Equipment: only owned as equipment, within this model's own slots.
    u.AddInventoryItem(ItemKind::CONSUME, 40, 1);
    // Tried while nothing is equipped, so the refusal comes from the item's kind and not from a
    // lack of slots.
    EXPECT_FALSE(u.EquipPlayerItem(40));
    u.AddInventoryItem(ItemKind::PLAYER_EQUIP, 41, 1);
    u.AddInventoryItem(ItemKind::PLAYER_EQUIP, 42, 1);
    EXPECT_TRUE(u.EquipPlayerItem(41));
    EXPECT_FALSE(u.EquipPlayerItem(41));
    EXPECT_TRUE(u.EquipPlayerItem(42));
    u.AddInventoryItem(ItemKind::PLAYER_EQUIP, 43, 1);
    EXPECT_FALSE(u.EquipPlayerItem(43)) << "1.5 slots hold two";
    // Updates without a match change nothing.
    MonsterSaveEntry stranger(GameContext::MasterDatabase(), 99, "m_none", 9, 0, 0);
    EXPECT_EQ(u.UpdateMonster(stranger), nullptr);
    // Still the three monsters added above; an unmatched update must not insert the stranger.
    EXPECT_EQ(u.GetMonsterEntries().size(), 3u);
    UserDeck ghost(77, "m_atk", u.GetMonsterList(), false);
    EXPECT_FALSE(u.UpdateDeck(ghost));
    // Marks say true only the first time.
    EXPECT_TRUE(u.MarkGiftReceived(10005));
    EXPECT_FALSE(u.MarkGiftReceived(10005));
    const auto week = Util::FromTicks(638400000000000000);
    // True although gift 10005 was marked just before: a plain mark must not pass for a weekly one
    // either.
    EXPECT_TRUE(u.MarkWeeklyGiftReceived(100, week));
    EXPECT_FALSE(u.MarkWeeklyGiftReceived(100, week));
    EXPECT_FALSE(u.IsGiftReceived(105)) << "a weekly mark is no other gift";
    // 364 days are exactly 52 weeks, so this is the same weekday about a year on. A mark that
    // ignored the year could match here by mistake.
    EXPECT_FALSE(u.IsWeeklyGiftReceived(100, week + std::chrono::hours(24 * 364)));
}

TEST_F(UserDataTest, TheFourPlayCountersDriveTheirRepeatMissions) {
    UserData u;
    u.CountBossClear();
    u.CountBossClear();
    u.CountStageClear();
    u.CountDefenceClear();
    EXPECT_EQ(u.GetBossClears(), 2);
    // The counter rises even though no repeat mission follows it; the two are kept separately.
    EXPECT_EQ(u.GetDefenceClears(), 1);
    EXPECT_EQ(u.GetRepeatMission(MissionCounterKind::BOSS_COUNT)->GetCurrent(), 2);
    EXPECT_EQ(u.GetRepeatMission(MissionCounterKind::STAGE_COUNT)->GetCurrent(), 1);
    EXPECT_EQ(u.GetRepeatMission(MissionCounterKind::DEFENCE_COUNT), nullptr)
        << "no such repeat mission in the master data";
}

TEST_F(UserDataTest, ScalarOperationsOfTheModel) {
    UserData u;
    // Merge bits add: the same n twice adds its power twice; removal stops at 0.
    EXPECT_TRUE(u.AddItemMergeBit(4));
    // Adding gives 16 + 16 = 32, where a bitwise OR would stay at 16. Removing 5 takes 32 away at
    // once, and the second removal finds 0 and stays there while still answering true.
    EXPECT_TRUE(u.AddItemMergeBit(4));
    EXPECT_EQ(u.GetItemMergeN(), 32);
    EXPECT_TRUE(u.RemoveItemMergeBit(5));
    EXPECT_TRUE(u.RemoveItemMergeBit(5));
    EXPECT_EQ(u.GetItemMergeN(), 0);
    // Purchase records and logs.
    EXPECT_FALSE(u.HasPurchaseRecord("pack_1"));
    u.AddPurchaseRecord("pack_1", "GPA.1");
    EXPECT_TRUE(u.HasPurchaseRecord("pack_1"));
    EXPECT_EQ(u.GetPurchaseRecords().size(), 1u);
    u.RecordRandomBoxPurchase(7);
    u.RecordRandomBoxPurchase(7);
    u.RecordSoulBoxPurchase(8);
    EXPECT_EQ(u.GetRandomBoxPurchaseCount(7), 2);
    // Random boxes and soul boxes are counted apart, and the soul box purchase of id 8 doesn't
    // show in the random box log either.
    EXPECT_EQ(u.GetSoulBoxPurchaseCount(7), 0);
    EXPECT_EQ(u.GetRandomBoxLog(), (std::map<int, int>{{7, 2}}));
    // Dungeon tiles by row and column.
    u.SetTileRecords({TileRecord(TileRecord::DTO{2, 3, 10, 10, 1}),
                      TileRecord(TileRecord::DTO{2, 4, 5, 10, 1})});
    ASSERT_NE(u.FindTileRecord(2, 4), nullptr);
    EXPECT_EQ(u.FindTileRecord(2, 4)->GetHp(), 5);
    // The same two numbers swapped must find nothing, which catches a mix-up of row and column.
    EXPECT_EQ(u.FindTileRecord(4, 2), nullptr);
    // A heal does two things: it raises the count and drops the stored tile records, as the lookup
    // of (2, 3) shows.
    u.UseDungeonHeal();
    EXPECT_EQ(u.GetDungeonHealCount(), 1);
    EXPECT_EQ(u.FindTileRecord(2, 3), nullptr);
    // Marks once.
    u.SetTutorialIdDone(3);
    u.SetTutorialIdDone(3);
    EXPECT_TRUE(u.IsTutorialIdDone(3));
    EXPECT_TRUE(u.AddLeagueId(9));
    EXPECT_FALSE(u.AddLeagueId(9));
    EXPECT_EQ(u.GetLeagueList().size(), 1u);
    // A save time of zero ticks is the first day of year 1.
    EXPECT_EQ(Util::ToTicks(u.GetSaveTime()), 0);
}

TEST_F(UserDataTest, TheFirstMissionRowOfATypeDecidesItsRepeatMission) {
    UserData u;
    // PVP_COUNT has a goal of 0: every count reaches it.
    EXPECT_TRUE(u.CountPvpPlay());
    EXPECT_FALSE(u.CountStageClear());
    EXPECT_FALSE(u.CountDefenceClear()) << "no such row";
    EXPECT_FALSE(u.EnsureRepeatMission(MissionCounterKind::DEFENCE_COUNT));
    // A progress whose row is no repeat row is not stored as one.
    const auto& open = u.GetOpenMissions();
    ASSERT_EQ(open.size(), 1u);
    u.SetRepeatMission(open[0]);
    // Three is the number the master data gives (boss, stage and PVP), so the open mission passed
    // above was not added.
    EXPECT_EQ(u.GetRepeatMissions().size(), 3u);
    EXPECT_FALSE(u.IsMissionCompleted(4));
}

// --- the manager ---------------------------------------------------------------------

TEST_F(UserDataTest, TheFirstRunIsSavedOnceAndReported) {
    UserDataManager manager;
    manager.Init();
    const auto& report = manager.GetLoadReport();
    EXPECT_TRUE(report.firstRun);
    EXPECT_FALSE(report.loaded);
    // No Save was called here: Init itself writes the new player data.
    ASSERT_TRUE(std::filesystem::exists(StoreFile()));
    const auto& u = manager.GetUserData();
    ASSERT_EQ(u.GetMonsterEntries().size(), 2u);
    ASSERT_EQ(u.GetUnitTeams().size(), 3u);
    EXPECT_EQ(u.GetUnitTeams()[0].GetUnits(), (std::vector<std::int64_t>{1, 2}));
    // What was saved is the whole first run.
    UserDataManager second;
    second.Init();
    EXPECT_TRUE(second.GetLoadReport().loaded);
    EXPECT_EQ(UserData::FormToText(second.GetUserData().GetDto()),
              UserData::FormToText(u.GetDto()));
}

TEST_F(UserDataTest, AnUnreadableSaveIsKeptAsideByteForByte) {
    // The coin value is valid, but one wrong key makes the whole text unreadable. The load then
    // starts a first run instead of keeping the readable half.
    const std::string broken = R"({"last_map":"four","coin":900})";
    StorePlayerData(broken);
    SaveDictionary etc(UserDataManager::kStoreName);
    etc.Load();
    // Taken before Init, which replaces the store with a fresh first run. The copy is compared
    // with what the store held, not with the text passed in.
    const std::string stored = *etc.GetRaw(UserDataManager::kPlayerDataKey);
    UserDataManager manager;
    manager.Init();
    const auto& report = manager.GetLoadReport();
    ASSERT_TRUE(report.keptAside);
    EXPECT_TRUE(report.firstRun);
    EXPECT_NE(report.keptAsideReason.find("last_map"), std::string::npos);
    EXPECT_EQ(eng::storage::ReadFile(*report.keptAside), stored);
    // A second broken save never overwrites the first copy.
    StorePlayerData(R"({"gem":"x"})");
    UserDataManager again;
    again.Init();
    ASSERT_TRUE(again.GetLoadReport().keptAside);
    // Each broken save needs its own file name, or the later copy would replace the earlier one.
    EXPECT_NE(*again.GetLoadReport().keptAside, *report.keptAside);
    EXPECT_EQ(eng::storage::ReadFile(*report.keptAside), stored);
}

TEST_F(UserDataTest, AnInterruptedSecondSaveLeavesTheFirstLoadingExactly) {
    UserDataManager manager;
    manager.Init();
    auto& u = manager.GetUserData();
    for (int i = 0; i < 80; ++i) u.AddMonsterEntry("m_" + std::to_string(i));
    for (int i = 0; i < 120; ++i) u.AddInventoryItem(ItemKind::CONSUME, i, i + 1);
    for (int map = 1; map <= 20; ++map) u.SetTreasureState(map, 3, 2);
    ASSERT_TRUE(manager.Save());
    const std::string first = UserData::FormToText(u.GetDto());
    const auto stored = eng::storage::ReadFile(StoreFile());
    ASSERT_TRUE(stored);
    // Makes sure there is enough data for the byte sweep below to cut through many different
    // places.
    ASSERT_GT(stored->size(), 10'000u);

    // A small change is enough: it makes the second text differ from the first, so a mixed or
    // replaced file can't pass as the old one.
    u.AddCoin(777);
    const std::string second = UserData::FormToText(u.GetDto());
    std::size_t bytes = 0;
    for (;; bytes += 3) {  // every third byte: each is a whole store write
        // Passed on by address, so it is declared before the store and outlives it. Each round
        // gets fresh faults with a budget 3 bytes larger.
        eng::storage::StorageFaults faults;
        faults.crashAfterBytes = bytes;
        eng::storage::StorageOptions options;
        options.faults = &faults;
        eng::storage::SaveStore store(run.persistent(), UserDataManager::kStoreName, options);
        store.SetRaw(UserDataManager::kPlayerDataKey, second);
        bool crashed = false;
        try {
            store.Save();
        } catch (const eng::storage::SimulatedCrash&) {
            crashed = true;
        }
        if (!crashed) {
            // Past the end the write goes through: put the first save back to load it.
            eng::storage::WriteFileAtomic(StoreFile(), *stored);
            break;
        }
        // After each crash the store must hold the first save's exact bytes, neither cut short nor
        // replaced.
        ASSERT_EQ(eng::storage::ReadFile(StoreFile()), stored) << bytes;
    }
    // The loop ends at the first budget that covers a whole write. This shows that the budget
    // really was used up on the way, over more than 3,300 interrupted writes.
    EXPECT_GT(bytes, 10'000u);
    UserDataManager after;
    after.Init();
    EXPECT_TRUE(after.GetLoadReport().loaded);
    // Also shows that nothing left behind by the interrupted writes misleads a later load.
    EXPECT_EQ(UserData::FormToText(after.GetUserData().GetDto()), first);
}

TEST_F(UserDataTest, AStoreCutAtAnyByteIsReportedAndKeptAside) {
    UserDataManager manager;
    manager.Init();
    auto& u = manager.GetUserData();
    for (int i = 0; i < 30; ++i) u.AddMonsterEntry("m_" + std::to_string(i));
    ASSERT_TRUE(manager.Save());
    const auto stored = *eng::storage::ReadFile(StoreFile());
    // Starts at 0, so an empty store file also counts as damaged and not as a missing one. The
    // full length is never tried, since that would be a good save.
    for (std::size_t cut = 0; cut < stored.size(); cut += 13) {
        SCOPED_TRACE(cut);
        // Needed in each round, because the previous Init may have put a new first run in this
        // place.
        eng::storage::WriteFileAtomic(StoreFile(), stored.substr(0, cut));
        UserDataManager next;
        next.Init();
        const auto& report = next.GetLoadReport();
        ASSERT_TRUE(report.keptAside);
        EXPECT_TRUE(report.firstRun);
        EXPECT_EQ(eng::storage::ReadFile(*report.keptAside), stored.substr(0, cut));
        // Removes this round's copy so that the copies don't pile up over the sweep.
        std::filesystem::remove(*report.keptAside);
    }
}

TEST_F(UserDataTest, ManagerOperationsPushSaveAndRefuse) {
    UserDataManager manager;
    manager.Init();
    std::vector<std::int64_t> coins;
    auto sub = manager.CoinStream().Subscribe([&](std::int64_t c) { coins.push_back(c); });
    const auto stamp = [&] { return std::filesystem::last_write_time(StoreFile()); };

    EXPECT_FALSE(manager.AddCoin(-100));
    EXPECT_TRUE(manager.AddCoin(250));
    EXPECT_FALSE(manager.TrySpend(ItemKind::COIN, 10'000'000));
    // Exactly the whole balance is still affordable; the limit is inclusive.
    EXPECT_TRUE(manager.CanAfford(ItemKind::COIN, manager.GetUserData().GetCoin()));
    EXPECT_TRUE(manager.TrySpend(ItemKind::COIN, 50));
    EXPECT_FALSE(manager.TrySpend(ItemKind::GEM, -1));
    // A consumable isn't a currency, so even a price of 0 is refused.
    EXPECT_FALSE(manager.CanAfford(ItemKind::CONSUME, 0));
    ASSERT_GE(coins.size(), 3u);
    EXPECT_EQ(coins.back(), manager.GetUserData().GetCoin());

    std::vector<int> totals;
    auto levels = manager.TotalLevelStream().Subscribe([&](int t) { totals.push_back(t); });
    auto saved = manager.GetUserData().GetMonsterEntries()[0];
    // Same uid and id as the stored entry, three levels higher. The manager takes it as a new
    // state for that monster, not as a new one.
    MonsterSaveEntry raised(GameContext::MasterDatabase(), saved->GetUid(), saved->GetId(),
                            saved->GetLevel() + 3, 0, 0);
    EXPECT_TRUE(manager.UpdateMonster(raised));
    // A push sent before the model changed would still carry the old total.
    EXPECT_EQ(totals.back(), manager.GetUserData().GetTotalMonsterLevel()) << "after the change";
    EXPECT_FALSE(manager.AddMonsterExtraLevel(4242));

    manager.SetBanState(3);
    UserDataManager reread;
    reread.Init();
    // No Save comes in between, so the ban state is stored by the call itself, together with the
    // coin changes made before it.
    EXPECT_EQ(reread.GetUserData().GetBanState(), 3);
    EXPECT_EQ(reread.GetUserData().GetCoin(), manager.GetUserData().GetCoin());

    // A refused stamina use saves nothing.
    const auto before = stamp();
    EXPECT_FALSE(manager.UseStamina(50));
    // An unchanged write time shows that the refusal came before any write.
    EXPECT_EQ(stamp(), before);
    EXPECT_TRUE(manager.UseStamina(1));

    // A deferred scope saves once at its end.
    {
        UserDataManager::DeferredSave once(manager);
        // While the scope is open even an explicit Save is held back and answers false. The inner
        // braces matter: the write happens when the scope object is destroyed, and the next
        // manager must load after that.
        EXPECT_FALSE(manager.Save());
        manager.AddGem(5);
        manager.AddGem(6);
    }
    UserDataManager last;
    last.Init();
    // 5 + 6 = 11: both gem changes were in the model when the scope ended.
    EXPECT_EQ(last.GetUserData().GetGem(), 11);
}

}  // namespace
}  // namespace Brevik
