// The dungeon state kept on the device ("dg"): the weekly ranking, the day's opponents, the
// board of the last opponent lost to, and the current match.
#include "pvp/dungeon_ranking_manager.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/harness/battle_driver_port.h"
#include "battle/harness/battle_harness.h"
#include "data/game_context.h"
#include "data/master_database_fixture.h"
#include "platform/log/log.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik::testing {
namespace {

using nlohmann::json;

// Dereferenced during static initialization, so the literal must parse. Targets() stamps its lists
// with this instant, and the restart test expects the match record to report the same one.
const Util::DateTime kJan2025 = *Util::TryParseDateTime("2025-01-01T10:00:00Z");

// Arguments go row first, as in the stored "r" and "c", while SetPosition takes the column first.
// Tile(2, 3, 5, 60) is therefore row 2, column 3, with 5 of 60 hit points; swapping r and c here
// would mirror every expected board.
TileRecord Tile(int r, int c, int hp, int max) {
    TileRecord t;
    t.SetPosition(c, r);
    t.SetHp(hp, max);
    return t;
}

// Boards are compared through their DTOs, so an expected tile and one read back from the store
// match on the fields that are saved.
std::vector<TileRecord::DTO> Dtos(const std::vector<TileRecord>& tiles) {
    std::vector<TileRecord::DTO> out;
    for (const auto& t : tiles) out.push_back(t.ToDto());
    return out;
}

// Opens the store afresh on each call, so the result is what was last saved and not what a living
// manager holds in memory.
std::optional<std::string> StoredRaw(const char* key) {
    SaveDictionary store(DungeonRankingManager::kStoreName);
    store.Load();
    return store.GetRaw(key);
}

// Loads before setting the key, because Save writes the dictionary as a whole and the other keys
// must survive the change.
void StoreRaw(const char* key, const std::string& text) {
    SaveDictionary store(DungeonRankingManager::kStoreName);
    store.Load();
    store.SetRaw(key, text);
    store.Save();
}

// Each uid goes both into the entry and into its profile data, and the nick is derived from it, so
// "t-1" becomes "nick-t-1". Rates are not checked here, which lets tests build entries that must
// be refused, such as rates of 0 or -4.
PvpTargetList::DTO Targets(std::vector<std::pair<std::string, int>> rates) {
    PvpTargetList::DTO dto;
    dto.ts = Util::ToTicks(kJan2025);
    for (const auto& [uid, rate] : rates) {
        PvpHistoryEntry::DTO entry;
        entry.data.uid = uid;
        entry.data.nick = "nick-" + uid;
        entry.data.battle_rate = rate;
        entry.uid = uid;
        dto.list.push_back(entry);
    }
    return dto;
}

// Rows land in a map keyed by uid, so they are handed over in uid order however they were listed,
// and a repeated uid keeps its last row. With no rows the result is an empty map, not null; the
// test that needs a null answer passes nullptr itself.
DungeonRankingManager::RankingMap Answer(std::vector<std::tuple<std::string, int, std::string>> rows) {
    auto map = std::make_shared<std::map<std::string, RankingEntry::DTO>>();
    for (const auto& [uid, score, name] : rows) (*map)[uid] = RankingEntry::DTO{score, name, 0};
    return map;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the values.
std::vector<int> Scores(const DungeonRankScoreList& list) {
    std::vector<int> out;
    for (const auto& r : list.list) out.push_back(r.dto.score);
    return out;
}

std::vector<std::string> Uids(const DungeonRankScoreList& list) {
    std::vector<std::string> out;
    for (const auto& r : list.list) out.push_back(r.uid);
    return out;
}

// The lines the dungeon state logs.
class LogLines : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Raw message texts in the order they were logged. They pile up until a test clears them, so
    // clear before the step whose log output is being counted.
    std::vector<std::string> lines;

  protected:
    // The payload is the message before any pattern adds a time or level. It is only a view into
    // the caller's buffer, so it has to be copied before this returns.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

class DungeonStateTest : public ::testing::Test {
  protected:
    // The sink is appended to the named logger itself, so lines from any manager that logs there
    // are caught, including several alive at once.
    DungeonStateTest() : log(std::make_shared<LogLines>()) {
        eng::log::Get("DungeonRanking")->sinks().push_back(log);
    }
    // Removes whichever sink is last, which is the one added by the constructor only as long as a
    // test appends no other and leaves it there.
    ~DungeonStateTest() override { eng::log::Get("DungeonRanking")->sinks().pop_back(); }

    // A manager as the next start makes it.
    std::unique_ptr<DungeonRankingManager> Restart() {
        // Init is what reads the store. Tests also call this while an earlier manager is still
        // alive, so it sees just what that manager has already saved.
        auto m = std::make_unique<DungeonRankingManager>();
        m->Init();
        return m;
    }
    // A manager whose ranking reads answer at once with `answer`.
    std::unique_ptr<DungeonRankingManager> Answering(DungeonRankingManager::RankingMap answer) {
        auto m = Restart();
        // The callback runs inside the read, so LoadRankScores has its answer before it returns
        // and tests can check the list on the next line. The year and week asked for are ignored:
        // any request gets the same rows.
        m->SetRankingRead([answer](int, int, std::function<void(DungeonRankingManager::RankingMap)> done) {
            done(answer);
        });
        return m;
    }

    // Declared before log, so it is constructed first and outlives both the destructor body and
    // the sink.
    DataRun run;
    std::shared_ptr<LogLines> log;
};

TEST_F(DungeonStateTest, AFirstStartHoldsNothing) {
    const auto m = Restart();
    EXPECT_EQ(m->GetTargets(), nullptr);
    EXPECT_EQ(m->GetRankScoreList(), nullptr);
    EXPECT_FALSE(m->GetContinueState().has_value());
    EXPECT_TRUE(m->GetTileSet("op-1").empty());
    // An empty opponent key must not match the empty state of a store without a board.
    EXPECT_TRUE(m->GetTileSet("").empty());
    // Year 0 and week 0 are included so that having no list is not mistaken for a list whose year
    // and week are zero.
    for (const auto& [year, week] : {std::pair{0, 0}, {2025, 5}, {2024, 53}})
        EXPECT_FALSE(m->IsRankScoreListOf(year, week));
    EXPECT_EQ(m->GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(m->GetCurrentMap(), nullptr);
    // A key that is simply absent is normal on a first start and logs nothing, unlike a key whose
    // text cannot be read.
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(DungeonStateTest, TheStoreHoldsOneOpponentsBoardAtMost) {
    {
        // The block destroys this manager before the next one starts, so the board read below can
        // come only from the store.
        auto m = Restart();
        ASSERT_TRUE(m->SaveTileSet("op-7", {Tile(0, 1, 40, 90), Tile(2, 3, 5, 5)}));
        // Another opponent's board is none, and asking changes nothing.
        EXPECT_TRUE(m->GetTileSet("someone-else").empty());
        EXPECT_EQ(Dtos(m->GetTileSet("op-7")), Dtos({Tile(0, 1, 40, 90), Tile(2, 3, 5, 5)}));
    }
    auto read = Restart();
    EXPECT_EQ(Dtos(read->GetTileSet("op-7")), Dtos({Tile(0, 1, 40, 90), Tile(2, 3, 5, 5)}));
    // Saving op-8 replaces op-7's board outright, both in this manager and for the next start,
    // since there is a single board slot and not one per opponent.
    ASSERT_TRUE(read->SaveTileSet("op-8", {Tile(1, 1, 3, 9)}));
    EXPECT_TRUE(read->GetTileSet("op-7").empty());
    const auto again = Restart();
    EXPECT_TRUE(again->GetTileSet("op-7").empty());
    EXPECT_EQ(Dtos(again->GetTileSet("op-8")), Dtos({Tile(1, 1, 3, 9)}));
}

TEST_F(DungeonStateTest, ABoardStoredInEitherFormReadsAndIsWrittenBackInTheNewOne) {
    // The same two tiles, first under "key" and "list", the form written today, then under "uid"
    // and "tiles", the older form that must still read. The second tile has 0 hit points and must
    // come back like any other.
    const char* forms[] = {
        R"({"key":"op-3","list":[{"r":1,"c":2,"h":30,"mh":80,"set":1},{"r":0,"c":4,"h":0,"mh":50,"set":1}]})",
        R"({"uid":"op-3","tiles":[{"r":1,"c":2,"h":30,"mh":80,"set":1},{"r":0,"c":4,"h":0,"mh":50,"set":1}]})",
    };
    for (const char* stored : forms) {
        SCOPED_TRACE(stored);
        StoreRaw("dungeon_continue", stored);
        auto m = Restart();
        const auto tiles = Dtos(m->GetTileSet("op-3"));
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[0], (TileRecord::DTO{1, 2, 30, 80, 1}));
        EXPECT_EQ(tiles[1], (TileRecord::DTO{0, 4, 0, 50, 1}));
        ASSERT_TRUE(m->GetContinueState().has_value());
        EXPECT_EQ(m->GetContinueState()->key, "op-3");
        // Saving the board just read, with nothing changed, is enough to convert it: the text is
        // then written with the new names and the old ones are gone.
        ASSERT_TRUE(m->SaveTileSet("op-3", m->GetTileSet("op-3")));
        const json written = json::parse(*StoredRaw("dungeon_continue"));
        EXPECT_EQ(written.at("key"), "op-3");
        EXPECT_EQ(written.at("list").size(), 2u);
        EXPECT_FALSE(written.contains("uid"));
        EXPECT_FALSE(written.contains("tiles"));
    }
    EXPECT_TRUE(log->lines.empty());
}

// Each case: one key's text that must not read, beside good other keys.
TEST_F(DungeonStateTest, AKeyThatDoesNotReadIsAbsentLoggedOnceAndKeptUntilWritten) {
    const std::string good_score =
        R"({"week":5,"year":2025,"list":[{"uid":"p-1","dto":{"score":9,"name":"Ann","ts":0}}]})";
    const std::string good_targets = json(eng::codec::ToJson(Targets({{"t-1", 500}}))).dump();
    const std::string good_board = R"({"key":"op-1","list":[{"r":0,"c":0,"h":1,"mh":2,"set":1}]})";
    struct Case {
        const char* key;
        std::string text;
    };
    // The bad texts cover a wrong type, week 77, a slash in a uid, a negative score, a control
    // character in a name, a wrong outer shape, and one bad entry beside a good one. That last
    // case makes the whole stored list absent, whereas SetTargets drops just the failing entries.
    // SECRET marks stored content that must not reach the log.
    const Case cases[] = {
        {"score", R"({"week":"five","year":2025,"list":[]})"},
        {"score", R"({"week":77,"year":2025,"list":[]})"},
        {"score", R"({"week":5,"year":2025,"list":[{"uid":"p/1","dto":{"score":9,"name":"SECRET","ts":0}}]})"},
        {"score", R"({"week":5,"year":2025,"list":[{"uid":"p-1","dto":{"score":-3,"name":"SECRET","ts":0}}]})"},
        {"score", R"({"week":5,"year":2025,"list":[{"uid":"p-1","dto":{"score":3,"name":"SECRET\u0007","ts":0}}]})"},
        {"score", R"([5,2025])"},
        {"dungeon_targets", R"({"list":7,"ts":0})"},
        {"dungeon_targets",
         json(eng::codec::ToJson(Targets({{"t-1", 500}, {"SECRET", -4}}))).dump()},
        {"dungeon_continue", R"({"key":"op-1","list":[{"r":"SECRET"}]})"},
        {"dungeon_continue", R"({"key":"op-1","list":[{"r":0,"c":0,"h":-5,"mh":2}]})"},
        {"dungeon_continue", R"({"uid":5})"},
        {"dungeon_continue", R"("SECRET")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            // The three good texts go in first and the bad one last, so it overwrites its own key
            // and leaves the other two readable.
            SaveDictionary store(DungeonRankingManager::kStoreName);
            store.SetRaw("score", good_score);
            store.SetRaw("dungeon_targets", good_targets);
            store.SetRaw("dungeon_continue", good_board);
            store.SetRaw(c.key, c.text);
            store.Save();
        }
        log->lines.clear();
        auto m = Restart();
        const std::string key = c.key;
        // Keys are read independently: the bad one comes back absent while the other two still
        // load.
        EXPECT_EQ(m->GetRankScoreList() != nullptr, key != "score");
        EXPECT_EQ(m->GetTargets() != nullptr, key != "dungeon_targets");
        EXPECT_EQ(m->GetContinueState().has_value(), key != "dungeon_continue");
        // Exactly one line is expected, naming the key in single quotes and quoting nothing of its
        // content.
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find("'" + key + "'"), std::string::npos) << log->lines[0];
        EXPECT_EQ(log->lines[0].find("SECRET"), std::string::npos) << log->lines[0];

        // Writing another key keeps the text; writing its own key replaces it.
        if (key == "dungeon_continue")
            m->SetTargets(PvpTargetList(Targets({{"t-2", 600}})));
        else
            m->SaveTileSet("op-2", {Tile(0, 0, 1, 1)});
        EXPECT_EQ(StoredRaw(c.key), c.text);
        // The list takes the week first and then the year, the reverse of LoadRankScores and
        // IsRankScoreListOf, so this is week 6 of 2025.
        if (key == "score") m->SetRankScoreList(DungeonRankScoreList{6, 2025, {}});
        if (key == "dungeon_targets") m->SetTargets(PvpTargetList(Targets({{"t-3", 700}})));
        if (key == "dungeon_continue") m->SaveTileSet("op-3", {Tile(0, 0, 1, 1)});
        EXPECT_NE(StoredRaw(c.key), c.text);
        log->lines.clear();
        // After the replacement a fresh start reads all three keys without a complaint.
        Restart();
        EXPECT_TRUE(log->lines.empty());
    }
}

TEST_F(DungeonStateTest, RankingAnswersAreSortedHighestFirstAndStored) {
    struct Case {
        const char* name;
        DungeonRankingManager::RankingMap answer;
        std::vector<std::string> uids;
        std::vector<int> scores;
    };
    // A null answer and an empty one both leave an empty list that still belongs to the requested
    // week, not a missing list. In the last case only "ok" survives: the others fail on the name
    // "operator", a score of -1, a line break, 33 characters, invalid UTF-8, and a score one above
    // kMaxScore.
    const Case cases[] = {
        {"no answer", nullptr, {}, {}},
        {"no children", Answer({}), {}, {}},
        {"40, 90, 70", Answer({{"a", 40, "A"}, {"b", 90, "B"}, {"c", 70, "C"}}), {"b", "c", "a"},
         {90, 70, 40}},
        // Equal scores keep the answer's order (its keys' order).
        {"equal scores", Answer({{"e", 50, "E"}, {"f", 80, "F"}, {"g", 50, "G"}, {"h", 50, "H"}}),
         {"f", "e", "g", "h"}, {80, 50, 50, 50}},
        {"rows that are no showable record",
         Answer({{"ok", 10, "Ok"},
                 {"gm", 99, "operator"},
                 {"neg", -1, "N"},
                 {"ctl", 30, "a\nb"},
                 {"long", 20, std::string(33, 'x')},
                 {"bad-utf8", 20, "\xff\xfe"},
                 {"huge", DungeonRankingManager::kMaxScore + 1, "H"}}),
         {"ok"}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Answering(c.answer);
        m->LoadRankScores(2025, 5);
        ASSERT_NE(m->GetRankScoreList(), nullptr);
        EXPECT_TRUE(m->IsRankScoreListOf(2025, 5));
        EXPECT_FALSE(m->IsRankScoreListOf(2025, 6));
        EXPECT_FALSE(m->IsRankScoreListOf(2024, 5));
        EXPECT_EQ(Uids(*m->GetRankScoreList()), c.uids);
        EXPECT_EQ(Scores(*m->GetRankScoreList()), c.scores);
        // Stored as held: the next start holds the same list of that week.
        const auto read = Restart();
        ASSERT_NE(read->GetRankScoreList(), nullptr);
        EXPECT_EQ(*read->GetRankScoreList(), *m->GetRankScoreList());
        EXPECT_TRUE(read->IsRankScoreListOf(2025, 5));
    }
}

// Sixty rows are used because common std::sort implementations handle short ranges by insertion
// sort, which happens to keep ties in order. An unstable sort could pass the four-row case above
// and still fail here.
TEST_F(DungeonStateTest, EqualScoresOfALongAnswerKeepItsOrder) {
    auto answer = std::make_shared<std::map<std::string, RankingEntry::DTO>>();
    for (int i = 0; i < 60; ++i) {
        // The zero padding makes the map's text order equal the numeric order; without it "r10"
        // would come before "r2". The scores cycle through 0, 3, 2, 1, giving fifteen ties each.
        const std::string uid = "r" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        (*answer)[uid] = RankingEntry::DTO{(i * 7) % 4, "R", 0};
    }
    auto m = Answering(answer);
    m->LoadRankScores(2025, 5);
    ASSERT_NE(m->GetRankScoreList(), nullptr);
    // Built by picking rows score by score from the map instead of sorting, so the expectation
    // does not lean on the behaviour under test. It begins r01, r05, r09, the first rows with
    // score 3.
    std::vector<std::string> expected;
    for (int score = 3; score >= 0; --score)
        for (const auto& [uid, dto] : *answer)
            if (dto.score == score) expected.push_back(uid);
    EXPECT_EQ(Uids(*m->GetRankScoreList()), expected);
}

TEST_F(DungeonStateTest, ALaterAnswerReplacesTheListAndOneAfterTheManagerIsGoneIsDropped) {
    std::vector<std::function<void(DungeonRankingManager::RankingMap)>> pending;
    auto m = Restart();
    // Callbacks are held back here, so the test decides when each answer arrives and in which
    // order.
    m->SetRankingRead([&pending](int, int, std::function<void(DungeonRankingManager::RankingMap)> done) {
        pending.push_back(std::move(done));
    });
    m->LoadRankScores(2025, 5);
    m->LoadRankScores(2025, 6);
    EXPECT_EQ(m->GetRankScoreList(), nullptr);  // nothing until an answer comes
    // The answers come in reverse order, week 6 and then week 5. The one that arrives last wins,
    // and it is filed under the week it was asked for, so the list ends up as week 5.
    pending[1](Answer({{"x", 1, "X"}}));
    pending[0](Answer({{"y", 2, "Y"}}));
    ASSERT_NE(m->GetRankScoreList(), nullptr);
    EXPECT_TRUE(m->IsRankScoreListOf(2025, 5));
    m->LoadRankScores(2025, 7);
    // The manager goes while the week 7 request is open. Its callback must then touch neither the
    // destroyed object nor the store, which still holds week 5.
    m.reset();
    pending[2](Answer({{"z", 3, "Z"}}));
    EXPECT_TRUE(Restart()->IsRankScoreListOf(2025, 5));
}

TEST_F(DungeonStateTest, TargetsFailingThePeerChecksAreNotKept) {
    auto m = Restart();
    // t-2 fails on its rate of 0 and t-3 on the control character put into its nick below. The
    // valid t-4 is added after them to show that a bad entry does not end the filtering.
    auto dto = Targets({{"t-1", 800}, {"t-2", 0}, {"t-3", 950}});
    dto.list[2].data.nick = "bad\x01nick";
    auto more = Targets({{"t-4", 1200}});
    dto.list.push_back(more.list[0]);
    m->SetTargets(PvpTargetList(dto));
    ASSERT_NE(m->GetTargets(), nullptr);
    std::vector<std::string> kept;
    for (const auto& e : m->GetTargets()->GetEntries()) kept.push_back(e.GetUid());
    EXPECT_EQ(kept, (std::vector<std::string>{"t-1", "t-4"}));
    const auto read = Restart();
    ASSERT_NE(read->GetTargets(), nullptr);
    // The filtered list is what gets stored. Had the bad entries been written too, the next start
    // would have found an unreadable key and held no targets.
    EXPECT_EQ(read->GetTargets()->ToDto(), m->GetTargets()->ToDto());
}

TEST_F(DungeonStateTest, ARestartKeepsTargetsBoardAndRankingButNotTheMatch) {
    {
        auto m = Answering(Answer({{"a", 40, "A"}, {"b", 90, "B"}}));
        m->SetTargets(PvpTargetList(Targets({{"t-1", 800}, {"t-2", 950}})));
        m->SaveTileSet("t-1", {Tile(0, 2, 7, 9)});
        // Answered at once by the fixed read, so the ranking is already stored when the block
        // ends.
        m->LoadRankScores(2024, 53);
        AutoGenerated::DB::DungeonMap row;
        row.MapId = 4;
        row.Difficulty = "HARD";
        PvpProfile::DTO profile;
        profile.uid = "t-1";
        // The opponent is the one whose board was saved above. After the restart that board is
        // still there, but the match and its map are null, since they are held in memory only.
        m->StartMatchAt(std::make_shared<PvpHistoryEntry>("", PvpProfile(profile), 0, 0, 0),
                        std::make_shared<DungeonMapState>(row),
                        kJan2025);
        ASSERT_NE(m->GetCurrentMatchRecord(), nullptr);
        EXPECT_EQ(m->GetCurrentMatchRecord()->GetTime(),
                  kJan2025);
        ASSERT_NE(m->GetCurrentMap(), nullptr);
        EXPECT_EQ(m->GetCurrentMap()->GetMapId(), 4);
    }
    const auto read = Restart();
    ASSERT_NE(read->GetTargets(), nullptr);
    EXPECT_EQ(read->GetTargets()->GetEntries().size(), 2u);
    EXPECT_EQ(Dtos(read->GetTileSet("t-1")), Dtos({Tile(0, 2, 7, 9)}));
    ASSERT_NE(read->GetRankScoreList(), nullptr);
    EXPECT_TRUE(read->IsRankScoreListOf(2024, 53));
    EXPECT_EQ(Scores(*read->GetRankScoreList()), (std::vector<int>{90, 40}));
    EXPECT_EQ(read->GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(read->GetCurrentMap(), nullptr);
}

TEST(CurrentMatchTest, TheMatchBeingPlayedIsKeptUntilReplaced) {
    DataRun run;
    PvpRankingManager pvp;
    DungeonRankingManager dungeon;
    EXPECT_EQ(pvp.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(dungeon.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(dungeon.GetCurrentMap(), nullptr);
    PvpProfile::DTO profile;
    profile.uid = "op-1";
    // Both managers are handed the same record, so the difficulty set on it is visible through
    // either of them.
    auto match = std::make_shared<PvpHistoryEntry>("", PvpProfile(profile), 0, 0, 0);
    match->SetDiff(GameDefine::PvpDifficulty::HARD);
    pvp.SetCurrentMatchRecord(match);
    dungeon.SetCurrentMatchRecord(match);
    ASSERT_NE(pvp.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(pvp.GetCurrentMatchRecord()->GetUid(), "op-1");
    EXPECT_EQ(pvp.GetCurrentMatchRecord()->GetDiff(), GameDefine::PvpDifficulty::HARD);
    EXPECT_EQ(dungeon.GetCurrentMatchRecord()->GetUid(), "op-1");
}

// ---- a lost dungeon battle through the harness ------------------------------------------

std::string ReadText(const std::filesystem::path& p) {
    // Binary mode passes the bytes on unchanged. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real driver on a device that holds, in the older form, the board the player left the
// opponent with; once the result is answered it reads what the dungeon state holds and what
// a next start would read from the store.
class WatchingPort : public BattleDriverPort {
  public:
    static constexpr const char* kBoard =
        R"({"uid":"opp-strong","tiles":[{"r":0,"c":1,"h":70,"mh":80,"set":1},{"r":2,"c":3,"h":5,"mh":60,"set":1}]})";

    WatchingPort() : port_(MakeBattleDriverPort()) {}
    bool Open(BattleHarnessSession& s, std::string& error) override {
        // Must happen before the real driver opens, so that the board is already in the store when
        // the battle is set up.
        StoreRaw("dungeon_continue", kBoard);
        return port_->Open(s, error);
    }
    void BeforeFrame(BattleHarnessSession& s) override { port_->BeforeFrame(s); }
    std::optional<BattleOutcome> Result() const override { return port_->Result(); }
    void AnswerResult() override {
        port_->AnswerResult();
        // Set only after the real driver has handled the result, so the board is sampled after the
        // loss has been recorded.
        answered_ = true;
    }
    float GameTime() const override { return port_->GameTime(); }
    void HashState(eng::StableHash& hash) const override { port_->HashState(hash); }
    PlayerDataFacts ReadPlayerData() const override {
        if (answered_) {
            // Takes the live state first. If no match is held, uid stays empty and the test's
            // check on it fails.
            auto& held = GameContext::DungeonRanking();
            if (const auto* match = held.GetCurrentMatchRecord()) uid = match->GetUid();
            heldBoard = Dtos(held.GetTileSet(uid));
            // A second manager stands in for the next start: it fills itself from the store alone,
            // so comparing its board with the held one shows whether the loss was really saved.
            DungeonRankingManager next;
            next.Init();
            storedBoard = Dtos(next.GetTileSet(uid));
            storedText = StoredRaw("dungeon_continue").value_or("");
        }
        return port_->ReadPlayerData();
    }

    // Mutable because ReadPlayerData is const in the port's interface yet is where the samples are
    // taken. The test reads these after the run.
    mutable std::string uid;
    mutable std::vector<TileRecord::DTO> heldBoard, storedBoard;
    mutable std::string storedText;

  private:
    std::unique_ptr<BattleDriverPort> port_;
    bool answered_ = false;
};

TEST(DungeonLostBattleTest, ALostDungeonBattleStoresTheBoardTheNextBattleReads) {
    std::random_device rd;
    HarnessPaths paths;
    paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
    paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    // The random suffix keeps runs on the same machine out of each other's scratch directory.
    paths.scratch = std::filesystem::temp_directory_path() /
                    ("brevik-dungeon-loss-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(paths.scratch);
    WatchingPort port;
    const auto scenario = std::filesystem::path(BREVIK_SOURCE_DIR) / "tests" / "battle" /
                          "scenarios" / "dungeon_loss.json";
    const BattleRunResult r =
        BattleHarness::RunText(ReadText(scenario), "dungeon_loss.json", paths, &port);
    std::error_code ec;
    // Cleans up before the assertions, so a failed run leaves nothing behind, and the error_code
    // overload keeps a failed removal from throwing.
    std::filesystem::remove_all(paths.scratch, ec);
    ASSERT_EQ(r.status, RunStatus::LOSE) << BattleHarness::FormatLine(r);
    EXPECT_EQ(port.uid, "opp-strong");
    // The board the battle started from is the one kept after the loss, now in the new form.
    EXPECT_EQ(port.heldBoard,
              (std::vector<TileRecord::DTO>{{0, 1, 70, 80, 1}, {2, 3, 5, 60, 1}}));
    // Memory and store must agree; the parsed text below then confirms that the older form the
    // port put in was rewritten with "key" and "list".
    EXPECT_EQ(port.storedBoard, port.heldBoard);
    const json stored = json::parse(port.storedText);
    EXPECT_EQ(stored.at("key"), "opp-strong");
    EXPECT_EQ(stored.at("list").size(), port.heldBoard.size());
}

}  // namespace
}  // namespace Brevik::testing
