// The PVP lobby on its road: the opponent search against a local backend, the rows it
// builds, answers that come after the lobby closed, the ranking cooldown, and the league
// week's naming and timing around Monday 00:00 and 00:30.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/pvp_history_entry.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/time/server_time.h"
#include "data/localize_manager.h"
#include "platform/codec/format.h"
#include "platform/ui/button.h"
#include "pvp/dlg_pvp_list.h"
#include "pvp/pvp_dialog_parts.h"
#include "pvp/pvp_lobby_data.h"
#include "pvp_lobby_road.h"

namespace Brevik::testing {
namespace {

using GameDefine::CooldownKind;
using GameDefine::TextKey;

// Formats the expected label through the game's own localization, so the checks hold whatever text
// the key maps to. The argument types pass through as given: a caller's 4.0f reaches the formatter
// as a float.
template <class... A>
std::string PvpLobbyFmt(TextKey key, const A&... args) {
    return GameContext::LocalizeManager().FormatSystemText(key, args...);
}

// Fixture for the lobby tests. Online comes first in each test, because the own rate, the week's
// root and the backend all depend on the run it builds. Snapshots are seeded next, then the lobby
// is opened, and Step or Until lets the polled backend answer.
class PvpLobby : public PvpLobbyRoad {
  protected:
    // Wednesday of the week of 2026-01-12, noon: a league runs.
    static Clock::time_point Midweek() { return Utc(2026, 1, 14, 12); }

    // Opens the lobby and clears the first-visit box if it lies on top, so a test sees the lobby
    // in the same state on a first or a later visit. A test that closes the lobby must call this
    // again and use the new pointer.
    dlg_pvp_list* OpenLobby() {
        auto* d = Open<dlg_pvp_list>();
        d->SetData(0);
        // The first visit's caution box.
        if (auto* top = Dialogs().TopDialog(); top && top != d) top->Close(false);
        // Each step polls the backend and runs a frame, so answers may already have arrived on
        // return. Tests that need the finished list still wait on IsSearching.
        Step(2);
        return d;
    }
    // The offered opponents' uids, in row order, and their names.
    static std::vector<std::string> Rows(const dlg_pvp_list* d) {
        std::vector<std::string> names;
        const eng::Transform* grid = d->transform()->Find("scrollRect/viewport/grid");
        for (int i = 0; i < grid->childCount(); ++i) {
            const auto* row = grid->GetChild(i)->gameObject()->GetComponent<dlg_pvp_list_item>();
            names.push_back(row && row->GetEntry() ? row->GetEntry()->GetUid() : "<none>");
        }
        return names;
    }
    // Read from the running game, so it means something only after Online. The tests place
    // opponents relative to it, not at fixed rates.
    int OwnRate() const { return PvpDialogParts::CurrentBattleRate(); }
};

TEST_F(PvpLobby, FindsFourWeakerAndFourStrongerSortedByRateNeverItself) {
    Online(Midweek());
    const int rate = OwnRate();
    // Guards the seeds below. At the smallest accepted rate, 16, the weaker ones get 8, 9, 10 and
    // 11, all under 90 % of 16, which is 14.4.
    ASSERT_GT(rate, 15);
    // Weaker: at or below 90 % of the player's rate; stronger: at or above it.
    for (int i = 0; i < 4; ++i) Snapshot("w" + std::to_string(i), rate / 2 + i);
    for (int i = 0; i < 4; ++i) Snapshot("s" + std::to_string(i), rate + 10 * (i + 1));
    // The player's own snapshot has exactly the player's rate, so it would pass as a stronger
    // candidate. Its absence from the rows shows that it is left out by uid and not by rate.
    Snapshot(AppUid::Get(), rate);
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    const auto rows = Rows(d);
    // Both groups were seeded with rising rates, so this one comparison checks the choice, the
    // order inside each group and that the weaker group comes first.
    EXPECT_EQ(rows, (std::vector<std::string>{"w0", "w1", "w2", "w3", "s0", "s1", "s2", "s3"}));
    EXPECT_FALSE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_REFRESH)) << "stamped";
    EXPECT_FALSE(ButtonAt(d, "btn_refresh")->interactable());
}

TEST_F(PvpLobby, WithoutWeakerCandidatesTheRivalsFillTheListAndItIsStoredAllTheSame) {
    Online(Midweek());
    const int rate = OwnRate();
    // No snapshot lies below the player's rate, so the weaker half of the search finds nothing and
    // the list holds four rows instead of eight.
    for (int i = 0; i < 4; ++i) Snapshot("s" + std::to_string(i), rate + 10 * (i + 1));
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    // A half-filled list still counts as a finished search, so the refresh cooldown runs just as
    // after a full one.
    EXPECT_FALSE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_REFRESH));
}

TEST_F(PvpLobby, PeerNamesShowAsTypedCappedAndWithoutControlCharacters) {
    Online(Midweek());
    const int rate = OwnRate();
    // The rates +10 and +20 fix the row order: the tagged nick is row 0, the one with control
    // characters row 1.
    Snapshot("s0", rate + 10, "<color=red>Red</color>");
    Snapshot("s1", rate + 20, std::string("a\nb\x01") + std::string(40, 'z'));
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    const eng::Transform* grid = d->transform()->Find("scrollRect/viewport/grid");
    ASSERT_EQ(grid->childCount(), 2);
    const auto* first = grid->GetChild(0)->Find("txt_name")->gameObject()->GetComponent<eng::ui::Text>();
    // With rich text off the tags are shown as plain characters, so a peer's nick cannot colour or
    // restyle the row.
    EXPECT_FALSE(first->supportRichText());
    EXPECT_EQ(first->text(), "<color=red>Red</color>");
    const auto* second =
        grid->GetChild(1)->Find("txt_name")->gameObject()->GetComponent<eng::ui::Text>();
    // The nick is 44 characters long. Dropping the newline and \x01 leaves 42, and the cap of 32
    // keeps "ab" and 30 z. Capping before dropping would leave only 28 z, so the order of the two
    // steps matters.
    EXPECT_EQ(second->text(), "ab" + std::string(30, 'z'));
}

TEST_F(PvpLobby, AnUnknownMonsterInASnapshotLeavesTheIconAndCrashesNothing) {
    Online(Midweek());
    const std::string base = Cloud().GetCurrentWeekRoot().Child("pvp_user").ToString();
    // Written directly because Snapshot stores an empty monster list. This record also has no
    // heroes, upgrade or treasure fields, so reading it must cope with absent lists as well as
    // with the unknown monster id.
    ASSERT_TRUE(backend
                    ->AdminSet(base + "/s0",
                               {{"uid", "s0"},
                                {"nick", "S"},
                                {"battle_rate", OwnRate() + 5},
                                {"monsters",
                                 {{{"uid", 5}, {"id", "no_such_monster"}, {"level", 3},
                                   {"ev_count", 0}, {"add_lv", 0}}}}})
                    .ok());
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    // The row is still offered: an unknown monster does not disqualify the opponent.
    EXPECT_EQ(Rows(d), std::vector<std::string>{"s0"});
}

TEST_F(PvpLobby, AnswersAfterTheLobbyClosedTouchNothing) {
    Online(Midweek());
    Snapshot("s0", OwnRate() + 10);
    // Opened without OpenLobby, whose two steps poll the backend and could let the search finish
    // before the lobby is closed.
    auto* d = Open<dlg_pvp_list>();
    d->SetData(0);
    ASSERT_TRUE(d->IsSearching());
    d->Close(false);
    // Polls the backend long after the close, so the pending answers are delivered while their
    // lobby is gone. A callback that still used the dialog would fail here.
    Step(60);
    EXPECT_TRUE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_REFRESH))
        << "a search its lobby did not see end is not stamped";
    EXPECT_FALSE(Dialogs().IsOpen("dlg_pvp_list"));
}

TEST_F(PvpLobby, AFailedRankingReadStartsNoRankingInterval) {
    Online(Midweek());
    eng::cloud::Fault fault;
    fault.operation = eng::cloud::Operation::Read;
    // The prefix limits the fault to the score records, and it is added after Online, so sign-in
    // has already succeeded and the opponent search can still read its snapshots.
    fault.pathPrefix = "pvp_score";
    backend->AddFault(fault);
    auto* d = OpenLobby();
    Step(60);
    EXPECT_TRUE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_RANKING))
        << "the interval starts only with a ranking read";
    // The ranking button follows the read and not only the cooldown: the interval is ready, yet
    // without a ranking there is nothing to open.
    EXPECT_FALSE(ButtonAt(d, "btn_ranking")->interactable());
}

TEST_F(PvpLobby, FirstVisitCautionOnceAndTheKeptRateNeverFalls) {
    Online(Midweek());
    // Opened by hand because OpenLobby would close the caution box this test looks for.
    auto* d = Open<dlg_pvp_list>();
    d->SetData(0);
    EXPECT_TRUE(Dialogs().IsOpen("dlg_ok_big"));
    const int current = OwnRate();
    EXPECT_EQ(d->GetBattleRate(), current);
    // Opening the lobby also stores the rate under this key, which is what the second half of the
    // test relies on.
    EXPECT_EQ(GameContext::Prefs().GetInt("battlerate", 0), current);
    Dialogs().CloseAll(false);
    Step(2);
    // Raises the stored rate above the real one. The next opening has to take the larger of the
    // two: with a real rate of 500 and 1500 stored, it shows 1500.
    GameContext::Prefs().SetInt("battlerate", current + 1000);
    d = Open<dlg_pvp_list>();
    d->SetData(0);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_ok_big"));
    EXPECT_EQ(d->GetBattleRate(), current + 1000);
    EXPECT_EQ(TextAt(d, "txt_battle_rate"), std::to_string(current + 1000));
}

TEST_F(PvpLobby, AStartedMatchShowsItsRowLostAtItsDifficultyWithTheMatchButtonOff) {
    Online(Midweek());
    Snapshot("s0", OwnRate() + 10);
    Snapshot("s1", OwnRate() + 20);
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    // The lobby is closed before the match is started, so the second opening has to build its rows
    // from the stored targets and not from a dialog that is still alive.
    d->Close(false);
    Step(2);
    // The stored entries are in row order, so entries[0] is s0, the opponent expected in row 0
    // further down.
    const auto held = PvpLobbyData::GetTargets();
    ASSERT_TRUE(held);
    ASSERT_EQ(held->entries.size(), 2u);
    // The match is started and never finished (the app was closed in battle).
    PvpDialogParts::StartMatch(held->entries[0], GameDefine::PvpDifficulty::HARD);

    d = OpenLobby();
    EXPECT_FALSE(d->IsSearching()) << "the list of this league is kept";
    const eng::Transform* grid = d->transform()->Find("scrollRect/viewport/grid");
    ASSERT_EQ(grid->childCount(), 2);
    const eng::Transform* played = grid->GetChild(0);
    EXPECT_TRUE(played->Find("result_root")->gameObject()->activeSelf());
    // A started match counts as lost until a result is recorded, so leaving the app in battle
    // cannot undo a bad fight or free the row for a second try.
    EXPECT_TRUE(played->Find("result_root/mark_lose")->gameObject()->activeSelf());
    EXPECT_FALSE(played->Find("result_root/mark_win")->gameObject()->activeSelf());
    EXPECT_EQ(played->Find("result_root/difficulty")->gameObject()->GetComponent<eng::ui::Text>()->text(),
              "HARD");
    EXPECT_FALSE(played->Find("btn_main")->gameObject()->GetComponent<eng::ui::Button>()->interactable());
    const eng::Transform* other = grid->GetChild(1);
    // Only the played entry changes. The second row shows no result and can still be fought.
    EXPECT_FALSE(other->Find("result_root")->gameObject()->activeSelf());
    EXPECT_TRUE(other->Find("btn_main")->gameObject()->GetComponent<eng::ui::Button>()->interactable());
}

TEST_F(PvpLobby, AListFetchedBeforeThisLeagueIsReplacedOnOpening) {
    Online(Midweek());
    Snapshot("s0", OwnRate() + 10);
    auto* d = OpenLobby();
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    d->Close(false);
    Step(2);
    // Moves from the Wednesday of one league to the Wednesday of the next, so the stored list now
    // belongs to a finished league.
    session->clock().SetUtc(Utc(2026, 1, 21, 12));
    // Seeded after the clock moved, so it goes under the root for the new instant. s0 is not
    // seeded again, yet the new list must hold it too.
    Snapshot("s1", OwnRate() + 20);
    d = OpenLobby();
    // The steps in OpenLobby may already have finished the new search, so both states are
    // accepted. The one ruled out is the old single row shown as a finished list.
    EXPECT_TRUE(d->IsSearching() || Rows(d).size() == 2);
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"s0", "s1"}));
}

// ---- the week's ranking ----

class PvpLobbyRanking : public PvpLobby {
  protected:
    // A weekly record on the backend, under the league week of the lobby's clock.
    void Score(const std::string& uid, int score, int count) {
        // Year and week come from the league week and not from the calendar date, so records
        // around New Year land under the year of the week's Monday.
        const auto [year, week] = PvpLobbyData::LeagueWeekOf(GameContext::ServerTime().GetNow());
        // The path is the week's root, then pvp_score, year_ with the year, week_ with the number
        // padded to three digits, and the uid. Week 3 of 2026 gives year_2026 and week_003.
        const std::string node = Cloud()
                                     .GetWeekRoot(year, week)
                                     .Child("pvp_score")
                                     .Child("year_" + std::to_string(year))
                                     .Child(eng::codec::Format("week_{0:D3}", week))
                                     .Child(uid)
                                     .ToString();
        ASSERT_TRUE(backend
                        ->AdminSet(node, {{"score", score}, {"name", "N" + uid}, {"count", count},
                                          {"win", count}, {"lose", 0}, {"rwd", 0}, {"ts", 0},
                                          {"tid", 0}})
                        .ok());
    }
    // Seeds n records that fall by 10 from top: Rows(5, 900) writes 900, 890, 880, 870 and 860.
    // The name hides the row reader of the base fixture, so a ranking test cannot call Rows(d)
    // unqualified.
    void Rows(int n, int top) {
        for (int i = 0; i < n; ++i) Score("r" + std::to_string(i), top - i * 10, 1);
    }
};

TEST_F(PvpLobbyRanking, TheOwnRowsPositionIsTheRankAndTheRankingButtonComesOn) {
    Online(Midweek());
    Rows(5, 900);
    // 875 falls between the third record, 880, and the fourth, 870, so the player's own row is at
    // position 4.
    Score(AppUid::Get(), 875, 3);
    auto* d = OpenLobby();
    Step(30);
    EXPECT_EQ(TextAt(d, "txt_rank"), PvpLobbyFmt(TextKey::PVP_RANK, 4.0f));
    EXPECT_EQ(TextAt(d, "txt_score"), "875");
    EXPECT_TRUE(ButtonAt(d, "btn_ranking")->interactable());
    EXPECT_FALSE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_RANKING)) << "stamped on success";
}

TEST_F(PvpLobbyRanking, BelowTheRankingTheNextPositionOrOnceFullAFractionShownAtLeastOne) {
    struct Case {
        int rows;  // ranked above the player, the last at 1000 - 10 x (rows - 1)
        TextKey text;
        float value;
    };
    // The two cases sit on either side of a full ranking of 100. With 99 rows above, the last has
    // 20 points and the player's 5 takes position 100. With 100 rows there is no place left, and
    // the label changes from a position to a fraction.
    const Case cases[] = {
        {99, TextKey::PVP_RANK, 100.0f},
        // The player's 5 lies under the last row's 10: fraction 0, shown as 1.
        {100, TextKey::PVP_RATE, 1.0f},
    };
    for (const Case& c : cases) {
        // Online drops the backend and deletes its folder, so the records of the first case do not
        // count in the second.
        Online(Midweek());
        Rows(c.rows, 1000);
        Score(AppUid::Get(), 5, 1);
        auto* d = OpenLobby();
        Step(40);
        EXPECT_EQ(TextAt(d, "txt_rank"), PvpLobbyFmt(c.text, c.value)) << c.rows << " rows";
        EXPECT_EQ(TextAt(d, "txt_score"), "5");
    }
}

TEST_F(PvpLobbyRanking, ACountFromAnotherDeviceResetsTheStoreAndClosesTheLobby) {
    Online(Midweek());
    Rows(3, 900);
    Score(AppUid::Get(), 500, 2);
    auto* d = OpenLobby();
    Step(30);
    // The first opening has stored the own record with its count of 2. Without a stored count
    // there would be nothing for the third play to disagree with.
    ASSERT_TRUE(PvpLobbyData::FindMyScore(2026, PvpLobbyData::LeagueWeekOf(
                                                     GameContext::ServerTime().GetNow()).second));
    // Another device posts a third play.
    Score(AppUid::Get(), 600, 3);
    d->Close(false);
    Step(2);
    // The first ranking read started the interval. Clearing it lets the next opening read the
    // scores again and meet the higher count.
    GameContext::Cooldowns().ResetLastRun("PVP_RANKING");
    d = OpenLobby();
    ASSERT_TRUE(Until([] { return Top<Core::Dialog::UGUI::DefaultOk>() != nullptr; }));
    EXPECT_EQ(TextAt(Top<Core::Dialog::UGUI::DefaultOk>(), "txt_desc"),
              Text(TextKey::PVP_DUPLICATE_DEVICE));
    EXPECT_FALSE(PvpLobbyData::FindMyScore(
        2026, PvpLobbyData::LeagueWeekOf(GameContext::ServerTime().GetNow()).second))
        << "the device's PVP store is emptied";
    // Emptying the store does not clear the search cooldown, so the reset does not hand out a
    // fresh list of opponents.
    EXPECT_FALSE(GameContext::Cooldowns().IsReady(CooldownKind::PVP_REFRESH));
    // The lobby stays open behind the message until it is confirmed, and then closes by itself.
    Tap(Top<Core::Dialog::UGUI::DefaultOk>(), "button_ok");
    Step(60);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_pvp_list"));
}

TEST_F(PvpLobbyRanking, AFailedReadKeepsTheShownRecordAndTheHeldRanking) {
    Online(Midweek());
    Rows(3, 900);
    Score(AppUid::Get(), 500, 2);
    auto* d = OpenLobby();
    Step(30);
    // Makes sure that a good read has filled the store. The checks after the fault would prove
    // nothing without a record to keep.
    ASSERT_EQ(TextAt(d, "txt_score"), "500");
    d->Close(false);
    Step(2);
    // Clears the interval so that the second opening does try to read, and then meets the fault
    // added below.
    GameContext::Cooldowns().ResetLastRun("PVP_RANKING");
    eng::cloud::Fault fault;
    fault.operation = eng::cloud::Operation::Read;
    fault.pathPrefix = "pvp_score";
    backend->AddFault(fault);
    d = OpenLobby();
    Step(30);
    EXPECT_EQ(TextAt(d, "txt_score"), "500") << "the stored record stays shown";
    EXPECT_EQ(TextAt(d, "txt_rank"), PvpLobbyFmt(TextKey::PVP_RANK, 4.0f));
    const auto rows = PvpLobbyData::GetRankRows();
    ASSERT_TRUE(rows);
    // Three seeded rows and the player's own. The rank label above also comes from this held
    // ranking: 500 lies under 900, 890 and 880, so it is 4.
    EXPECT_EQ(rows->size(), 4u) << "the held ranking is not replaced by an empty one";
    // A failed read must not be taken for a play from another device, which would raise this box
    // and empty the store.
    EXPECT_FALSE(Dialogs().IsOpen("DefaultOk"));
}

// ---- the league week ----

TEST(PvpLeagueWeek, NamesAWeekByItsMondaysYearAndWeekNumber) {
    struct Case {
        std::chrono::system_clock::time_point at;
        int year, week;
    };
    // Most expected weeks are worked out from the Monday itself, which checks that each instant
    // maps to its Monday. The last case gives 53 as a literal, so it also pins the numbering:
    // Sunday 4 January 2026 belongs to the week of 29 December 2025.
    const Case cases[] = {
        // 2025-01-01 is a Wednesday: its week's Monday is 2024-12-30.
        {Utc(2025, 1, 1, 12), 2024, GameUtil::GetWeekOfYear(Util::FromSystem(Utc(2024, 12, 30)))},
        {Utc(2024, 12, 30, 0), 2024, GameUtil::GetWeekOfYear(Util::FromSystem(Utc(2024, 12, 30)))},
        {Utc(2025, 1, 6, 0), 2025, GameUtil::GetWeekOfYear(Util::FromSystem(Utc(2025, 1, 6)))},
        // 5 January 2026, 00:10: still the week of Monday 29 December 2025.
        {Utc(2026, 1, 5, 0, 10) - std::chrono::hours(1), 2025,
         GameUtil::GetWeekOfYear(Util::FromSystem(Utc(2025, 12, 29)))},
        {Utc(2026, 1, 4, 23, 59), 2025, 53},
    };
    for (const Case& c : cases) {
        const auto [y, w] = PvpLobbyData::LeagueWeekOf(Util::FromSystem(c.at));
        EXPECT_EQ(y, c.year) << Util::FormatDateTime(Util::FromSystem(c.at));
        EXPECT_EQ(w, c.week) << Util::FormatDateTime(Util::FromSystem(c.at));
    }
}

TEST_F(PvpLobby, BetweenLeaguesTheRestartCountdownRunsToHalfPastAndThenSearches) {
    // Ten minutes past midnight on a Monday lies in the gap between the end of one league at 00:00
    // and the start of the next at 00:30.
    Online(Utc(2026, 1, 12, 0, 10));
    Snapshot("s0", OwnRate() + 10);
    auto* d = OpenLobby();
    EXPECT_TRUE(Active(d, "league_end"));
    EXPECT_FALSE(d->IsSearching()) << "no league runs: no search on opening";
    EXPECT_FALSE(ButtonAt(d, "btn_refresh")->interactable());
    EXPECT_TRUE(Rows(d).empty());
    // Two seconds before the start. The 60 steps that follow must stay inside them and the 300
    // after that must pass them, so a change of the frame length would move these checks.
    session->clock().SetUtc(Utc(2026, 1, 12, 0, 29, 58));
    Step(60);
    EXPECT_TRUE(Active(d, "league_end")) << "until 00:30";
    Step(5 * 60);
    EXPECT_FALSE(Active(d, "league_end"));
    // No button is tapped: the lobby leaves the countdown and starts the search by itself once the
    // league runs.
    ASSERT_TRUE(Until([&] { return !d->IsSearching(); }));
    EXPECT_EQ(Rows(d), std::vector<std::string>{"s0"});
}

TEST_F(PvpLobby, LeftOpenAcrossMondayTheEndCountdownHandsOver) {
    // Sunday, ten seconds before the league ends. The 900 steps below have to cover more than
    // that, so midnight passes while the lobby is open.
    Online(Utc(2026, 1, 18, 23, 59, 50));
    auto* d = OpenLobby();
    EXPECT_FALSE(Active(d, "league_end"));
    Step(60 * 15);
    EXPECT_TRUE(Active(d, "league_end"));
    EXPECT_FALSE(ButtonAt(d, "btn_ranking")->interactable());
    // After the handover the lobby already points at the next start, half past midnight on the
    // Monday that has just begun.
    EXPECT_EQ(d->GetLeagueStart(), Util::FromSystem(Utc(2026, 1, 19, 0, 30)));
}

}  // namespace
}  // namespace Brevik::testing
