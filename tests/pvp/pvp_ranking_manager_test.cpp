// The device's PVP state: the store "pp", rank estimates and the ranking reads.
#include "pvp/pvp_ranking_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/app_uid.h"
#include "app/save_dictionary.h"
#include "data/master_database_fixture.h"

namespace Brevik::testing {
namespace {

using namespace std::chrono;
using PvpRankingManagerAnswer = PvpRankingManager::RankingAnswer;

PvpUserRecord::DTO Record(int score, int count = 1) {
    PvpUserRecord::DTO r;
    r.score = score;
    r.count = count;
    r.win = count;
    return r;
}

// A ranking of `n` other players scoring 90 and the own row when `own` is set.
PvpRankingManager::RecordMap Ranking(int n, std::optional<PvpUserRecord::DTO> own = {}) {
    auto map = std::make_shared<std::map<std::string, PvpUserRecord::DTO>>();
    // Numbering from 1000 keeps the uids at four digits, so the map's string order matches the
    // order of creation. All peers score 90, which makes the expected ranks easy to work out.
    for (int i = 0; i < n; ++i) (*map)["peer" + std::to_string(1000 + i)] = Record(90);
    if (own) (*map)[AppUid::Get()] = *own;
    return map;
}

// Replaces the manager's remote reads with lambdas that call back before they return, so
// LoadRanking finishes within the call. Tests choose the replies with Answering, run Load and then
// look at the manager, or at a second manager that calls Init, to see what reached the store.
class PvpRankingTest : public ::testing::Test {
  protected:
    // Reads answered at once with what the test holds: a ranking (null: failed) and the own
    // record (outcome and record).
    void Answering(PvpRankingManager::RecordMap ranking, PvpReadOutcome own,
                   std::optional<PvpUserRecord::DTO> record = {}) {
        PvpRankingManager::Reads reads;
        reads.ranking = [ranking](int, int, std::function<void(PvpRankingManager::RecordMap)> done) {
            done(ranking);
        };
        reads.record = [this, own, record](std::string, int, int, auto done) {
            // Counts the requests for the player's own record, so that a test can prove none was
            // made.
            ++ownReads;
            done(own, record);
        };
        manager.SetReads(reads);
    }
    // The callback captures the local result by reference, so this helper fits reads that answer
    // at once. With a delayed answer the reference would outlive the variable.
    std::pair<PvpRankingManagerAnswer, RankInfo> Load(
        bool rankOnly, std::optional<PvpUserRecord::DTO> known = {}) {
        std::optional<std::pair<PvpRankingManagerAnswer, RankInfo>> got;
        manager.LoadRanking(
            rankOnly, 2026, 3,
            [&](PvpRankingManagerAnswer a, RankInfo r) {
                got = {a, r};
            },
            known);
        EXPECT_TRUE(got) << "the answer came once, at once";
        // If no answer came, the expectation above has already failed; the fallback avoids
        // dereferencing an empty optional.
        return got.value_or(std::pair{PvpRankingManagerAnswer::Failed, RankInfo{}});
    }

    // Declared before the manager, so it is constructed first and destroyed last.
    DataRun run;
    PvpRankingManager manager;
    int ownReads = 0;
};

TEST_F(PvpRankingTest, InitReadsTheStoreResetEmptiesItAndDropsTheMatch) {
    manager.SetRankScoreList({3, 2026, {{"peer1", Record(50)}}});
    manager.SaveMyScore(2026, 3, Record(40));
    manager.SetTargets(PvpTargetList({{"peer1", PvpProfile::DTO{.nick = "p", .uid = "peer1"}}},
                                     Util::FromTicks(638'000'000'000'000'000)));
    manager.ClearRankingRefresh();

    // A second manager starts without data, so what it holds after Init came from the store and
    // not from the first manager's memory.
    PvpRankingManager read;
    read.Init();
    EXPECT_EQ(read.GetRankScoreList(), manager.GetRankScoreList());
    EXPECT_EQ(read.GetMyScores(), manager.GetMyScores());
    ASSERT_TRUE(read.GetTargets());
    EXPECT_EQ(read.GetTargets()->ToDto(), manager.GetTargets()->ToDto());
    EXPECT_EQ(read.GetTargets()->GetFetchTime(), Util::FromTicks(638'000'000'000'000'000));
    EXPECT_FALSE(read.IsRankingRefreshPending());

    read.SetCurrentMatchRecord(std::make_shared<PvpHistoryEntry>(read.GetTargets()->GetEntries()[0]));
    read.Reset();
    EXPECT_FALSE(read.GetRankScoreList());
    EXPECT_FALSE(read.GetTargets());
    EXPECT_TRUE(read.GetMyScores().myScores.empty());
    EXPECT_EQ(read.GetCurrentMatchRecord(), nullptr) << "Reset drops the match being played";
    EXPECT_TRUE(read.IsRankingRefreshPending());
    // Shows that Reset emptied the store as well as the memory of the manager it was called on.
    PvpRankingManager again;
    again.Init();
    EXPECT_FALSE(again.GetRankScoreList());
    EXPECT_TRUE(again.GetMyScores().myScores.empty());
}

TEST_F(PvpRankingTest, AKeyThatDoesNotReadIsAbsentAndTheOthersLoad) {
    manager.SaveMyScore(2026, 3, Record(40));
    {
        SaveDictionary store(PvpRankingManager::kStoreName);
        // The existing store is loaded before two keys are overwritten, so that Save writes the
        // earlier score back along with them. The replacement texts are valid JSON of the wrong
        // shape: a week given as a string, and an array for the targets.
        store.Load();
        store.SetRaw("score", R"({"week": "three"})");
        store.SetRaw("targets", R"([1])");
        store.Save();
    }
    PvpRankingManager read;
    read.Init();
    EXPECT_FALSE(read.GetRankScoreList());
    EXPECT_FALSE(read.GetTargets());
    EXPECT_EQ(read.GetMyScores().myScores.size(), 1u);
}

TEST_F(PvpRankingTest, EstimateRank) {
    struct Case {
        const char* name;
        int rows;
        bool own;
        int score;
        RankInfo expected;
    };
    // With 100 rows the fraction is the score's place between the last row and the top of the
    // scale: (95 - 90) / (100 - 90) = 0.5. Below 100 rows an absent player gets rows + 1 whatever
    // the score, so even 500 against rows of 90 gives 100.
    const Case cases[] = {
        {"99 rows without the player: rows + 1", 99, false, 500, RankInfo::AtPosition(100)},
        {"100 rows: a fraction between the last (90) and 100", 100, false, 95,
         RankInfo::AtFraction(0.5f)},
        {"at the last row's score: fraction 0", 100, false, 90, RankInfo::AtFraction(0.0f)},
        {"own row placed with the given score", 5, true, 80, RankInfo::AtPosition(6)},
        {"own row on top", 5, true, 999, RankInfo::AtPosition(1)},
    };
    for (const auto& c : cases) {
        // The own row is stored with score 1, yet the expected ranks follow the score passed to
        // EstimateRank: 80 falls behind five rows of 90, and 999 goes ahead of them.
        auto rows = Ranking(c.rows, c.own ? std::optional(Record(1)) : std::nullopt);
        PvpRankScoreList list{3, 2026, {}};
        for (const auto& [uid, r] : *rows) list.list.push_back({uid, r});
        manager.SetRankScoreList(list);
        EXPECT_EQ(manager.EstimateRank(2026, 3, c.score), c.expected) << c.name;
    }
    // The list held from the last case is for week 3, so a question about week 4 has no valid
    // answer.
    EXPECT_FALSE(manager.EstimateRank(2026, 4, 10).valid) << "another week";
    EXPECT_EQ(RankInfo{}.ToText(), "-");
}

TEST_F(PvpRankingTest, LoadRanking) {
    const auto held = PvpRankScoreList{3, 2026, {{"peer9", Record(77)}}};
    struct Case {
        const char* name;
        PvpRankingManager::RecordMap ranking;
        PvpReadOutcome own;
        std::optional<PvpUserRecord::DTO> ownRecord;
        std::optional<PvpUserRecord::DTO> stored;
        PvpRankingManagerAnswer answer;
        RankInfo rank;
        bool rankingReplaced;
    };
    // The ranking and the own record are separate steps. Once the ranking read succeeds the held
    // list is replaced, even if the load then ends in Conflict or Failed. An own row in the
    // ranking makes the own read unnecessary, which is why a failing one does no harm there. In
    // the Conflict case the ranking says count 3 while the device stored 2.
    const Case cases[] = {
        {"a failed read keeps the held ranking",
         nullptr,
         PvpReadOutcome::Record,
         Record(5),
         {},
         PvpRankingManagerAnswer::Failed,
         {},
         false},
        {"own row in the ranking",
         Ranking(4, Record(50)),
         PvpReadOutcome::Failed,
         {},
         {},
         PvpRankingManagerAnswer::Success,
         RankInfo::AtPosition(5),
         true},
        {"own row whose count differs from the stored one",
         Ranking(4, Record(50, 3)),
         PvpReadOutcome::Failed,
         {},
         Record(140, 2),
         PvpRankingManagerAnswer::Conflict,
         {},
         true},
        {"not ranked, own record read: rows + 1",
         Ranking(99),
         PvpReadOutcome::Record,
         Record(20),
         {},
         PvpRankingManagerAnswer::Success,
         RankInfo::AtPosition(100),
         true},
        {"not ranked among 100 rows: a fraction",
         Ranking(100),
         PvpReadOutcome::Record,
         Record(95),
         {},
         PvpRankingManagerAnswer::Success,
         RankInfo::AtFraction(0.5f),
         true},
        {"the own read fails: nothing stored",
         Ranking(3),
         PvpReadOutcome::Failed,
         {},
         Record(30, 1),
         PvpRankingManagerAnswer::Failed,
         {},
         true},
        {"no own record: an empty score",
         Ranking(3),
         PvpReadOutcome::None,
         {},
         {},
         PvpRankingManagerAnswer::Success,
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the scores of the previous case, in memory and in the store, before the held
        // ranking and the stored score are set up again.
        manager.Reset();
        manager.SetRankScoreList(held);
        if (c.stored) manager.SaveMyScore(2026, 3, *c.stored);
        // Taken after the stored score is saved, so an answer other than Success can be checked to
        // have left it untouched.
        const MyScoreList before = manager.GetMyScores();
        Answering(c.ranking, c.own, c.ownRecord);
        const auto [answer, rank] = Load(false);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(manager.GetRankScoreList() != held, c.rankingReplaced);
        if (answer != PvpRankingManagerAnswer::Success) {
            EXPECT_EQ(manager.GetMyScores(), before);
        } else {
            // Success stores an entry even when the player has no record yet; its ranking is then
            // the empty RankInfo.
            ASSERT_NE(manager.FindMyScore(2026, 3), nullptr);
            EXPECT_EQ(manager.FindMyScore(2026, 3)->ranking, rank);
        }
        // What the device stored reads back the same.
        PvpRankingManager read;
        read.Init();
        EXPECT_EQ(read.GetMyScores(), manager.GetMyScores());
    }
}

TEST_F(PvpRankingTest, APastWeeksRecordPlacedWithoutReadingItAgain) {
    // The own read is set to fail, so Success is possible because the known record of 300 takes
    // its place. Ten rows without the player give position 11, although 300 beats each 90.
    Answering(Ranking(10), PvpReadOutcome::Failed);
    const auto [answer, rank] = Load(true, Record(300));
    EXPECT_EQ(answer, PvpRankingManagerAnswer::Success);
    EXPECT_EQ(rank, RankInfo::AtPosition(11));
    EXPECT_EQ(ownReads, 0);
    EXPECT_FALSE(manager.GetRankScoreList()) << "rank-only keeps the held ranking";
}

TEST_F(PvpRankingTest, TheMatchWeekCloses0020TheFollowingMonday) {
    // Wednesday 7 January 2026; the next Monday is the 12th.
    const auto wednesday = Util::FromSystem(sys_days(year(2026) / 1 / 7) + hours(15));
    const auto monday = Util::FromSystem(sys_days(year(2026) / 1 / 12));
    // The match week is taken from the given time even when there is no match record.
    manager.StartMatchAt(nullptr, GameDefine::PvpDifficulty::HARD, wednesday);
    EXPECT_TRUE(manager.IsMatchWeekOpenAt(monday + minutes(19)));
    // The closing minute is already outside: 00:19 is open and 00:20 is closed.
    EXPECT_FALSE(manager.IsMatchWeekOpenAt(monday + minutes(20)));
    EXPECT_EQ(manager.GetMatchWeek(), (LeagueWeek{2026, 2, {}}));
}

TEST_F(PvpRankingTest, AStartedMatchCountsAsLostUntilItsResult) {
    manager.SetTargets(PvpTargetList({{"a", PvpProfile::DTO{.uid = "a"}},
                                      {"b", PvpProfile::DTO{.uid = "b"}}},
                                     Util::MinDateTime()));
    // The match gets a new object made from the second target. The checks below read the stored
    // list, so both the start and the result must reach that list's entry and leave the first
    // target alone.
    manager.StartMatchAt(std::make_shared<PvpHistoryEntry>(manager.GetTargets()->GetEntries()[1]),
                         GameDefine::PvpDifficulty::LEGEND, Util::MinDateTime());
    PvpRankingManager read;
    read.Init();
    const auto& entries = read.GetTargets()->GetEntries();
    EXPECT_EQ(entries[0].GetResult(), 0);
    EXPECT_EQ(entries[1].GetResult(), 2);
    EXPECT_EQ(entries[1].GetScore(), 0);
    EXPECT_EQ(entries[1].GetDiff(), GameDefine::PvpDifficulty::LEGEND);
    manager.SetMatchResult(640, 1);
    // Reads the store again, since this manager still holds the state from before the result. The
    // entries are then fetched anew, because the earlier reference belongs to the previous list.
    read.Init();
    EXPECT_EQ(read.GetTargets()->GetEntries()[1].GetResult(), 1);
    EXPECT_EQ(read.GetTargets()->GetEntries()[1].GetScore(), 640);
}

TEST_F(PvpRankingTest, AnAnswerAfterResetChangesNothing) {
    std::function<void(PvpRankingManager::RecordMap)> later;
    PvpRankingManager::Reads reads;
    // Keeps the callback instead of calling it, which leaves the load pending while Reset runs.
    reads.ranking = [&](int, int, auto done) { later = done; };
    manager.SetReads(reads);
    std::optional<PvpRankingManagerAnswer> answer;
    manager.LoadRanking(false, 2026, 3, [&](PvpRankingManagerAnswer a, RankInfo) { answer = a; });
    manager.Reset();
    // This ranking contains the own row, so without the Reset the load could succeed and store
    // both list and score. The late answer must still reach the caller, as Failed, and leave the
    // manager empty.
    later(Ranking(2, Record(9)));
    EXPECT_EQ(answer, PvpRankingManagerAnswer::Failed);
    EXPECT_FALSE(manager.GetRankScoreList());
    EXPECT_TRUE(manager.GetMyScores().myScores.empty());
}

}  // namespace
}  // namespace Brevik::testing
