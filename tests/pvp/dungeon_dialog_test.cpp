// The dungeon dialog on the game's road: opened through the dialog manager, answered by taps,
// over a local backend whose dungeon nodes the operator seeded, on a manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/main/sc_main.h"
#include "app/network_loading_indicator.h"
#include "app/scene_table.h"
#include "data/recharge_counter.h"
#include "dialogs/dlg_help.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/system_road.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/scene_mover.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "platform/ui/list_view.h"
#include "player/user_data.h"
#include "pvp/dlg_challenge_select_mode.h"
#include "pvp/dlg_dungeon.h"
#include "pvp/dlg_dungeon_ranking.h"
#include "pvp/dlg_dungeon_ready.h"
#include "pvp/dlg_dungeon_stage_item.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_profile.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;
using GameDefine::TextKey;
using nlohmann::json;
using Clock = std::chrono::system_clock;

// Builds a UTC time with no time zone applied, so the dates in the tests do not move with the
// machine. Utc(2025, 3, 5, 12) is noon on 5 March.
Clock::time_point Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

// Converts to the tick count in which the save keeps its dungeon stamp; the tests write it under
// dungeon_ts as a decimal string.
std::int64_t Ticks(Clock::time_point t) {
    return Util::ToTicks(Util::FromSystem(t));
}

// A Wednesday in the middle of a year: week 10 of 2025.
const Clock::time_point kNoon = Utc(2025, 3, 5, 12);

// Each case calls Online first, then seeds opponents or scores, then opens the dialog, because the
// request goes out on opening. Run lets the backend deliver its answers, while Frames advances the
// game without them.
class DungeonDialog : public SystemRoad {
  protected:
    // A run at `utc` (the trusted clock) on the save, signed in to a new local backend.
    void Online(Clock::time_point utc, const json& save = json{{"nick", "Tester"}},
                const MasterEdit& edit = {}) {
        // The old backend is let go before the new run, since its clock functions hold a raw
        // pointer to the runtime they were made with.
        backend.reset();
        Fresh(save, edit);
        session->clock().SetUtc(utc);
        GameContext::ServerTime().SetSynced(true);
        eng::cloud::LocalBackendOptions o;
        // With polled delivery an answer arrives just when the test lets it, which makes the state
        // between request and answer something a test can look at.
        o.delivery = eng::cloud::Delivery::Polled;
        o.rules = ShippedRules();
        o.deviceId = AppUid::Get();
        eng::Runtime* runtime = &session->runtime();
        // The backend takes both its clocks from the runtime, so moving the session's clock moves
        // the backend's time along with the game's.
        o.monotonicSeconds = [runtime] { return runtime->clock().Monotonic(); };
        o.utcNow = [runtime] { return runtime->clock().UtcNow(); };
        // The growing number gives each backend its own folder, so a second Online in the same
        // test starts without the opponents and scores of the first.
        backend = std::make_shared<eng::cloud::LocalBackend>(
            paths.scratch / ("dungeon-cloud-" + std::to_string(++clouds_)), o);
        GameContext::CloudBackend().UseBackend(backend);
        auto init = GameContext::CloudBackend().Initialize();
        ASSERT_TRUE(Until([&] { return init.IsCompleted(); }));
        // Completion alone does not mean success, so readiness is checked separately before
        // signing in.
        ASSERT_TRUE(GameContext::CloudBackend().IsReady());
        SignIn();
        // The help of a first visit is not what these cases look at.
        GameContext::Prefs().SetInt(dlg_dungeon::kFirstPref, 1);
    }
    // An operator-written opponent snapshot under dungeon_data/<node>.
    void Opponent(const std::string& node, const std::string& uid, int rate) {
        // The given rate is stored as it is, although the empty lists would not produce it. That
        // is enough for fetched rows; a test that reads the stored copy back uses DeviceWritten
        // instead.
        const json dto = {{"uid", uid},
                          {"nick", "N" + uid},
                          {"battle_rate", rate},
                          {"monsters", json::array()},
                          {"heroes", json::array()},
                          {"upgrade", json::array()},
                          {"treasure", json::array()},
                          {"p_equip", json::array()},
                          {"summon_order", json::array()}};
        ASSERT_TRUE(backend->AdminSet("dungeon_data/" + node + "/" + uid, dto).ok());
    }
    // A snapshot as a device writes it: its battle rate is the one its monster gives, so a
    // stored copy reads back the same rate. Gives the rate.
    int DeviceWritten(const std::string& node, const std::string& uid, int level) {
        // The rate of 1 just fills the field until the profile has been built; the monster's level
        // is what makes the rates differ.
        json dto = {{"uid", uid},
                    {"nick", "N" + uid},
                    {"battle_rate", 1},
                    {"monsters", json::array({{{"uid", 1},
                                               {"id", "mon_slime"},
                                               {"level", level},
                                               {"ev_count", 0},
                                               {"add_lv", 0}}})},
                    {"heroes", json::array()},
                    {"upgrade", json::array()},
                    {"treasure", json::array()},
                    {"p_equip", json::array()},
                    {"summon_order", json::array()}};
        // The profile is built from the record and written out again to get the rate the game
        // itself works out; that rate then replaces the 1 before the record is stored.
        const PvpProfile profile(GameContext::MasterDatabase(),
                                 eng::codec::FromJson<PvpProfile::DTO>(dto), "test");
        dto["battle_rate"] = profile.ToDto().battle_rate;
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
        // function that gives one.
        EXPECT_TRUE(backend->AdminSet("dungeon_data/" + node + "/" + uid, dto).ok());
        return dto["battle_rate"].get<int>();
    }
    // Names the users op-1, op-2 and so on in the order given, so the ids say nothing about the
    // order of the rates.
    void Opponents(const std::string& node, const std::vector<int>& rates) {
        for (std::size_t i = 0; i < rates.size(); ++i)
            Opponent(node, "op-" + std::to_string(i + 1), rates[i]);
    }
    static std::string WeekNode(int week) {
        char buffer[16];
        // The week is padded to three digits: 10 gives week_010 and 53 gives week_053. The buffer
        // has room for that, and snprintf cuts anything longer instead of overrunning.
        std::snprintf(buffer, sizeof buffer, "week_%03d", week);
        return buffer;
    }
    // An operator-written dungeon score of that week.
    void Score(int year, int week, const std::string& uid, int score, const std::string& name) {
        // The path starts from the week root the game itself uses, then names the year and the
        // week again below it, so both have to match what the dialog asks for.
        const std::string path = GameContext::CloudBackend()
                                     .GetWeekRoot(year, week)
                                     .Child("dungeon_score")
                                     .Child("year_" + std::to_string(year))
                                     .Child(WeekNode(week))
                                     .Child(uid)
                                     .ToString();
        ASSERT_TRUE(backend->AdminSet(path, {{"score", score}, {"name", name}, {"ts", 1}}).ok());
    }

    dlg_dungeon* OpenDungeon(int inBattle = 0) {
        auto* d = Open<dlg_dungeon>(DialogOption::STOP_TIME_SCAIL | DialogOption::BLACK_MASK);
        // A value other than zero opens the dialog as from within a battle, which Data() then
        // reports.
        d->SetData(inBattle);
        return d;
    }
    // Opened and its opponents arrived (or the backend answered without any).
    dlg_dungeon* OpenAndLoad(std::size_t expected, int inBattle = 0) {
        auto* d = OpenDungeon(inBattle);
        // With an expected count of 0 this holds at once, since the list starts out empty. It then
        // proves nothing about an answer, and just the frames that follow give the dialog time to
        // settle.
        EXPECT_TRUE(Until([&] { return d->Opponents().size() == expected; }, 600))
            << d->Opponents().size();
        Run(30);
        return d;
    }
    // Keeps the dialog's own order, so comparing with a vector checks the sorting as well as the
    // values.
    static std::vector<int> Rates(const dlg_dungeon* d) {
        std::vector<int> rates;
        for (const auto& o : d->Opponents()) rates.push_back(o.GetProfile().GetBattleRate());
        return rates;
    }
    static bool ChildActive(const eng::Component* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    static std::string ChildText(const eng::Component* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // The dungeon stamp lies on today's date and not after now.
    static bool StampedToday() {
        using std::chrono::days;
        // Both halves are needed: a stamp later today would pass on the date alone, and
        // yesterday's would pass on not being ahead. The dates are UTC days.
        const auto stamp = User().GetUserData().GetDungeonTime();
        const auto now = GameContext::ServerTime().GetNow();
        return stamp <= now && std::chrono::floor<days>(stamp) == std::chrono::floor<days>(now);
    }
    static RechargeCounter& Counter() {
        return User().GetUserData().GetOrAddTicket(dlg_dungeon::kEntryKey, 0);
    }
    // Closes every dialog as the player would leave them.
    void CloseAll() {
        // The frames afterwards let the closing finish before the test opens the dialog again.
        Dialogs().CloseAll(false);
        Run(3);
    }

  private:
    int clouds_ = 0;
};

TEST_F(DungeonDialog, TheHelpOpensOnTheFirstVisitOnly) {
    Online(kNoon);
    // Online marks the first visit as done, so this has to come after it and before the dialog
    // opens.
    GameContext::Prefs().SetInt(dlg_dungeon::kFirstPref, 0);
    Opponents(WeekNode(10), {800});
    OpenAndLoad(1);
    EXPECT_NE(Top<Dialogs::dlg_help>(), nullptr);
    EXPECT_EQ(GameContext::Prefs().GetInt(dlg_dungeon::kFirstPref, 0), 1);
    CloseAll();
    // The second opening in the same run finds the preference set by the first, so the dungeon
    // itself is on top.
    OpenAndLoad(1);
    EXPECT_EQ(Top<Dialogs::dlg_help>(), nullptr);
    EXPECT_NE(Top<dlg_dungeon>(), nullptr);
}

TEST_F(DungeonDialog, RowsGoByBattleRateWeakestFirst) {
    Online(kNoon);
    // Seeded out of order, so that the rising rates below can come just from the dialog's sorting.
    Opponents(WeekNode(10), {1200, 800, 950});
    auto* d = OpenAndLoad(3);
    EXPECT_EQ(Rates(d), (std::vector<int>{800, 950, 1200}));
    for (int i = 0; i < 3; ++i) {
        auto* row = d->RowAt(i);
        ASSERT_NE(row, nullptr) << i;
        // The row shows the rate of its own opponent, which ties the visible rows to the sorted
        // list.
        EXPECT_EQ(ChildText(row, "score"), std::to_string(Rates(d)[static_cast<std::size_t>(i)]));
        EXPECT_EQ(ChildText(row, "txt_name"),
                  GameContext::LocalizeManager().FormatSystemText(TextKey::DUNGEON_STAGE_FORMAT, i + 1));
    }
    // The stamp is the day's: the run belongs to today.
    EXPECT_TRUE(StampedToday());
    // The ranking manager holds the same three as its targets; they are what a later opening on
    // the same date shows.
    ASSERT_NE(GameContext::DungeonRanking().GetTargets(), nullptr);
    EXPECT_EQ(GameContext::DungeonRanking().GetTargets()->GetEntries().size(), 3u);
}

TEST_F(DungeonDialog, TheSameDateShowsTheStoredOpponentsWithoutAsking) {
    Online(kNoon);
    std::vector<int> rates;
    // The levels are out of order on purpose, and the expected rates are sorted to match the rows.
    for (const int level : {30, 1, 12}) rates.push_back(DeviceWritten(WeekNode(10), "op-" + std::to_string(level), level));
    std::sort(rates.begin(), rates.end());
    // If the levels all gave the same rate, the order could not be told and the comparisons below
    // would be empty.
    ASSERT_LT(rates.front(), rates.back());
    auto* d = OpenAndLoad(3);
    EXPECT_EQ(d->FetchCount(), 1);
    EXPECT_EQ(Rates(d), rates);
    CloseAll();
    // A restart reads the opponents back from the device; the backend would not answer.
    GameContext::DungeonRanking().Init();
    Silence(eng::cloud::Operation::Read, "dungeon_data");
    // Noon plus eleven hours is 23:00, still the same date, so the stored opponents remain good.
    session->clock().SetUtc(kNoon + std::chrono::hours(11));
    d = OpenDungeon();
    // Looked at straight after opening, with no frames in between: stored opponents have to be
    // there at once, and no request may have been counted.
    EXPECT_EQ(d->FetchCount(), 0);
    EXPECT_EQ(Rates(d), rates);
}

TEST_F(DungeonDialog, TheCurrentStageIsTheOnlyChoosableRowAndTheListMovesToIt) {
    struct Case {
        int current;
        float movedTo;  // the row index the list shows first once moved
    };
    // Eight stages so that the list can scroll.
    const MasterEdit eight = [](const std::string& name, std::vector<json>& rows) {
        // Leaves other tables alone, and an empty one too, since there would be no row to copy.
        if (name != "DungeonMap" || rows.empty()) return;
        // A copy and not a reference, because push_back may move the rows while the loop still
        // needs the first one.
        const json first = rows.front();
        while (rows.size() < 8) {
            json r = first;
            // The new ids carry on from the row count: with three rows in the sample the copies
            // get 4 to 8.
            r["pid"] = static_cast<int>(rows.size()) + 1;
            r["MapId"] = static_cast<int>(rows.size()) + 1;
            rows.push_back(r);
        }
    };
    // Once moved, the list shows the stage before the current one first: stage index 2 moves it to
    // row 1, while index 0 has nothing before it and stays at the top.
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.current);
        // The stamp is 10:00 on the same day. With one from an earlier date the opening would
        // reset cur_dungeon to 0 and the second case would be lost.
        Online(kNoon,
               json{{"nick", "Tester"},
                    {"cur_dungeon", c.current},
                    {"dungeon_ts", std::to_string(Ticks(kNoon - std::chrono::hours(2)))}},
               eight);
        Opponents(WeekNode(10), {100, 200, 300, 400, 500, 600, 700, 800});
        // OpenAndLoad is not used, since its extra frames could run past the short wait checked
        // below.
        auto* d = OpenDungeon();
        ASSERT_TRUE(Until([&] { return d->Opponents().size() == 8; }, 600));
        EXPECT_EQ(User().GetUserData().GetCurrentDungeon(), c.current) << "the run is today's";
        // Going one past the current row covers all three states. With current 2, rows 0 and 1
        // show a result, row 2 can be chosen and row 3 is locked.
        for (int i = 0; i <= c.current + 1; ++i) {
            SCOPED_TRACE(i);
            auto* row = d->RowAt(i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(ChildActive(row, "result_root"), i < c.current);
            EXPECT_EQ(ChildActive(row, "lock_root"), i > c.current);
            EXPECT_EQ(row->MainButton()->IsInteractable(), i == c.current);
        }
        auto* list = d->List();
        ASSERT_NE(list, nullptr);
        // Not before the 0.1 s wait.
        Run(3);
        EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
        RunSeconds(0.5f);
        // The target is asked of the list itself, so the check does not depend on the height of a
        // row.
        EXPECT_NEAR(list->scrollPosition(), list->GetScrollPositionForDataIndex(static_cast<int>(c.movedTo)),
                    0.5f);
        CloseAll();
    }
}

TEST_F(DungeonDialog, AStageRowAsksTheReadyDialogWhoseYesTellsWhyNoBattleStarts) {
    // Ten seconds before midnight: enough for the first taps to fall on this day, and little
    // enough for the test to wait out.
    Online(Utc(2025, 3, 5, 23, 59, 50));
    Opponents(WeekNode(10), {800, 950});
    auto* d = OpenAndLoad(2);
    // A locked row's button does nothing.
    Tap(*d->RowAt(1)->MainButton()->gameObject());
    Run(30);
    EXPECT_EQ(Top<dlg_dungeon_ready>(), nullptr);

    Tap(*d->RowAt(0)->MainButton()->gameObject());
    Run(30);
    ASSERT_NE(Top<dlg_dungeon_ready>(), nullptr);
    Answer("button_yes");
    // The save has no monsters placed, so the yes gets this message first and the stage is not
    // started.
    EXPECT_EQ(TopBox(), Text(TextKey::EMPTY_BATTLE_MONSTER));
    Answer("button_ok");

    // Past midnight the countdown ends on league_end and the day's run is over.
    EXPECT_FALSE(Active(d, "league_end"));
    // Twelve seconds take the clock over midnight with the dialog still open; it has to notice the
    // end of the day by itself.
    RunSeconds(12.0f);
    EXPECT_TRUE(Active(d, "league_end"));
    Tap(*d->RowAt(0)->MainButton()->gameObject());
    Run(30);
    ASSERT_NE(Top<dlg_dungeon_ready>(), nullptr);
    Answer("button_yes");
    // The same row and the same answer now meet the date check, which comes ahead of the one for
    // an empty team: the team is still empty, yet the message is about the end of the run.
    EXPECT_EQ(TopBox(), Text(TextKey::DUNGEON_END));
    EXPECT_EQ(GameContext::DungeonRanking().GetCurrentMatchRecord(), nullptr) << "no battle starts";
}

TEST_F(DungeonDialog, TheCountdownRunsOnRealTimeUntilTheReset) {
    Online(Utc(2025, 3, 5, 22));
    Opponents(WeekNode(10), {800});
    auto* d = OpenAndLoad(1);
    const std::string prefix = Text(TextKey::UNTIL_DUNGEON_RESET);
    const std::string first = TextAt(d, "txt_remaintime_end");
    // rfind from position 0 matches just at the start, so this asks whether the label begins with
    // the prefix.
    EXPECT_EQ(first.rfind(prefix, 0), 0u) << first;
    // The reset is the next UTC midnight, here two hours after the opening at 22:00.
    EXPECT_EQ(d->NextReset(), Util::FromSystem(Utc(2025, 3, 6)));
    // The game stopped behind the dialog does not stop it.
    session->runtime().time().SetTimeScale(0);
    RunSeconds(2.5f);
    EXPECT_NE(TextAt(d, "txt_remaintime_end"), first);
}

TEST_F(DungeonDialog, TheHealIsPaidOnceADayAndNotForAnEmptyBoard) {
    const json board = json::array({{{"r", 1}, {"c", 2}, {"h", 40}, {"mh", 90}, {"set", 1}}});
    // Stamped 11:00 today, so that opening keeps the run and with it the saved board; a stamp of
    // another day would start it anew.
    const std::string today = std::to_string(Ticks(kNoon - std::chrono::hours(1)));
    // An empty board: "Full", nothing spent.
    Online(kNoon, json{{"nick", "Tester"}, {"gem", 300}, {"dungeon_ts", today}});
    auto* d = OpenDungeon();
    Run(30);
    Tap(d, "btn_recovery");
    Run(30);
    ASSERT_NE(Top<Dialogs::dlg_pay_yesno>(), nullptr);
    Answer("button_yes");
    // The emptiness is found after the yes, not before the question, and neither the gems nor the
    // day's count may move.
    EXPECT_EQ(TopBox(), "Full");
    EXPECT_EQ(User().GetUserData().GetGem(), 300);
    EXPECT_EQ(User().GetUserData().GetDungeonHealCount(), 0);
    CloseAll();

    // A board: healed for the price, then the day's limit.
    Online(kNoon, json{{"nick", "Tester"}, {"gem", 300}, {"dungeon_ts", today}, {"dungeontile", board}});
    d = OpenDungeon();
    Run(30);
    ASSERT_EQ(User().GetUserData().GetTileRecords().size(), 1u);
    Tap(d, "btn_recovery");
    Run(30);
    Answer("button_yes");
    // The heal costs 100: 300 becomes 200, and the board's records are gone.
    EXPECT_EQ(User().GetUserData().GetGem(), 200);
    EXPECT_TRUE(User().GetUserData().GetTileRecords().empty());
    // Read from the stored save and not from memory, so the day's limit also holds after a
    // restart.
    EXPECT_EQ(StoredJson().value("dungeon_heal_c", 0), 1);
    Tap(d, "btn_recovery");
    Run(30);
    // The second tap of the day meets the limit before any price is asked, so there is no question
    // to answer.
    EXPECT_EQ(TopBox(), Text(TextKey::USE_LIMIT_ONCE_DAY));
    EXPECT_EQ(User().GetUserData().GetGem(), 200);
}

TEST_F(DungeonDialog, TheRefillOpensNothingWhenFullAndPaysNothingWhenItFilledMeanwhile) {
    Online(kNoon, json{{"nick", "Tester"}, {"gem", 100}});
    Opponents(WeekNode(10), {800});
    auto* d = OpenAndLoad(1);
    ASSERT_TRUE(Counter().IsFull());
    Tap(d, "btn_playrecovery");
    Run(30);
    EXPECT_EQ(Top<dlg_dungeon>(), d) << "a full counter asks nothing";

    Counter().Use(1);
    Tap(d, "btn_playrecovery");
    Run(30);
    ASSERT_NE(Top<Dialogs::dlg_pay_yesno>(), nullptr);
    Counter().Refill();  // as the timer fills it while the question is open
    Answer("button_yes");
    // The counter is looked at again when the answer comes, not just when the question opens, so a
    // yes to a question that has become pointless costs nothing.
    EXPECT_EQ(User().GetUserData().GetGem(), 100);

    Counter().Use(2);
    Tap(d, "btn_playrecovery");
    Run(30);
    Answer("button_yes");
    // The price does not depend on how much is missing: two entries were used and 100 becomes 90.
    EXPECT_EQ(User().GetUserData().GetGem(), 90);
    EXPECT_TRUE(Counter().IsFull());
    RunSeconds(1.5f);
    // The maximum is read from the counter, so the expected label follows the master data.
    const std::string full = std::to_string(Counter().GetMax());
    EXPECT_EQ(TextAt(d, "txt_current_playcount"), full + "/" + full);
}

TEST_F(DungeonDialog, TheWeekNearNewYearIsNamedByItsMonday) {
    struct Case {
        Clock::time_point now;
        const char* what;
    };
    // Both days belong to the week that began on Monday 30 December 2024, so they count as week 53
    // of 2024. The Wednesday is the first day of the new year and the Sunday is the last day of
    // that week.
    for (const Case c : {Case{Utc(2025, 1, 1, 12), "Wednesday 1 January"},
                         Case{Utc(2025, 1, 5, 23), "Sunday 5 January"}}) {
        SCOPED_TRACE(c.what);
        Online(c.now);
        Opponents(WeekNode(53), {800});
        Score(2024, 53, "rival-1", 7, "Rin");
        // The same week number under the calendar year of the clock: a dialog that took the year
        // from today's date would show this entry instead of Rin.
        Score(2025, 53, "rival-2", 9, "Wrong");
        auto* d = OpenAndLoad(1);
        EXPECT_EQ(d->RankingWeek().year, 2024);
        EXPECT_EQ(d->RankingWeek().week, 53);
        // The scores come by a request of their own, so having the opponents does not mean the
        // ranking is there.
        ASSERT_TRUE(Until([] { return GameContext::DungeonRanking().IsRankScoreListOf(2024, 53); }));
        Tap(d, "btn_ranking");
        Run(30);
        auto* ranking = Top<dlg_dungeon_ranking>();
        ASSERT_NE(ranking, nullptr);
        // Other rows may be in the list too, so the test looks for the two names and not for an
        // exact set.
        std::vector<std::string> names;
        for (const auto& r : ranking->Rows()) names.push_back(r.GetName());
        EXPECT_NE(std::find(names.begin(), names.end(), "Rin"), names.end())
            << ::testing::PrintToString(names);
        EXPECT_EQ(std::find(names.begin(), names.end(), "Wrong"), names.end());
        CloseAll();
    }
}

TEST_F(DungeonDialog, TheRankingIsNotReadyUntilItsWeekArrives) {
    Online(kNoon);
    Score(2025, 10, "rival-1", 7, "Rin");
    auto* d = OpenDungeon();
    Frames(30);  // opened; the backend is not polled: no answer yet
    ASSERT_FALSE(GameContext::DungeonRanking().IsRankScoreListOf(2025, 10));
    // The loading overlay keeps taps off while the request runs: the button is pressed as
    // a tap that came before it would press it.
    ASSERT_TRUE(GameContext::NetworkLoading().IsShowing());
    ButtonAt(d, "btn_ranking")->onClick().Invoke();
    Frames(30);
    EXPECT_EQ(TopBox(), "Not Ready");
    // Waits for the overlay to go as well as for the scores, because it would swallow the taps
    // that follow.
    ASSERT_TRUE(Until([] {
        return GameContext::DungeonRanking().IsRankScoreListOf(2025, 10) &&
               !GameContext::NetworkLoading().IsShowing();
    }));
    // The "Not Ready" box has been open all the while and must be closed before the ranking button
    // can be reached.
    Answer("button_ok");
    Tap(d, "btn_ranking");
    Run(30);
    auto* ranking = Top<dlg_dungeon_ranking>();
    ASSERT_NE(ranking, nullptr);
    ASSERT_FALSE(ranking->Rows().empty());
    EXPECT_EQ(ranking->Rows().front().GetName(), "Rin");
}

TEST_F(DungeonDialog, AStampAheadOfTheClockOnAnotherDateReadsAsNow) {
    // No stored opponents: they are fetched, the run stays.
    const std::string ahead = std::to_string(Ticks(kNoon + std::chrono::hours(24 * 3)));
    // The stamp is 8 March while the clock says 5 March. The run is kept and its stamp is brought
    // back to now, so a clock that once ran ahead does not cost the player the progress.
    Online(kNoon, json{{"nick", "Tester"}, {"cur_dungeon", 1}, {"dungeon_ts", ahead}});
    Opponents(WeekNode(10), {800, 950});
    auto* d = OpenAndLoad(2);
    EXPECT_EQ(User().GetUserData().GetCurrentDungeon(), 1);
    EXPECT_TRUE(StampedToday());
    CloseAll();

    // Stored opponents of a date the device clock was ahead to: shown, the run kept, and the
    // next date resets it.
    const auto later = kNoon + std::chrono::hours(24 * 3);
    Online(later, json{{"nick", "Tester"},
                       {"cur_dungeon", 1},
                       {"dungeon_ts", std::to_string(Ticks(later - std::chrono::hours(1)))}});
    Opponents(WeekNode(10), {800, 950});
    OpenAndLoad(2);
    CloseAll();
    // Back to 5 March, with opponents stored and a stamp from the 8th. The read is silenced next,
    // so whatever rows appear can just be the stored ones.
    session->clock().SetUtc(kNoon);
    Silence(eng::cloud::Operation::Read, "dungeon_data");
    d = OpenDungeon();
    EXPECT_EQ(Rates(d), (std::vector<int>{800, 950}));
    EXPECT_EQ(d->FetchCount(), 0);
    EXPECT_EQ(User().GetUserData().GetCurrentDungeon(), 1);
    EXPECT_TRUE(StampedToday());
    CloseAll();
    // The stamp was brought back to 5 March by the opening before, so 6 March counts as a new
    // date. Had it stayed on the 8th, this would still look like a stamp from ahead.
    session->clock().SetUtc(kNoon + std::chrono::hours(24));
    OpenDungeon();
    EXPECT_EQ(User().GetUserData().GetCurrentDungeon(), 0) << "the next date resets the run";
}

TEST_F(DungeonDialog, AWeekWithoutOpponentsFallsBackToTheDefaultOnes) {
    Online(kNoon);
    // The week before has an opponent too, which shows that the fallback goes to the default node
    // and not to an older week: 111 must not appear.
    Opponents(WeekNode(9), {111});
    Opponents("default", {300, 200});
    auto* d = OpenAndLoad(2);
    EXPECT_EQ(Rates(d), (std::vector<int>{200, 300}));
}

TEST_F(DungeonDialog, NoAnswerLeavesTheListEmptyAndTheDialogUsable) {
    Online(kNoon);
    Fail(eng::cloud::Operation::Read, "dungeon_data");
    auto* d = OpenDungeon();
    // A fixed number of frames, because the list is empty from the start and waiting for it to be
    // empty would end at once.
    Run(120);
    EXPECT_TRUE(d->Opponents().empty());
    // The tap also shows that the loading overlay is gone after the failure; it would keep the
    // button from being reached.
    Tap(d, "btn_recovery");
    Run(30);
    EXPECT_NE(Top<Dialogs::dlg_pay_yesno>(), nullptr);
}

TEST_F(DungeonDialog, InBattleItsCloseLeavesTheBattleForTheMainSceneWithoutAnAd) {
    for (const bool viaMask : {false, true}) {
        SCOPED_TRACE(viaMask ? "the mask" : "btn_close");
        Online(kNoon, json{{"nick", "Tester"}, {"last_map", 3}, {"last_stage", 6}});
        Scene::RegisterScenes();
        // No opponents are expected, and the 1 opens the dialog as from a battle.
        auto* d = OpenAndLoad(0, 1);
        EXPECT_TRUE(d->Data());
        // Checked before leaving: if the cooldown were not ready now, an unchanged value
        // afterwards would say nothing about an ad.
        const bool adDue = GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::ADS_GAMECLEAR);
        EXPECT_TRUE(adDue);
        // The mask has to lead out of the battle just as the button does, and not merely close the
        // dialog over it.
        if (viaMask)
            TapMask();
        else
            Tap(d, "btn_close");
        EXPECT_TRUE(GameContext::SceneMover().IsLoading());
        EXPECT_TRUE(Until([] {
            return dynamic_cast<Scene::ScMain*>(GameContext::SceneMover().GetCurrentScene()) !=
                   nullptr;
        }));
        EXPECT_EQ(GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::ADS_GAMECLEAR), adDue)
            << "the dungeon's leave shows no interstitial";
    }
}

TEST_F(DungeonDialog, FromTheMenuItsCloseOnlyCloses) {
    Online(kNoon);
    auto* d = OpenAndLoad(0);
    // Opened without the battle flag, so the same kind of close must not start a scene change.
    EXPECT_FALSE(d->Data());
    Tap(d, "btn_ok");
    Run(40);
    EXPECT_FALSE(Dialogs().IsOpen(dlg_dungeon::kDialogName));
    EXPECT_FALSE(GameContext::SceneMover().IsLoading());
}

TEST_F(DungeonDialog, ComingBackFromAPausePressesClose) {
    Online(kNoon);
    OpenAndLoad(0);
    session->runtime().application().SetPaused(true);
    // Frames pass while paused, so that the dialog sees the pause before the return from it.
    Run(2);
    session->runtime().application().SetPaused(false);
    Run(40);
    EXPECT_FALSE(Dialogs().IsOpen(dlg_dungeon::kDialogName));
}

TEST_F(DungeonDialog, TheHubsDungeonButtonOpensIt) {
    // The unlock row is added here as well, with last_map at the same value 2, so that the hub's
    // button is open.
    Online(kNoon, json{{"nick", "Tester"}, {"last_map", 2}}, [](const std::string& name,
                                                              std::vector<json>& rows) {
        if (name == "CommonValueMaster")
            rows.push_back(json{{"CommonId", 9001}, {"Key", "UNLOCK_CHALLENGE_DUNGEON"},
                                {"CommonValue", "2"}, {"CommonDisp", ""}, {"ETC", ""}});
    });
    Opponents(WeekNode(10), {800});
    auto* hub = Open<dlg_challenge_select_mode>(DialogOption::STOP_TIME_SCAIL | DialogOption::BLACK_MASK);
    hub->SetData();
    Run(30);
    Tap(hub, "btn_dungeon");
    // The hub opens the dialog by itself, so it is picked up from the top of the stack; the wait
    // for its opponent follows separately.
    auto* d = Top<dlg_dungeon>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Until([&] { return d->Opponents().size() == 1; }));
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::MENU_DUNGEON));
    EXPECT_FALSE(d->Data());
}

TEST_F(DungeonDialog, ItsTemplatesBindEveryField) {
    Online(kNoon);
    Opponents(WeekNode(10), {800, 950});
    // The sink has to exist before the dialog opens, since messages about fields that were not
    // found come while the templates are bound.
    eng::log::TestSink sink;
    auto* d = OpenAndLoad(2);
    // Asking for a row makes sure the row template has been bound too, not just the dialog's own.
    ASSERT_NE(d->RowAt(0), nullptr);
    std::vector<std::string> missing;
    for (const auto& r : sink.Records())
        if (r.message.find("can't find") != std::string::npos) missing.push_back(r.message);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace Brevik::testing
