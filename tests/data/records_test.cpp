/*
 * Checks how small data records turn into transfer objects and JSON and back, and which
 * corrections are made on the way in. A typical test builds a record, sends its transfer object
 * through RoundTrip, which compares the written JSON with a literal and parses the text again, and
 * then builds a second record from the result to query its getters. Tests that depend on
 * surroundings set them up first: a log sink to count warnings, a Runtime on a manual clock for
 * time stamps, or a fixture for the player snapshots.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "data/black_list_entry.h"
#include "player/player_fixture.h"
#include "data/chat_message.h"
#include "data/game_context.h"
#include "data/keyed_order_record.h"
#include "data/pvp_history_entry.h"
#include "data/ranking_entry.h"
#include "data/tile_record.h"
#include "foundation/util/game_clock.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// The transfer object's JSON, and the one read back from it.
template <class DTO>
DTO RoundTrip(const DTO& dto, const json& expectedJson) {
    // The whole object is compared, so a member too many fails as surely as one missing. Parsing
    // starts from the dumped text, not from the json value, so number formatting and escaping are
    // exercised as well. A mismatch is not fatal: the parsed object is still returned and the
    // caller's checks run.
    const json written = eng::codec::ToJson(dto);
    EXPECT_EQ(written, expectedJson) << written.dump();
    return eng::codec::ParseJson<DTO>(written.dump());
}

TEST(TileRecord, TransferObjectRules) {
    struct Case {
        TileRecord::DTO dto;
        int hp, maxHp;
        bool hpSet;
    };
    // The last three numbers of each transfer object are hp, maximum and set flag. In the first
    // row hp 120 exceeds the maximum 100, so the record reports 120 for both; in the second, 80 of
    // 100 stays as it is, and a flag of 2 reads as not set.
    const Case cases[] = {
        {{1, 2, 120, 100, 1}, 120, 120, true},  // max below hp is raised
        {{1, 2, 80, 100, 2}, 80, 100, false},   // only 1 means set
        {{0, 0, 0, 0, 0}, 0, 0, false},
        {{3, 4, 50, 90, 1}, 50, 90, true},
    };
    for (const auto& c : cases) {
        const TileRecord record(c.dto);
        EXPECT_EQ(record.GetHp(), c.hp);
        EXPECT_EQ(record.GetMaxHp(), c.maxHp);
        EXPECT_EQ(record.IsHpSet(), c.hpSet);
        EXPECT_EQ(record.GetRow(), c.dto.r);
        EXPECT_EQ(record.GetColumn(), c.dto.c);
    }
}

TEST(TileRecord, RoundTripAndSetters) {
    TileRecord record(TileRecord::DTO{});
    // Column comes before row here, so the JSON below must hold r 2 and c 4; swapped arguments
    // would show there.
    record.SetPosition(/*column*/ 4, /*row*/ 2);
    record.SetHp(70, 150);
    const json expected{{"r", 2}, {"c", 4}, {"h", 70}, {"mh", 150}, {"set", 1}};
    const TileRecord back(RoundTrip(record.ToDto(), expected));
    EXPECT_EQ(back.ToDto(), record.ToDto());
    record.ClearHpSet();
    EXPECT_EQ(record.ToDto().set, 0);
    // Setting hp raises the flag again after ClearHpSet, and the form with one argument leaves the
    // earlier maximum of 150 alone.
    record.SetHp(10);
    EXPECT_TRUE(record.IsHpSet());
    EXPECT_EQ(record.GetMaxHp(), 150);
}

// The uid is passed beside the transfer object and must be supplied again when reading back. The
// exact JSON comparison proves that it is not written. The time is too large for a double to hold
// exactly: a detour through one would turn the trailing 123 into 128.
TEST(RankingEntry, RoundTripKeepsTheUidOutOfTheTransferObject) {
    const RankingEntry entry("uid-7", RankingEntry::DTO{9100, "Aya", 638'400'000'000'000'123});
    EXPECT_EQ(entry.GetUid(), "uid-7");
    const auto dto = RoundTrip(
        entry.ToDto(), json{{"score", 9100}, {"name", "Aya"}, {"ts", 638'400'000'000'000'123}});
    const RankingEntry back("uid-7", dto);
    EXPECT_EQ(back.GetScore(), 9100);
    EXPECT_EQ(back.GetName(), "Aya");
    EXPECT_EQ(back.GetTime(), 638'400'000'000'000'123);
    EXPECT_EQ(RankingEntry().GetUid(), "");
}

// The time is compared as a whole DateTime, so rounding to microseconds or milliseconds anywhere
// on the way would lose the last digits of the tick count and fail.
TEST(KeyedOrderRecord, RoundTripKeepsTheTimeToTheTick) {
    const Util::DateTime when = Util::FromTicks(638'512'345'678'901'234);
    const KeyedOrderRecord record("gem_pack_1", when, "GPA.1234-5678");
    const auto dto = RoundTrip(
        record.ToDto(),
        json{{"key", "gem_pack_1"}, {"order", "GPA.1234-5678"}, {"ts", 638'512'345'678'901'234}});
    const KeyedOrderRecord back(dto);
    EXPECT_EQ(back.GetKey(), "gem_pack_1");
    EXPECT_EQ(back.GetOrder(), "GPA.1234-5678");
    EXPECT_EQ(back.GetTime(), when);
}

TEST(KeyedOrderRecord, TicksThatAreNoDateTimeAreReported) {
    // The sink has to exist before the record is built, or a warning raised while reading the
    // ticks would go uncounted. A bad time costs only the time: it becomes the minimum DateTime,
    // the key is still read, and exactly one warning is logged.
    eng::log::TestSink sink;
    const KeyedOrderRecord back(KeyedOrderRecord::DTO{"k", "o", -5});
    EXPECT_EQ(back.GetTime(), Util::MinDateTime());
    EXPECT_EQ(back.GetKey(), "k");
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 1u);
}

TEST(BlackListEntry, EndTimeOnlyWhenItParses) {
    struct Case {
        const char* endTime;
        bool has;
        std::int64_t ticks;
    };
    // The expected instant is 10:00 UTC on 1 May 2024, since sys_days counts in UTC. Both valid
    // texts must reach it: the one without a zone is read as UTC, and 19:00 at +09:00 is 19 - 9 =
    // 10:00.
    const std::int64_t may1 = Util::ToTicks(Util::FromSystem(
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::May / 1} + 10h));
    const Case cases[] = {
        {"", false, 0},
        {"soon", false, 0},
        {"2024-13-01", false, 0},
        {"2024-05-01 10:00:00", true, may1},
        {"2024-05-01T19:00:00+09:00", true, may1},
    };
    for (const auto& c : cases) {
        const BlackListEntry entry(BlackListEntry::DTO{"u1", "kr", "jp", "eng", c.endTime});
        EXPECT_EQ(entry.HasEndTime(), c.has) << "'" << c.endTime << "'";
        // The end time is read only when there is one; for the refused texts, such as the one with
        // month 13, HasEndTime is the whole answer.
        if (c.has) {
            EXPECT_EQ(Util::ToTicks(entry.GetEndTime()), c.ticks) << c.endTime;
        }
    }
}

TEST(BlackListEntry, ReasonInThePlayersLanguageFixedUp) {
    // The texts arrive with doubled slashes and with a backslash followed by the letter n. Reading
    // a reason turns "//" into "/" and the two-character sequence into a real line break, so the
    // English text becomes e/n, a line break, then g.
    const BlackListEntry entry(BlackListEntry::DTO{"u1", "k//r", "j\\np", "e//n\\ng", ""});
    EXPECT_EQ(entry.GetReason(GameDefine::Language::Kor), "k/r");
    EXPECT_EQ(entry.GetReason(GameDefine::Language::Jpn), "j\np");
    EXPECT_EQ(entry.GetReason(GameDefine::Language::Eng), "e/n\ng");
    EXPECT_EQ(entry.GetReason(GameDefine::Language::De), "e/n\ng") << "others read English";
    EXPECT_EQ(entry.GetText(), "e/n\ng") << "no game running: English";
    EXPECT_EQ(entry.GetUid(), "u1");
}

TEST(BlackListEntry, RoundTrip) {
    const BlackListEntry entry(
        BlackListEntry::DTO{"u9", "kr", "jp", "eng", "2024-05-01T10:00:00Z"});
    // The end time is written from the parsed instant, not echoed: the input has no fraction, the
    // output has seven decimal places. Compare times, not texts, when checking such an entry.
    const auto dto = RoundTrip(entry.ToDto(), json{{"uid", "u9"},
                                                   {"kr", "kr"},
                                                   {"jp", "jp"},
                                                   {"eng", "eng"},
                                                   {"endTime", "2024-05-01T10:00:00.0000000Z"}});
    const BlackListEntry back(dto);
    EXPECT_TRUE(back.HasEndTime());
    EXPECT_EQ(back.GetEndTime(), entry.GetEndTime());
    // Missing members read as empty texts.
    const BlackListEntry bare(eng::codec::ParseJson<BlackListEntry::DTO>(R"({"uid":"x"})"));
    EXPECT_FALSE(bare.HasEndTime());
    EXPECT_EQ(bare.GetReason(GameDefine::Language::Kor), "");
}

TEST(ChatMessage, ReadBackKeepsEverythingButTheTime) {
    const ChatMessage sent("hello", "uid-3", "Aya", 17, 638'500'000'000'000'000);
    const auto dto = RoundTrip(sent.ToDto(), json{{"uid", "uid-3"},
                                                  {"msg", "hello"},
                                                  {"nick", "Aya"},
                                                  {"t_id", 17},
                                                  {"ts", 638'500'000'000'000'000}});
    // The time goes out in the JSON but is not taken over on reading, so the record reports 0
    // ticks. The key is no member of the JSON either and has to be set separately.
    ChatMessage read(dto);
    EXPECT_EQ(read.GetUid(), "uid-3");
    EXPECT_EQ(read.GetText(), "hello");
    EXPECT_EQ(read.GetNick(), "Aya");
    EXPECT_EQ(read.GetIconMonsterIndex(), 17);
    EXPECT_EQ(read.GetTicks(), 0);
    read.SetKey("-Nx12");
    EXPECT_EQ(read.GetKey(), "-Nx12");
    // Writing a message that was read back therefore gives ts 0, not the time it was sent.
    EXPECT_EQ(read.ToDto().ts, 0);
}

TEST(ChatMessage, LinesToSendAreStampedWithTheGameClock) {
    // Two random numbers in the folder name keep runs on the same machine from sharing a save
    // folder.
    std::random_device rd;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("brevik-chat-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    {
        // The manual clock moves only through Advance, so the stamps below can be compared exactly
        // with a time taken beforehand. The inner scope ends the Runtime before its data folder is
        // deleted.
        auto clock = std::make_shared<eng::ManualClock>();
        eng::RuntimeOptions options;
        options.clock = clock;
        options.persistentDataPath = folder;
        eng::Runtime runtime(options);
        // The user data is set up and given a nick before any line is built, because a player's
        // line takes its nick from there.
        GameContext::UserDataManager().Init();
        GameContext::UserDataManager().GetUserData().SetNick("Aya");
        const auto now = Util::ToTicks(Util::FromSystem(clock->UtcNow()));

        // The second argument marks an operator's line: the device uid passed in gives way to "gm"
        // and the nick stays empty, although the player has one.
        const ChatMessage line("maintenance at 10:00", true, "uid-device");
        EXPECT_EQ(line.GetUid(), "gm");
        EXPECT_TRUE(line.IsOperator());
        EXPECT_EQ(line.GetNick(), "");
        EXPECT_EQ(line.GetTicks(), now);

        clock->Advance(2.5);
        const ChatMessage mine("hello", false, "uid-device");
        EXPECT_EQ(mine.GetUid(), "uid-device");
        EXPECT_FALSE(mine.IsOperator());
        EXPECT_EQ(mine.GetNick(), "Aya");
        // A tick is 100 nanoseconds, so the 2.5 seconds advanced above add 25,000,000 ticks.
        EXPECT_EQ(mine.GetTicks(), now + 25'000'000);
        EXPECT_EQ(mine.GetIconMonsterIndex(), 0) << "the save model holds no monsters yet";
    }
    // With the error code overload a folder that cannot be removed does not throw and so does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Builds a rival's profile with values chosen to expose losses. The level and rate do not match
// the monster list, so a test can tell computed values from copied ones. Lists not filled here are
// expected as empty arrays when written.
PvpProfile::DTO Snapshot() {
    PvpProfile::DTO dto;
    dto.nick = "Rival";
    dto.uid = "uid-rival";
    dto.total_level = 42;
    dto.battle_rate = 1300;
    // The monster's uid is 2^53 + 1, the first positive integer a double cannot represent; a
    // conversion to double would change it to an even neighbour.
    dto.monsters =
        json::parse(R"([{"uid":9007199254740993,"id":"m001","level":12,"ev_count":1,"add_lv":0}])");
    dto.summon_order = json::array({3, 1, 2});
    dto.win = 7;
    dto.lose = 2;
    // Five billion does not fit in 32 bits, so a narrowed pt would show.
    dto.pt = 5'000'000'000;
    return dto;
}

// Snapshots read their lists over the game's master data.
class PvpHistoryEntryTest : public testing::PlayerDataTest {};

TEST_F(PvpHistoryEntryTest, UidNickAndPtComeFromTheProfile) {
    // The uid passed as first argument is different on purpose: the profile's own uid must win.
    const PvpHistoryEntry entry("some other uid", PvpProfile(Snapshot()), 0, 0, 0);
    EXPECT_EQ(entry.GetUid(), "uid-rival");
    EXPECT_EQ(entry.GetNick(), "Rival");
    EXPECT_EQ(entry.GetPt(), 5'000'000'000);
    EXPECT_EQ(entry.GetResult(), 0);
    EXPECT_EQ(entry.GetDiff(), GameDefine::PvpDifficulty::EASY);
}

TEST_F(PvpHistoryEntryTest, RoundTripKeepsTheWholeSnapshot) {
    PvpHistoryEntry entry("", PvpProfile(Snapshot()), 0, 0, 0);
    // Sets score 1450, result 1 and the difficulty, which is written as the number 2 further down.
    entry.SetResult(1450, 1, GameDefine::PvpDifficulty::HARD);
    const Util::DateTime when = Util::FromTicks(638'500'000'123'456'789);
    entry.SetTime(when);

    const json written = eng::codec::ToJson(entry.ToDto());
    // total_level and battle_rate are computed from the lists when written (one monster of
    // level 12 after one evolution: 50 + 11), not the values read.
    EXPECT_EQ(written["data"]["total_level"], 61);
    // Only the fact that the rate was recomputed is checked, not its value, so tuning the formula
    // does not break this test.
    EXPECT_NE(written["data"]["battle_rate"], 1300);
    // The two computed members are taken out of a copy so that everything else can be compared
    // exactly with a literal; the full JSON is kept for the read-back below.
    json writtenData = written["data"];
    writtenData.erase("total_level");
    writtenData.erase("battle_rate");
    json expectedData{{"nick", "Rival"},
                      {"uid", "uid-rival"},
                      {"heroes", json::array()},
                      {"upgrade", json::array()},
                      {"treasure", json::array()},
                      {"p_equip", json::array()},
                      {"summon_order", {3, 1, 2}},
                      {"win", 7},
                      {"lose", 2},
                      {"ver", 0},
                      {"pt", 5'000'000'000}};
    expectedData["monsters"] = Snapshot().monsters;
    json rest = written;
    rest["data"] = writtenData;
    // The uid and pt appear twice, once inside the snapshot and once beside it, and both places
    // must agree.
    EXPECT_EQ(rest, (json{{"data", expectedData},
                             {"uid", "uid-rival"},
                             {"result", 1},
                             {"ts", 638'500'000'123'456'789},
                             {"score", 1450},
                             {"diff", 2},
                             {"pt", 5'000'000'000}}))
        << written.dump();

    // The parse uses the complete text, computed members included. Writing the result again must
    // give an equal transfer object, so these values have to be stable over a second pass.
    const PvpHistoryEntry back(eng::codec::ParseJson<PvpHistoryEntry::DTO>(written.dump()));
    EXPECT_EQ(back.ToDto(), entry.ToDto());
    EXPECT_EQ(back.GetTime(), when);
    EXPECT_EQ(back.GetDiff(), GameDefine::PvpDifficulty::HARD);
    EXPECT_EQ(back.GetProfile().ToDto().monsters[0]["uid"].get<std::int64_t>(), 9007199254740993)
        << "64-bit ids inside the snapshot stay exact";
}

TEST_F(PvpHistoryEntryTest, ReadBackTakesTheUidFromTheSnapshot) {
    PvpHistoryEntry::DTO dto;
    dto.data = Snapshot();
    dto.uid = "stale";
    // No difficulty has the number 99; it reads as EASY and accounts for the single warning
    // expected below.
    dto.diff = 99;
    eng::log::TestSink sink;
    const PvpHistoryEntry entry(dto);
    EXPECT_EQ(entry.GetUid(), "uid-rival");
    EXPECT_EQ(entry.GetNick(), "Rival");
    EXPECT_EQ(entry.GetDiff(), GameDefine::PvpDifficulty::EASY) << "unknown difficulty";
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 1u);
    // The stale uid is not just hidden by the getter: writing the entry puts the snapshot's uid in
    // its place.
    EXPECT_EQ(entry.ToDto().uid, "uid-rival");
}

}  // namespace
}  // namespace Brevik
