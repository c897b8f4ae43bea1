// The save read as outside input: values past the master data's range, negative balances,
// kinds and members of a newer build, texts that cannot be stored, and how many durable
// writes each road makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "foundation/util/reward_grant.h"
#include "platform/storage/storage_faults.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_fixture.h"
#include "player/reward_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/pvp_opponent_snapshot.h"

namespace Brevik {
namespace {

using GameDefine::ItemKind;
using GameDefine::TimeItemKind;
using nlohmann::json;

// The largest value an int can hold, so adding even 1 to it in plain int arithmetic would
// overflow. The tests store it or pass it in to push clamps and sums to their end.
constexpr int kIntMax = std::numeric_limits<int>::max();
// Levels above the last row of the price table are read back as this value. The expected repair
// texts spell out 60 as a literal, so change them along with it.
constexpr int kLastTableLevel = 60;

// The player tables plus a monster level table of kLastTableLevel rows.
class SaveBoundsTest : public ::testing::Test {
  protected:
    // The rows run from 1 to 60 without a gap, and the file has to be written before the database
    // is opened on it. No player data is stored here, so a test chooses for itself whether Init
    // meets a save or an empty store.
    void SetUp() override {
        auto tables = testing::PlayerTables();
        std::vector<json> levels;
        for (int level = 1; level <= kLastTableLevel; ++level)
            levels.push_back(json{{"Level", level}, {"Price", level * 10}});
        tables.emplace_back("MonsterUpgradePrice", std::move(levels));
        run.WriteDataFile("masterdb.db", tables);
        GameContext::MasterDatabase().Open();
    }
    const MasterDatabase& db() const { return GameContext::MasterDatabase(); }
    // The count keeps growing through a test, so most checks take it before an operation and
    // compare afterwards. The first-run check expects exactly 1 and therefore relies on the count
    // starting from zero.
    std::size_t Writes() const { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }
    // Stores the text as it is given, without building a form from it, which lets a test plant a
    // save that does not read. It has to run before a manager's Init, since that is where the save
    // is read.
    void StorePlayerData(const std::string& text) {
        SaveDictionary etc(UserDataManager::kStoreName);
        etc.SetRaw(UserDataManager::kPlayerDataKey, text);
        etc.Save();
    }
    // Matches a part of a repair line, not the whole of it. A short part such as "monsters[2]"
    // with EXPECT_FALSE therefore proves that the record is not mentioned in any repair.
    static bool HasRepair(const std::vector<std::string>& repairs, const std::string& part) {
        for (const auto& r : repairs)
            if (r.find(part) != std::string::npos) return true;
        return false;
    }

    testing::DataRun run;
};

// Stores one record above the limits, one below them and one within them, then lets Init read all
// three. The limits come from the master data: the last price row for the level, the evolution
// chain of that monster for ev_count, and the default maximum for add_lv.
TEST_F(SaveBoundsTest, MonsterNumbersPastTheMasterRangeAreClampedAndReported) {
    StorePlayerData(json{{"monsters",
                          json::array({json{{"uid", 1},
                                            {"id", "m_atk"},
                                            {"level", kIntMax},
                                            {"ev_count", kIntMax},
                                            {"add_lv", kIntMax}},
                                       json{{"uid", 2},
                                            {"id", "m_def"},
                                            {"level", -4},
                                            {"ev_count", -1},
                                            {"add_lv", -9}},
                                       json{{"uid", 3},
                                            {"id", "m_cheap"},
                                            {"level", 7},
                                            {"ev_count", 1},
                                            {"add_lv", 3}}})}}
                        .dump());
    UserDataManager manager;
    manager.Init();
    const auto& report = manager.GetLoadReport();
    ASSERT_TRUE(report.loaded);
    const auto& monsters = manager.GetUserData().GetMonsterEntries();
    // This has to stop the test on a mismatch, because the loop below uses the same index for the
    // three expected rows.
    ASSERT_EQ(monsters.size(), 3u);
    const struct {
        int level, evolutions, added;
    } expected[] = {
        // evo_a's last step is count 3; MAX_ADD_LEVEL is its default 50.
        {kLastTableLevel, 3, 50},
        // m_def has no evolution chain.
        {1, 0, 0},
        // A sound record is left alone.
        {7, 1, 3},
    };
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(monsters[i]->GetLevel(), expected[i].level);
        EXPECT_EQ(monsters[i]->GetEvolutionCount(), expected[i].evolutions);
        EXPECT_EQ(monsters[i]->GetAddLevel(), expected[i].added);
    }
    // A repair line names the list index, the monster id, the member, the number stored and the
    // number used instead. The texts are matched literally, so a change of wording in the reader
    // has to be made here too.
    EXPECT_TRUE(HasRepair(report.repairs, "monsters[0] m_atk: level 2147483647 read as 60"));
    EXPECT_TRUE(HasRepair(report.repairs, "monsters[0] m_atk: add_lv 2147483647 read as 50"));
    EXPECT_TRUE(HasRepair(report.repairs, "monsters[0] m_atk: ev_count 2147483647 read as 3"));
    EXPECT_TRUE(HasRepair(report.repairs, "monsters[1] m_def: level -4 read as 1"));
    EXPECT_FALSE(HasRepair(report.repairs, "monsters[2]"));
    // The clamped monster's stats come from the clamped level, within the curve's range.
    const auto& strongest = *monsters[0]->GetOwnedMonster();
    // The owned monster's level is the clamped level plus the clamped added levels: 60 + 50 = 110.
    EXPECT_EQ(strongest.GetLevel(), kLastTableLevel + 50);
    // The two bounds catch a wrapped, negative attack as well as one computed from the stored
    // 2147483647.
    EXPECT_GT(strongest.GetAttack(), 0);
    EXPECT_LT(strongest.GetAttack(), 1'000'000);
    // The total must not turn negative although one stored record held the int maximum as both its
    // level and its added levels.
    EXPECT_GE(manager.GetTotalUpgradeLevel(), 0);
}

TEST_F(SaveBoundsTest, ArithmeticOnHugeLevelsSaturatesInsteadOfWrapping) {
    // Built directly, past every door: the sums must not overflow.
    OwnedMonster monster(db(), "m_atk", kIntMax, 0, kIntMax);
    // Level and added levels are both the int maximum here. Their plain sum would overflow, so the
    // result has to stop at the maximum.
    EXPECT_EQ(monster.GetLevel(), kIntMax);
    // The manager tests treat m_none as an unknown monster, so the total has to hold for an entry
    // whose id has no master row too.
    MonsterSaveEntry entry(db(), 1, "m_none", kIntMax, kIntMax, 0);
    EXPECT_EQ(entry.GetTotalLevel(), kIntMax);
    OwnedMonster normal(db(), "m_atk", 10, 0, 0);
    const MonsterStat stat(normal, {}, GameDefine::SummonOrigin{}, kIntMax, kIntMax);
    EXPECT_EQ(stat.GetAttackBonus(), 0);
    // The monster has a positive attack and hp of its own, so adding the int maximum to either
    // would pass the range. Both have to end exactly at the maximum and not wrap to a negative
    // number.
    normal.ApplyStatModifiers(1.0f, 1.0f, kIntMax, kIntMax, 100);
    EXPECT_EQ(normal.GetAttack(), kIntMax);
    EXPECT_EQ(normal.GetHp(), kIntMax);
}

// An opponent's profile goes through PvpOpponentSnapshot::Read and not through a manager, yet it
// must give the same limits and the same wording as the player's own save: 999999 becomes 60 for
// the level and 50 for add_lv.
TEST_F(SaveBoundsTest, APeersSnapshotIsClampedByTheSameRule) {
    // The other lists are present but empty, so whatever is reported as clamped or dropped can
    // come only from the one monster.
    const json profile{{"nick", "Rival"},
                       {"uid", "opp"},
                       {"monsters", json::array({json{{"uid", 1},
                                                      {"id", "m_atk"},
                                                      {"level", 999999},
                                                      {"ev_count", 0},
                                                      {"add_lv", 999999}}})},
                       {"heroes", json::array()},
                       {"upgrade", json::array()},
                       {"treasure", json::array()},
                       {"p_equip", json::array()},
                       {"summon_order", json::array()}};
    std::string error;
    const auto snapshot = PvpOpponentSnapshot::Read(profile.dump(), db(), "opp.json", error);
    ASSERT_TRUE(snapshot) << error;
    ASSERT_EQ(snapshot->monsters.size(), 1u);
    EXPECT_EQ(snapshot->monsters[0].level, kLastTableLevel);
    EXPECT_EQ(snapshot->monsters[0].add_lv, 50);
    // The whole list is compared, so the order counts, level before add_lv, and ev_count 0, which
    // is within range, must add no line.
    EXPECT_EQ(snapshot->clamped,
              (std::vector<std::string>{"monsters[0] m_atk: level 999999 read as 60",
                                        "monsters[0] m_atk: add_lv 999999 read as 50"}));
    // A number out of range is corrected and the monster stays in the profile; it is not thrown
    // away with its record.
    EXPECT_TRUE(snapshot->dropped.empty());
    // The profile the battle reads carries the clamped numbers.
    EXPECT_EQ(snapshot->profile.ToDto().monsters[0]["level"], kLastTableLevel);
}

// Each member gets a different negative number, so a repair text that carries the wrong value or
// belongs to another member cannot match by accident.
TEST_F(SaveBoundsTest, NegativeBalancesAndCountsAreRepairedToZero) {
    const json form{{"coin", -5},
                    {"gem", -1},
                    {"ruby", -2},
                    {"dia", -3},
                    {"medal", -4},
                    {"stone", -6},
                    {"s_ticket", -7},
                    {"inven", json::array({json{{"type", "CONSUME"}, {"id", 3}, {"count", -8}}})},
                    {"time_item", json::array({json{{"key", "SPEED_UP_2X"}, {"cur", -9}}})},
                    {"lb", json{{"cur", 1}, {"day", -10}}}};
    // The form is turned straight into a UserData without a store or a manager. The repairs are
    // made on this path, and the object itself keeps the list of them.
    const UserData u(UserData::FormFromJson(form));
    // The values are widened to long long so that balances and counts of different widths fit one
    // table. The inventory row is reached through FindInventoryItem, so the item has to stay in
    // the bag with a count of 0 after its repair.
    const struct {
        const char* repair;
        long long value;
    } cases[] = {
        {"coin was negative (-5)", u.GetCoin()},
        {"gem was negative (-1)", u.GetGem()},
        {"ruby was negative (-2)", u.GetRuby()},
        {"dia was negative (-3)", u.GetDiamond()},
        {"medal was negative (-4)", u.GetMedal()},
        {"stone was negative (-6)", u.GetStone()},
        {"s_ticket was negative (-7)", u.GetSoulTicket()},
        {"inven[0].count was negative (-8)",
         u.FindInventoryItem(ItemKind::CONSUME, 3)->GetCount()},
        {"time_item[0].cur was negative (-9)", u.GetSpeedUpRemaining()},
        {"lb.day was negative (-10)", u.GetLoginBonus().ToDto().day},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repair);
        EXPECT_EQ(c.value, 0);
        EXPECT_TRUE(HasRepair(u.GetRepairs(), c.repair));
    }
}

// A kind this build does not know cannot be used, but its name and count have to survive a load
// and a save. The known kind sits between two unknown ones, so the reader must go on after the
// first unknown name.
TEST_F(SaveBoundsTest, TimeItemsOfUnknownKindsAreKeptByNameAndCount) {
    const json form{{"time_item", json::array({json{{"key", "TURBO_9X"}, {"cur", 2}},
                                               json{{"key", "MONSTER_UPGRADE"}, {"cur", 5}},
                                               json{{"key", "WARP_7X"}, {"cur", 1}}})}};
    const UserData u(UserData::FormFromJson(form));
    ASSERT_NE(u.GetTimeItem(TimeItemKind::MONSTER_UPGRADE), nullptr);
    EXPECT_EQ(u.GetTimeItem(TimeItemKind::MONSTER_UPGRADE)->GetCount(), 5);
    ASSERT_EQ(u.GetUnknownTimeItems().size(), 2u);
    const auto written = json::parse(UserData::FormToText(u.GetDto()))["time_item"];
    // Known kinds are written first and the unknown ones follow in the order they were read, so
    // MONSTER_UPGRADE moves ahead of TURBO_9X. Comparing parsed JSON ignores spacing and member
    // order, but not the order of the array.
    EXPECT_EQ(written, json::parse(R"([{"key":"MONSTER_UPGRADE","cur":5},
                                       {"key":"TURBO_9X","cur":2},
                                       {"key":"WARP_7X","cur":1}])"));
}

// Unknown members are placed at four depths: in a monster, in an inventory item, in the login
// bonus and at the top level. The value of "expires" is far beyond an int, so it has to be carried
// through at its full width.
TEST_F(SaveBoundsTest, ANewerBuildsMembersSurviveInsideNestedRecords) {
    const json form{
        {"monsters", json::array({json{{"uid", 1},
                                       {"id", "m_atk"},
                                       {"level", 3},
                                       {"ev_count", 0},
                                       {"add_lv", 0},
                                       {"skin", "gold"}}})},
        {"inven", json::array({json{{"type", "CONSUME"},
                                    {"id", 3},
                                    {"count", 2},
                                    {"isDis", false},
                                    {"expires", 638400000000000000}}})},
        {"lb", json{{"cur", 2}, {"day", 4}, {"streak", json{{"best", 9}}}}},
        {"future_top", 1}};
    UserData u(UserData::FormFromJson(form));
    // Changed in play, then saved: the members stay with their records.
    u.GetMonsterEntries()[0]->LevelUp();
    // The bag already holds 2 of this item, so the row grows to 3 and no second row appears. That
    // is why "expires" is still found at index 0 next to the new count.
    u.AddInventoryItem(ItemKind::CONSUME, 3, 1);
    auto written = json::parse(UserData::FormToText(u.GetDto()));
    EXPECT_EQ(written["monsters"][0]["skin"], "gold");
    EXPECT_EQ(written["monsters"][0]["level"], 4);
    EXPECT_EQ(written["inven"][0]["expires"], 638400000000000000);
    EXPECT_EQ(written["inven"][0]["count"], 3);
    EXPECT_EQ(written["lb"]["streak"], json({{"best", 9}}));
    EXPECT_EQ(written["future_top"], 1);
    // And again through a second read.
    const auto again = json::parse(UserData::FormToText(UserData(UserData::FormFromJson(written)).GetDto()));
    // What was written reads back and writes out to the same JSON, so further loads and saves
    // neither lose nor add members.
    EXPECT_EQ(again, written);
}

// The value of "big" is 2^64 + 1 and "seed" has 30 digits. Parsed into a 64-bit integer or a
// double they would be written back with other digits, so this passes only if the copy is made
// from the raw text and not from a parsed form.
TEST_F(SaveBoundsTest, AnUnreadableSaveIsKeptAsTheExactTextRead) {
    // Digits past double precision, and a coin that does not read.
    const std::string text =
        R"({"coin":"lots","seed":123456789012345678901234567890,"big":18446744073709551617})";
    StorePlayerData(text);
    UserDataManager manager;
    manager.Init();
    const auto& report = manager.GetLoadReport();
    // The path is optional and is dereferenced on the next line, so the test has to stop here when
    // no copy was made.
    ASSERT_TRUE(report.keptAside);
    // Binary mode keeps the stream from translating line ends, so the comparison is byte for byte.
    std::ifstream in(*report.keptAside, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
}

TEST_F(SaveBoundsTest, TextsThatCannotBeStoredAreRefusedAtTheDoor) {
    UserDataManager manager;
    manager.Init();
    // The length limit lies between 16 and 17 Latin letters. The eight Hangul syllables take 24
    // bytes and still pass, so the limit is not a count of bytes. The refused short names are not
    // valid UTF-8: 0xff never occurs in it, and the last name ends in a three-byte sequence
    // without its third byte.
    const struct {
        std::string nick;
        bool accepted;
    } cases[] = {
        {"Ingrid", true},
        {std::string(16, 'a'), true},
        {"\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c\xea\xb8\x80\xed\x95\x9c"
         "\xea\xb8\x80",
         true},  // 8 Hangul syllables
        {std::string(17, 'a'), false},
        {"bad\xff", false},
        {"\xc0\xaf", false},  // an overlong slash
        {"half\xe2\x82", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        // The cases share one manager, so a refused name must leave the one set by the last
        // accepted case. It is kept as a copy taken before the call.
        const std::string before = manager.GetNick();
        EXPECT_EQ(manager.SetNick(c.nick), c.accepted);
        EXPECT_EQ(manager.GetNick(), c.accepted ? c.nick : before);
        // Whatever was refused, the next save still writes.
        EXPECT_TRUE(manager.Save());
    }
    // The purchase, the user code and the account refuse bad bytes as well. One bad argument out
    // of two is enough, and a refused purchase leaves no record behind.
    EXPECT_FALSE(manager.AddPurchaseRecord("pack\xff", "GPA.1"));
    EXPECT_TRUE(manager.GetUserData().GetPurchaseRecords().empty());
    EXPECT_FALSE(manager.SetUserCode("\xfe"));
    EXPECT_FALSE(manager.GetUserData().SetAccount("G:1", "\xc3"));
    // A coin added after a refused text is saved.
    ASSERT_TRUE(manager.AddCoin(7));
    UserDataManager reloaded;
    reloaded.Init();
    EXPECT_EQ(reloaded.GetCoin(), manager.GetCoin());
}

// The copy nests 300 arrays inside its object and is refused; the later one nests 250 and is
// applied. The limit lies between them and has to be checked before the current data is replaced,
// since otherwise the player would hold data that no later save could write.
TEST_F(SaveBoundsTest, ACopyDeeperThanTheStoreAllowsReplacesNothing) {
    UserDataManager manager;
    manager.Init();
    ASSERT_TRUE(manager.AddCoin(123));
    const std::int64_t coin = manager.GetCoin();
    // Deep inside an unknown member: the form reads, but could never be stored.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string copy = R"({"coin":5,"future":)" + deep + "}";
    // The text and the already parsed form come in by different calls and both have to check the
    // depth. json::parse itself accepts this nesting, so the second refusal comes from the
    // manager.
    EXPECT_EQ(manager.ApplyServerData(copy, false), UserDataManager::ApplyResult::Unreadable);
    EXPECT_EQ(manager.ApplyServerDataForm(json::parse(copy), false),
              UserDataManager::ApplyResult::Unreadable);
    EXPECT_EQ(manager.GetCoin(), coin);
    // After the refusals the player's own data still takes changes and can be written.
    EXPECT_TRUE(manager.AddCoin(1));
    EXPECT_TRUE(manager.Save());
    // Just within the limit still applies and saves.
    const std::string fits = R"({"coin":5,"future":)" + std::string(250, '[') +
                             std::string(250, ']') + "}";
    EXPECT_EQ(manager.ApplyServerData(fits, false), UserDataManager::ApplyResult::Applied);
    // An applied copy replaces the balance and does not add to it, so the coins earned above are
    // gone and exactly 5 remain.
    EXPECT_EQ(manager.GetCoin(), 5);
    EXPECT_TRUE(manager.Save());
}

TEST_F(SaveBoundsTest, SaveAnswersFalseOnAFailedWriteAndNeverThrows) {
    UserDataManager manager;
    manager.Init();
    // This is a reference to shared state of SaveDictionary, not a setting of this manager. Until
    // it is reset, the chosen step fails for each save that follows.
    auto& faults = SaveDictionary::WriteFaults();
    // The steps are listed in the order of a write: a temporary file is created, filled and
    // synced, and then renamed into place. A failure at any of them has to come back as false.
    for (auto step : {eng::storage::WriteStep::CreateTemp, eng::storage::WriteStep::WriteTemp,
                      eng::storage::WriteStep::SyncTemp, eng::storage::WriteStep::Rename}) {
        SCOPED_TRACE(eng::storage::ToString(step));
        faults.failAt = step;
        // It starts as true so that a Save which throws, and therefore assigns nothing, also fails
        // the check after it.
        bool saved = true;
        EXPECT_NO_THROW(saved = manager.Save());
        EXPECT_FALSE(saved);
        // The change stays in the model; the operation answers for the change, not the write.
        EXPECT_TRUE(manager.AddGem(1));
    }
    // The fault has to be cleared before the next Save, which then writes the changes that the
    // failed ones left in memory.
    faults.failAt.reset();
    EXPECT_TRUE(manager.Save());
    UserDataManager reloaded;
    reloaded.Init();
    // One gem was added in each of the four failing rounds. A reload that finds 4 shows that none
    // was lost and that the first good save wrote them together.
    EXPECT_EQ(reloaded.GetGem(), 4);
}

TEST_F(SaveBoundsTest, EachRoadMakesTheDurableWritesItSays) {
    // The first run: two monsters, teams and the start coin, written once at its end.
    UserDataManager manager;
    manager.Init();
    ASSERT_TRUE(manager.GetLoadReport().firstRun);
    EXPECT_EQ(manager.GetUserData().GetMonsterEntries().size(), 2u);
    EXPECT_EQ(Writes(), 1u);

    // A list of rewards: one write for the whole list.
    std::vector<RewardItem> rewards;
    // Odd indexes give gems and even ones coins: 1, 3 and 5 make three grants of 5 gems, hence the
    // 15 below. Mixing the kinds shows that the single write covers the whole list and is not made
    // per kind.
    for (int i = 0; i < 7; ++i) rewards.emplace_back(i % 2 ? ItemKind::GEM : ItemKind::COIN, 0, 5);
    const auto before = Writes();
    GrantRewardsTo(manager, rewards);
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(manager.GetGem(), 15);

    // A purchase record is saved at once.
    const auto beforePurchase = Writes();
    EXPECT_TRUE(manager.AddPurchaseRecord("pack_1", "GPA.77"));
    EXPECT_EQ(Writes(), beforePurchase + 1);
    // No Save is called in between, so a second manager finds the record only if AddPurchaseRecord
    // itself wrote it.
    UserDataManager reloaded;
    reloaded.Init();
    ASSERT_EQ(reloaded.GetUserData().GetPurchaseRecords().size(), 1u);
    EXPECT_EQ(reloaded.GetUserData().GetPurchaseRecords()[0].GetKey(), "pack_1");
}

TEST_F(SaveBoundsTest, BalancesAndCountersStayInRange) {
    UserDataManager manager;
    manager.Init();
    const std::int64_t start = manager.GetCoin();
    // Spending more than the balance leaves 0, never a debt.
    ASSERT_TRUE(manager.SpendCoin(start + 25));
    EXPECT_EQ(manager.GetCoin(), 0);
    // The same rule holds in the model without a manager: 11 taken from 10 leaves 0 and still
    // answers true. A true result therefore does not show that the balance covered the price;
    // TrySpend is the call that refuses.
    UserData u;
    u.SetCoin(10);
    EXPECT_TRUE(u.SpendCoin(11));
    EXPECT_EQ(u.GetCoin(), 0);
    // A boost near the int range saturates.
    ASSERT_TRUE(manager.AddTimeItem(TimeItemKind::SPEED_UP_2X, kIntMax - 1));
    // The sum would be 4 past the int maximum. The call still answers true, and the part above the
    // maximum is dropped.
    ASSERT_TRUE(manager.AddTimeItem(TimeItemKind::SPEED_UP_2X, 5));
    EXPECT_EQ(manager.GetUserData().GetSpeedUpRemaining(), kIntMax);
}

}  // namespace
}  // namespace Brevik
