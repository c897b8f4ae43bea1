// The PVP match's score, its post to the week's record, and last week's ranking reward, on
// the sample content with scripted backend answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/codec/format.h"
#include "platform/ui/button.h"

#include "app/app_uid.h"
#include "dialogs/dialog_road.h"
#include "player/user_data.h"
#include "dialogs/dlg_reward.h"
#include "pvp/dlg_pvp_result.h"
#include "pvp/pvp_match_post.h"
#include "pvp/pvp_ranking_manager.h"
#include "pvp/pvp_week_reward.h"

namespace Brevik::testing {
namespace {

using namespace std::chrono;
using Outcome = PvpMatchPost::Outcome;
using GameDefine::PvpDifficulty;

// Arguments run score, count, win, lose and then the reward mark, which defaults to 0 for a week
// not yet paid. Record(900, 2, 2, 0, 1) is therefore 900 points from two won plays whose reward is
// already marked.
PvpUserRecord::DTO Record(int score, int count, int win, int lose, int rwd = 0) {
    PvpUserRecord::DTO r;
    r.score = score;
    r.count = count;
    r.win = win;
    r.lose = lose;
    r.rwd = rwd;
    return r;
}

// Backend answers are scripted through callbacks that call `done` before they return. Post and
// Check therefore have their result as soon as the call comes back, and no test here needs to pump
// frames for an answer. The callbacks read the members below at call time, so a test can change
// `confirm` or `ranking_` after Answering without installing the callbacks again.
class PvpResultTest : public DialogRoad {
  protected:
    void SetUp() override { Fresh(); }
    PvpRankingManager& Ranking() { return GameContext::PvpRanking(); }
    // The own record's read answers `outcome` (and `record`); writes answer `confirm`.
    void Answering(PvpReadOutcome outcome, std::optional<PvpUserRecord::DTO> record = {}) {
        PvpRankingManager::Reads reads;
        // The outcome and the record are captured by value, because this callback outlives the
        // call to Answering that received them.
        reads.record = [this, outcome, record](std::string, int, int, auto done) {
            // Counting the reads lets a test prove that the backend was not even asked.
            ++reads_;
            done(outcome, record);
        };
        reads.ranking = [this](int, int, std::function<void(PvpRankingManager::RecordMap)> done) {
            done(ranking_);
        };
        // Does the same as Writer(), so a record lands in `written` whether it goes out through
        // the manager's own write or through the writer handed to Post or Check.
        reads.write = [this](int, int, const PvpUserRecord::DTO& r, std::function<void(bool)> done) {
            written.push_back(r);
            done(confirm);
        };
        Ranking().SetReads(reads);
    }
    // The record is kept before the answer is given, so `written` lists attempted writes,
    // including those answered with false. A test that must see only the next write clears the
    // list first.
    PvpMatchPost::Writer Writer() {
        return [this](int, int, const PvpUserRecord::DTO& r, std::function<void(bool)> done) {
            written.push_back(r);
            done(confirm);
        };
    }
    int Medals() { return User().GetUserData().GetMedal(); }

    std::vector<PvpUserRecord::DTO> written;
    bool confirm = true;
    int reads_ = 0;
    // Null until a test assigns a map, which only the tests that reach the ranking step do.
    PvpRankingManager::RecordMap ranking_;
    // 7 January 2026 is a Wednesday in the Monday-to-Sunday week of 5 to 11 January, the same week
    // that PvpWeekRewardTest looks back on from Monday the 12th.
    const LeagueWeek week_ = LeagueWeek::Of(Util::FromSystem(sys_days(year(2026) / 1 / 7)));
};

// The factors are added together before they multiply the base. In the last row 400 x (1 + 0.1 +
// 0.2) gives 520, while compounding them, 400 x 1.1 x 1.2, would give 528. Time works in opposite
// directions: a win earns more for being short, a loss for being long.
TEST_F(PvpResultTest, ScoreFactors) {
    struct Case {
        const char* name;
        bool win;
        PvpDifficulty difficulty;
        float time;
        int battleRate;
        float timeFactor;
        int total;
    };
    const Case cases[] = {
        {"a win in 10 s: the full time factor", true, PvpDifficulty::HARD, 10, 0, 0.2f, 600},
        {"a win in 120 s: none", true, PvpDifficulty::HARD, 120, 0, 0.0f, 500},
        {"a loss of 20 s: none", false, PvpDifficulty::HARD, 20, 0, 0.0f, 100},
        {"a loss of 300 s: the full factor", false, PvpDifficulty::HARD, 300, 0, 0.2f, 120},
        {"base 400, time 0.1, rate 0.2: 520", true, PvpDifficulty::NORMAL, 67.5f, 15000, 0.1f, 520},
    };
    for (const auto& c : cases) {
        // The four counts are the same for each row, so the totals differ only through win,
        // difficulty, time and battle rate.
        const auto s = PvpMatchScore::Of(c.win, c.difficulty, 3, 3, 1, 0, c.time, c.battleRate);
        // The factor is a computed float and gets a tolerance; the total is an integer and must
        // match exactly, which also pins its rounding.
        EXPECT_NEAR(s.time, c.timeFactor, 1e-5) << c.name;
        EXPECT_EQ(s.total, c.total) << c.name;
    }
    // The displayed factor is 1 plus the stored one, so x1.00 needs a stored remain of exactly 0,
    // whatever the counts passed in.
    const auto loss = PvpMatchScore::Of(false, PvpDifficulty::HARD, 3, 3, 2, 1, 300, 0);
    EXPECT_EQ(loss.remain, 0.0f) << "a loss shows the remain factor as x1.00";
}

// PassedLeagues takes the week's score before and after a post. The upper end is inclusive, since
// 2,900 to 3,000 passes grade 1, while 1,000 to 2,999 stops one point short of it and passes
// nothing.
TEST_F(PvpResultTest, LeaguesPassed) {
    const auto& db = GameContext::MasterDatabase();
    struct Case {
        const char* name;
        int from, to;
        std::vector<int> grades;
    };
    // The last row starts at 6,000 and yields grade 3 alone, so leagues already behind the
    // starting score are not reported again, however large the jump.
    const Case cases[] = {
        {"0 to 3,500 in one update passes two", 0, 3500, {0, 1}},
        {"a score landing on 3,000 has passed it", 2900, 3000, {1}},
        {"staying inside a league", 1000, 2999, {}},
        {"past the top", 6000, 2'000'000, {3}},
    };
    for (const auto& c : cases) {
        std::vector<int> grades;
        // Grades are collected in the order returned, so the comparison also fixes that order:
        // lowest league first.
        for (const auto& l : PassedLeagues(db, c.from, c.to)) grades.push_back(l.Grade);
        EXPECT_EQ(grades, c.grades) << c.name;
    }
}

// Ties the backend's write rule to the scoring data. The rule limits how far a weekly score may
// grow in one write, and that limit has to equal the best single match. If the scoring data
// changes, the literal here and both rules in settings.json have to move with it.
TEST_F(PvpResultTest, TheWeeklyRecordRuleHoldsTheLargestMatchScore) {
    // The path is built from the source directory, so the test does not depend on the working
    // directory. Parsing a stream that failed to open throws, which fails the test.
    std::ifstream file(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
    const auto settings = nlohmann::json::parse(file);
    const int largest = LargestMatchScore(GameContext::MasterDatabase());
    EXPECT_EQ(largest, 1280);
    int rules = 0;
    for (const auto& rule : settings["cloud"]["local"]["rules"]["values"]) {
        if (rule["path"].get<std::string>().find("pvp_score") == std::string::npos) continue;
        ++rules;
        // Only the first alternative of the rule is looked at, and there the second element of
        // `growth`, its upper bound.
        EXPECT_EQ(rule["anyOf"][0]["score"]["growth"][1].get<int>(), largest) << rule["path"];
    }
    // Without this count the loop would pass even if no path matched any more, for example after a
    // rename of pvp_score.
    EXPECT_EQ(rules, 2);
}

// Each row posts a won match of 600 points. The read is judged first, then compared with what the
// device holds, and only then is a record written. A count of 2 on the backend against 1 on the
// device is a conflict; equal counts let the record grow, so 500 points from 1 play become 1,100
// from 2.
TEST_F(PvpResultTest, APostCountsOnlyWhenTheBackendConfirmedIt) {
    struct Case {
        const char* name;
        PvpReadOutcome read;
        // What the backend returns as the player's own record; empty for a failed read and for a
        // confirmed absence, which `read` tells apart.
        std::optional<PvpUserRecord::DTO> found;
        // What the device already holds for the week before the post.
        std::optional<PvpUserRecord::DTO> stored;
        bool confirm;
        Outcome outcome;
        // Set only in the rows that expect Posted, because only that branch dereferences it.
        std::optional<PvpUserRecord::DTO> posted;
    };
    const Case cases[] = {
        {"a failed read starts no record", PvpReadOutcome::Failed, {}, {}, true,
         Outcome::ReadFailed, {}},
        {"a confirmed none starts count 1", PvpReadOutcome::None, {}, {}, true, Outcome::Posted,
         Record(600, 1, 1, 0)},
        {"none while the device holds plays", PvpReadOutcome::None, {}, Record(500, 1, 1, 0), true,
         Outcome::LostRecord, {}},
        {"another device posted", PvpReadOutcome::Record, Record(900, 2, 2, 0),
         Record(500, 1, 1, 0), true, Outcome::Conflict, {}},
        {"the record grows by one play", PvpReadOutcome::Record, Record(500, 1, 0, 1),
         Record(500, 1, 0, 1), true, Outcome::Posted, Record(1100, 2, 1, 1)},
        {"an unconfirmed write counts nothing", PvpReadOutcome::None, {}, {}, false,
         Outcome::WriteFailed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the score a previous row saved; otherwise the next row would start with plays on
        // the device that its `stored` does not mention.
        Ranking().Reset();
        if (c.stored) Ranking().SaveMyScore(week_.year, week_.week, *c.stored);
        const MyScoreList before = Ranking().GetMyScores();
        const int wins = User().GetUserData().GetWinCount();
        // Taken after the stored record is put in place and before the post, so any difference
        // later comes from the post itself.
        const std::string save = StoredSave();
        Answering(c.read, c.found);
        confirm = c.confirm;
        written.clear();
        std::optional<PvpMatchPost::Result> result;
        PvpMatchPost::Post(Ranking(), true, 600, week_, [&](auto r) { result = r; }, Writer());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.outcome);
        if (c.outcome == Outcome::Posted) {
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0].score, c.posted->score);
            EXPECT_EQ(written[0].count, c.posted->count);
            // A play is either a win or a loss, so the two counters must add up to the count after
            // the increment.
            EXPECT_EQ(written[0].win + written[0].lose, written[0].count);
            EXPECT_EQ(User().GetUserData().GetWinCount(), wins + 1);
            ASSERT_NE(Ranking().FindMyScore(week_.year, week_.week), nullptr);
            EXPECT_EQ(Ranking().FindMyScore(week_.year, week_.week)->dto->count, c.posted->count);
            EXPECT_EQ(StoredJson().value("win", 0), wins + 1) << "the counter is saved";
        } else {
            // A refused post has to leave memory, the save and the weekly scores as they were.
            // `written` is not checked here because the WriteFailed row does hand a record to the
            // writer before the answer turns out to be false.
            EXPECT_EQ(User().GetUserData().GetWinCount(), wins);
            EXPECT_EQ(StoredSave(), save);
            EXPECT_EQ(Ranking().GetMyScores(), before);
        }
    }
}

// Backend and device hold the same record, so there is no conflict, and 2,900 + 3,200 = 6,100
// crosses two league bounds. The rewards of 20 and 40 medals must both arrive, not only that of
// the highest league.
TEST_F(PvpResultTest, EveryLeaguePassedIsGrantedInOneSaveWithTheCounters) {
    Ranking().SaveMyScore(week_.year, week_.week, Record(2900, 5, 5, 0));
    Answering(PvpReadOutcome::Record, Record(2900, 5, 5, 0));
    const int medals = Medals();
    // Read after SaveMyScore, so that call cannot count towards the single write expected from the
    // post.
    const auto writes = SaveDictionary::WriteCount(UserDataManager::kStoreName);
    std::optional<PvpMatchPost::Result> result;
    PvpMatchPost::Post(Ranking(), true, 3200, week_, [&](auto r) { result = r; }, Writer());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->outcome, Outcome::Posted);
    ASSERT_EQ(result->leagues.size(), 2u) << "2,900 to 6,100 passes Silver and Gold";
    EXPECT_EQ(Medals(), medals + 20 + 40);
    // With one write the save cannot hold the counted play without its medals, or the medals
    // without the play.
    EXPECT_EQ(SaveDictionary::WriteCount(UserDataManager::kStoreName), writes + 1);
    EXPECT_EQ(StoredJson().value("medal", 0), medals + 60);
}

class PvpWeekRewardTest : public PvpResultTest {
  protected:
    // Runs one check at the fixed time `now_`. A missing result is reported with EXPECT because
    // the ASSERT macros return without a value and cannot be used in a function that returns one.
    std::optional<PvpWeekReward::Result> Check() {
        std::optional<PvpWeekReward::Result> result;
        PvpWeekReward::Check(Ranking(), now_, [&](auto r) { result = r; }, Writer());
        EXPECT_TRUE(result);
        return result;
    }
    int Gems() { return User().GetUserData().GetGem(); }

    // Monday 12 January 2026, 01:00: last week is (2026, 2).
    const Util::DateTime now_ = Util::FromSystem(sys_days(year(2026) / 1 / 12) + hours(1));
    const LeagueWeek last_{2026, 2, {}};
};

// Three checks in a row on one week: an unconfirmed mark, the paying one, and one after
// settlement. The 900 points of the own entry beat the peer's 300, which gives position 1.
TEST_F(PvpWeekRewardTest, RankOnePaysTheTopRowOnceAfterTheConfirmedMark) {
    ranking_ = std::make_shared<std::map<std::string, PvpUserRecord::DTO>>();
    (*ranking_)["peerA"] = Record(300, 1, 1, 0);
    (*ranking_)[AppUid::Get()] = Record(900, 2, 2, 0);
    Answering(PvpReadOutcome::Record, Record(900, 2, 2, 0));
    // The device played that week.
    Ranking().SaveMyScore(last_.year, last_.week, Record(900, 2, 2, 0));
    const int gems = Gems();

    // The mark is written but not confirmed, so the week must stay open and the next check must be
    // able to pay.
    confirm = false;
    auto first = Check();
    EXPECT_EQ(first->outcome, PvpWeekReward::Outcome::Failed);
    EXPECT_EQ(Gems(), gems) << "a failed mark grants nothing";
    EXPECT_FALSE(PvpWeekReward::IsSettled(Ranking(), last_));

    confirm = true;
    // Forgets the failed attempt, so the size of 1 below counts the second check alone.
    written.clear();
    auto second = Check();
    ASSERT_EQ(second->outcome, PvpWeekReward::Outcome::Paid);
    EXPECT_EQ(second->rank, RankInfo::AtPosition(1));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].rwd, 1) << "the mark is written before the grant";
    // Marking the week as paid is not a play, so the count stays at 2.
    EXPECT_EQ(written[0].count, 2);
    EXPECT_EQ(Gems(), gems + 300) << "the TOP row of rank 1";
    EXPECT_TRUE(PvpWeekReward::IsSettled(Ranking(), last_));

    written.clear();
    // A settled week is recognised from the device's own state: no mark is written again and the
    // gems stay at the amount after the first payment.
    EXPECT_EQ(Check()->outcome, PvpWeekReward::Outcome::AlreadySettled);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Gems(), gems + 300);
}

// Separates not knowing from knowing there is nothing. A failed read leaves the week open so a
// later check can still pay, while a missing record, a set mark or a score of 0 is a final answer
// and settles it. None of the rows may write or grant.
TEST_F(PvpWeekRewardTest, WhatSettlesAWeekAndWhatLeavesItOpen) {
    struct Case {
        const char* name;
        PvpReadOutcome read;
        std::optional<PvpUserRecord::DTO> record;
        PvpWeekReward::Outcome outcome;
        bool settled;
    };
    const Case cases[] = {
        {"a failed read", PvpReadOutcome::Failed, {}, PvpWeekReward::Outcome::Failed, false},
        {"no record", PvpReadOutcome::None, {}, PvpWeekReward::Outcome::NothingToPay, true},
        {"paid on another device", PvpReadOutcome::Record, Record(900, 2, 2, 0, 1),
         PvpWeekReward::Outcome::NothingToPay, true},
        {"a score of 0", PvpReadOutcome::Record, Record(0, 1, 0, 1),
         PvpWeekReward::Outcome::NothingToPay, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ranking().Reset();
        Answering(c.read, c.record);
        const int gems = Gems();
        EXPECT_EQ(Check()->outcome, c.outcome);
        EXPECT_EQ(PvpWeekReward::IsSettled(Ranking(), last_), c.settled);
        EXPECT_EQ(Gems(), gems);
        EXPECT_TRUE(written.empty());
    }
}

// The 100 listed peers, keyed peer100 to peer199, do not include the player, whose record comes
// only from the separate read. Without an own entry the rank is a fraction instead of a position,
// and the reward comes from the row for that fraction.
TEST_F(PvpWeekRewardTest, PastTheRankingAFractionRowPays) {
    ranking_ = std::make_shared<std::map<std::string, PvpUserRecord::DTO>>();
    for (int i = 0; i < 100; ++i) (*ranking_)["peer" + std::to_string(100 + i)] = Record(90, 1, 1, 0);
    Answering(PvpReadOutcome::Record, Record(95, 1, 1, 0));
    const int gems = Gems();
    auto result = Check();
    ASSERT_EQ(result->outcome, PvpWeekReward::Outcome::Paid);
    EXPECT_EQ(result->rank, RankInfo::AtFraction(0.5f));
    EXPECT_EQ(Gems(), gems + 30) << "the RATE row holding 50 %";
}

class DlgPvpResultTest : public PvpResultTest {
  protected:
    // Starts a match unless told not to, opens the dialog and hands it a won match. Since the
    // answers are immediate, the outcome of the post can be checked on return. Tests that need the
    // match week for a stored record start the match themselves and pass false.
    dlg_pvp_result* OpenResult(bool started = true) {
        if (started) Ranking().StartMatch(nullptr, PvpDifficulty::HARD);
        Dialogs::dlg_reward::RegisterType();
        auto* dialog = Open<dlg_pvp_result>();
        dialog->SetData(true, PvpDifficulty::HARD, 2, 2, 1, 0, 30.0f, {1, 2});
        return dialog;
    }
    // True only when both buttons respond; one locked button is enough for false.
    static bool ButtonsOn(const dlg_pvp_result* d) {
        return ButtonAt(d, "btn_close")->IsInteractable() &&
               ButtonAt(d, "button_ok")->IsInteractable();
    }
    // The week belongs to the started match rather than to `week_`, so it has to be read after
    // StartMatch.
    LeagueWeek Week() { return Ranking().GetMatchWeek(); }
};

// No match is started. The None answer would allow a first record, so zero reads show that the
// refusal comes before the backend is asked.
TEST_F(DlgPvpResultTest, AClosedWeekPostsNothing) {
    Answering(PvpReadOutcome::None);
    auto* dialog = OpenResult(false);
    EXPECT_EQ(TextAt(dialog, "week_total_score"), Text(GameDefine::TextKey::PERIOD_EXPIRED));
    EXPECT_TRUE(ButtonsOn(dialog));
    EXPECT_EQ(reads_, 0);
    EXPECT_TRUE(written.empty());
}

TEST_F(DlgPvpResultTest, AFailedReadFreesTheButtonsAndCountsNothing) {
    Answering(PvpReadOutcome::Failed);
    const int wins = User().GetUserData().GetWinCount();
    auto* dialog = OpenResult();
    EXPECT_EQ(TextAt(dialog, "week_total_score"), Text(GameDefine::TextKey::NETWORK_ERROR));
    EXPECT_TRUE(ButtonsOn(dialog));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(User().GetUserData().GetWinCount(), wins);
    EXPECT_EQ(Ranking().FindMyScore(Week().year, Week().week), nullptr);
}

// The stored 2,500 points plus this match reach the 3,000 of Silver but not the next league, hence
// 20 medals. They are granted with the post, before anything is shown; the animation and the
// reward dialog only present them.
TEST_F(DlgPvpResultTest, APostedMatchAnimatesAndShowsTheLeagueRewardBeforeTheButtons) {
    Ranking().StartMatch(nullptr, PvpDifficulty::HARD);
    Ranking().SaveMyScore(Week().year, Week().week, Record(2500, 4, 2, 2));
    Answering(PvpReadOutcome::Record, Record(2500, 4, 2, 2));
    const int medals = Medals();
    auto* dialog = OpenResult(false);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].count, 5);
    EXPECT_EQ(Medals(), medals + 20) << "Silver's reward, granted with the confirmed post";
    // The buttons stay locked through the animation and the reward dialog, so the player cannot
    // leave before the reward was shown.
    EXPECT_FALSE(ButtonsOn(dialog));
    const std::string total = TextAt(dialog, "week_total_score");
    // The week total is expected with digit grouping, the rank total further down as plain digits.
    EXPECT_EQ(total, eng::codec::Format("{0:N0}", written[0].score));
    Seconds(2);
    auto* reward = Top<Dialogs::dlg_reward>();
    ASSERT_NE(reward, nullptr) << "the league-up reward dialog";
    EXPECT_EQ(reward->Title(), GameDefine::TextKey::REWARD_LEAGUE_UP);
    EXPECT_EQ(TextAt(dialog, "rank_total_score"), std::to_string(written[0].score));
    EXPECT_FALSE(ButtonsOn(dialog));
    reward->Close(false);
    Frames(2);
    EXPECT_TRUE(ButtonsOn(dialog));
    EXPECT_EQ(Medals(), medals + 20) << "showing grants nothing more";
}

// The backend has 2 plays where the device has 1, so another device has posted. The device's
// scores are dropped and nothing is written over the other record.
TEST_F(DlgPvpResultTest, AnotherDevicesPostResetsTheStoreAndCloses) {
    Ranking().StartMatch(nullptr, PvpDifficulty::HARD);
    Ranking().SaveMyScore(Week().year, Week().week, Record(500, 1, 1, 0));
    Answering(PvpReadOutcome::Record, Record(900, 2, 2, 0));
    auto* dialog = OpenResult(false);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(Ranking().GetMyScores().myScores.empty());
    // The dialog is destroyed during the test, so a tracking reference is used to ask whether it
    // still exists; the raw pointer must not be used after that.
    eng::Ref<dlg_pvp_result> alive(dialog);
    auto* box = Dialogs().TopDialog();
    ASSERT_NE(box, dialog);
    box->Close(false);
    Seconds(1);
    EXPECT_FALSE(alive) << "closing the box closes the result";
}

}  // namespace
}  // namespace Brevik::testing
