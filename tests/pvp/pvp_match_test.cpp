// A PVP match on the game's whole road: a game booted by the entry scene on a manual clock,
// the menu's PVP entry opens the lobby, the lobby finds a snapshot on the local backend, the
// difficulty choice enters the battle through the loading scene and the harness plays it to
// its result dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "app/app_uid.h"
#include "app/hub_fixture.h"
#include "foundation/util/league_week.h"
#include "platform/cloud/fault_script.h"
#include "platform/codec/format.h"
#include "battle/harness/battle_driver_port.h"
#include "data/pvp_history_entry.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/cloud/local_backend.h"
#include "platform/ui/button.h"
#include "pvp/dlg_pvp_list.h"
#include "pvp/pvp_ranking_manager.h"
#include "pvp/pvp_week_reward.h"

namespace Brevik::testing {
namespace {

// Reads a battle scenario from the source tree. A missing or broken file makes parse throw, so the
// test stops here and does not go on with an empty scenario.
nlohmann::json Scenario(const std::string& name) {
    std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "tests" / "battle" / "scenarios" /
                     name);
    return nlohmann::json::parse(in);
}

// Looks the level up in the master table, so the game has to be booted first. A level without a
// row gives 0.
int ExpForLevel(int level) {
    for (const auto& row : GameContext::MasterDatabase().GetUserLevelList())
        if (row.Level == level) return row.Exp;
    return 0;
}

// One run of the game on a data folder, from boot through the lobby and the battle back to the
// lobby. The constructor leaves the player in the main scene with the clock at the wanted instant.
// The methods reach the running game through GameContext, so players are used one after another:
// the first must be destroyed before the next is built.
class PvpPlayer {
  public:
    // `server`: the backend's server folder (empty: the data folder's own backend).
    PvpPlayer(const std::filesystem::path& folder, std::chrono::system_clock::time_point at,
              const std::string& nick, const std::filesystem::path& server = {})
        : game(folder, Settings(folder, server)) {
        bool answered = false;
        GameContext::CloudBackend().EnsureSignedIn(
            [&](std::optional<eng::cloud::User>) { answered = true; });
        // The callback writes to a local variable, so the constructor waits here for the answer
        // before it goes on to the player data.
        EXPECT_TRUE(game.RunUntil([&] { return answered; }, 20));
        const auto scenario = Scenario("pvp_win.json");
        // The scenario replaces the whole form first. Nick, tutorial steps and experience are set
        // after that, because the replacement would overwrite them.
        HubGame::EditPlayer([&](UserData::DTO& form) {
            form = UserData::FormFromJson(scenario.at("player"));
            form.nick = nick;
            form.tuto = {1, 2, 3, 4};
            form.exp = ExpForLevel(12);
        });
        GameContext::UserDataManager().Save();
        game.EnterMain();
        EXPECT_TRUE(game.DismissLoginBonus());
        game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 3);
        // Moved last, so boot, sign-in and the login bonus run on the starting clock and only the
        // PVP part sees the asked instant.
        MoveTo(at);
    }
    // The shipped settings, on the given server folder, whose operator configuration waives
    // the game-services sign-in for PVP.
    static nlohmann::json Settings(const std::filesystem::path& folder,
                                   const std::filesystem::path& server) {
        std::ifstream in(std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        // Without a shared server the configuration goes to the cloud folder inside the data
        // folder, and the settings keep their own server entry. With one, the settings are pointed
        // at it too, so that two players meet on the same data.
        const auto serverFolder = server.empty() ? folder / "cloud" : server;
        if (!server.empty()) settings["cloud"]["local"]["serverFolder"] = server.string();
        std::filesystem::create_directories(serverFolder);
        // Settings is evaluated as an argument of the game's constructor, so this file exists
        // before the game boots and reads it. The unnamed stream closes at the end of the
        // statement, which writes the content out.
        std::ofstream(serverFolder / "remote_config.json")
            << nlohmann::json{{"open_close", {{"close_pvp_signin_and", 1}}}}.dump();
        return settings;
    }
    // Moves both clocks to `at` and syncs the trusted clock again (the backend's date
    // function reads the wall clock).
    void MoveTo(std::chrono::system_clock::time_point at) {
        // The clock takes a step and not a target, so the distance is worked out in seconds. From
        // 10:00 to 12:00 it is 7200.
        game.clock->Advance(std::chrono::duration<double>(at - game.clock->UtcNow()).count());
        bool done = false;
        // The callback notes only that an answer came. Whether the sync worked is checked
        // afterwards through IsSynced and the time itself.
        GameContext::ServerTime().Sync([&](bool, std::optional<Util::DateTime>) { done = true; });
        EXPECT_TRUE(game.RunUntil([&] { return done; }, 20));
        EXPECT_TRUE(GameContext::ServerTime().IsSynced());
        // The 30 seconds leave room for the time that passes while the sync is awaited, yet are
        // far too short to hide a wrong hour or day.
        EXPECT_LT(std::chrono::abs(Util::FromSystem(at) - GameContext::ServerTime().GetNow()),
                  std::chrono::seconds(30));
    }
    // Gives the tests the operator's access to records, past the client. It holds only while the
    // game runs on the local backend, and the reference must not outlive the player.
    eng::cloud::LocalBackend& Backend() {
        return *dynamic_cast<eng::cloud::LocalBackend*>(GameContext::CloudBackend().GetBackend());
    }
    // Goes in through the menu button as a player would. Returns null when the button cannot be
    // tapped or the lobby does not appear, so callers check the pointer first.
    dlg_pvp_list* OpenLobby() {
        if (!game.Tap("btn_pvp")) return nullptr;
        game.RunUntil([] { return HubGame::Dialog("dlg_pvp_list") != nullptr; }, 3);
        // The box comes up on a first visit only, so its absence is not an error. It lies over the
        // lobby and has to be gone before a row can be tapped.
        if (eng::GameObject* caution = HubGame::Dialog("dlg_ok_big")) {
            game.Tick(40);
            game.TapObject(*caution->transform()->Find("button_ok")->gameObject());
            game.RunUntil([] { return HubGame::Dialog("dlg_ok_big") == nullptr; }, 3);
        }
        eng::GameObject* d = HubGame::Dialog("dlg_pvp_list");
        return d ? d->GetComponent<dlg_pvp_list>() : nullptr;
    }
    // Taps the row of that opponent (empty: the first row), the first difficulty and yes; the
    // harness plays on.
    EnteredBattleResult FightFirst(dlg_pvp_list* lobby, const std::string& uid = {}) {
        const eng::Transform* grid = lobby->transform()->Find("scrollRect/viewport/grid");
        // Rows exist only after the search has ended, and an ended search may still have none. On
        // a timeout the message lists the lobby's state, which tells a search still running from
        // an empty list or a gap between leagues.
        if (!game.RunUntil([&] { return !lobby->IsSearching() && grid->childCount() > 0; }, 20))
            return Fail("no opponent row (searching " + std::to_string(lobby->IsSearching()) +
                        ", empty shown " +
                        std::to_string(lobby->transform()->Find("empty_root")->gameObject()->activeSelf()) +
                        ", league shown " +
                        std::to_string(lobby->transform()->Find("league_end")->gameObject()->activeSelf()) +
                        ", now " + Util::FormatDateTime(GameContext::ServerTime().GetNow()) + ")");
        game.Tick(30);
        // Stays 0 when the uid is empty or not among the rows, so the first opponent is fought
        // then. A test that needs a certain opponent checks the match record afterwards.
        int row = 0;
        for (int i = 0; i < grid->childCount(); ++i) {
            const auto* item = grid->GetChild(i)->gameObject()->GetComponent<dlg_pvp_list_item>();
            if (!uid.empty() && item && item->GetEntry() && item->GetEntry()->GetUid() == uid) row = i;
        }
        game.TapObject(*grid->GetChild(row)->Find("btn_main")->gameObject());
        if (!game.RunUntil([] { return HubGame::Dialog("dlg_pvp_select_level") != nullptr; }, 3))
            return Fail("no difficulty dialog");
        game.Tick(30);
        const eng::Transform* rows =
            HubGame::Dialog("dlg_pvp_select_level")->transform()->Find("scrollRect/viewport/grid");
        // The first row of the difficulty dialog, which the match record later shows as EASY.
        game.TapObject(*rows->GetChild(0)->Find("mainbutton")->gameObject());
        if (!game.RunUntil([] { return HubGame::Dialog("DefaultYesNo") != nullptr; }, 3))
            return Fail("no question");
        game.Tick(30);
        game.TapObject(
            *HubGame::Dialog("DefaultYesNo")->transform()->Find("button_yes")->gameObject());
        // The harness gets this game's tick as a callback, so loading, battle and result all run
        // on the player's own loop and clock.
        return PlayEnteredBattle([this] { game.Tick(); }, 60 * 60 * 10);
    }

    // Plays the result out: the buttons come on once the post is confirmed, a review question
    // is answered no, the result closes and the lobby comes back.
    bool CloseResult() {
        eng::GameObject* result = HubGame::Dialog("dlg_pvp_result");
        if (!result) return false;
        auto* ok =
            result->transform()->Find("button_ok")->gameObject()->GetComponent<eng::ui::Button>();
        // The button comes on only once the post is confirmed, so after a true return the score
        // record can be read from the backend.
        if (!game.RunUntil([&] { return ok->interactable(); }, 20)) return false;
        // Reward and question boxes lie over the result and would take the tap meant for its
        // button. The inner loop looks the box up again each time, so several boxes of one kind in
        // a row are all closed.
        for (const char* box : {"dlg_reward", "DefaultYesNo"})
            while (eng::GameObject* d = HubGame::Dialog(box)) {
                game.Tick(40);
                // A question is answered no. A box without that button is closed with btn_close.
                eng::Transform* close = d->transform()->Find("button_no");
                if (!close) close = d->transform()->Find("btn_close");
                game.TapObject(*close->gameObject());
                game.Tick(30);
            }
        game.TapObject(*ok->gameObject());
        // Checks both halves of the way back: first the result disappears, then the lobby is there
        // again.
        return game.RunUntil([] { return HubGame::Dialog("dlg_pvp_result") == nullptr; }, 5) &&
               game.RunUntil([] { return HubGame::Dialog("dlg_pvp_list") != nullptr; }, 5);
    }
    // Opens the lobby and lets its answers come; whether a reward dialog opened.
    bool OpenLobbyForReward() {
        dlg_pvp_list* lobby = OpenLobby();
        if (!lobby) return false;
        bool shown = false;
        // The condition returns false on purpose, so the wait runs its full length. The flag stays
        // set once a reward was seen, even if the dialog closes again before the end.
        game.RunUntil([&] {
            shown = shown || HubGame::Dialog("dlg_reward") != nullptr;
            return false;
        }, 4);
        // False also covers a reward that comes later than the wait. The dialogs are left open, so
        // the caller closes them before opening the lobby again.
        return shown;
    }
    static std::string Uid() { return AppUid::Get(); }

    // Leaves outcome unset, so the caller's check on it fails and prints the reason.
    static EnteredBattleResult Fail(std::string why) {
        EnteredBattleResult r;
        r.error = std::move(why);
        return r;
    }

    // Lives exactly as long as the player: when the player goes out of scope, this run ends and
    // the data folder can be booted again.
    HubGame game;
};

TEST(PvpMatchRoad, TheDifficultyChoiceEntersTheBattleThatTheHarnessPlaysToItsResult) {
    // Declared before the player, so it is destroyed after it and the game never loses its folder
    // while running.
    PersistentFolder folder{"brevik-pvp-match"};
    // A Wednesday: the league runs.
    const auto at = std::chrono::sys_days{std::chrono::year{2026} / 1 / 14} + std::chrono::hours(12);
    PvpPlayer a(folder.root(), at, "Alpha");
    // Player and opponent come from the same scenario file, made for a fight the player wins. The
    // checks on the result below depend on that win.
    const auto opponent = Scenario("pvp_win.json").at("opponent").at("profile");
    // The week's root follows the clock, so this path is built after the constructor has moved to
    // Wednesday. Built earlier, it could name another week than the one the lobby searches.
    const std::string node =
        GameContext::CloudBackend().GetCurrentWeekRoot().Child("pvp_user").Child("opp-weak").ToString();
    const auto seeded = a.Backend().AdminSet(node, opponent);
    ASSERT_TRUE(seeded.ok()) << node << ": " << seeded.message();

    dlg_pvp_list* lobby = a.OpenLobby();
    ASSERT_NE(lobby, nullptr);
    const EnteredBattleResult played = a.FightFirst(lobby);
    ASSERT_TRUE(played.outcome) << played.error;
    EXPECT_EQ(played.resultDialog, "dlg_pvp_result");
    const PvpHistoryEntry* match = GameContext::PvpRanking().GetCurrentMatchRecord();
    ASSERT_NE(match, nullptr);
    // Only one snapshot was seeded, so the first row has to be this opponent.
    EXPECT_EQ(match->GetUid(), "opp-weak");
    EXPECT_EQ(match->GetDiff(), GameDefine::PvpDifficulty::EASY);

    // The result: its buttons come on once the post is confirmed; closing it brings the
    // lobby back.
    eng::GameObject* result = HubGame::Dialog("dlg_pvp_result");
    ASSERT_NE(result, nullptr);
    auto* ok = result->transform()->Find("button_ok")->gameObject()->GetComponent<eng::ui::Button>();
    // The post must be confirmed before anything is tapped, as the result cannot be left until
    // then.
    ASSERT_TRUE(a.game.RunUntil([&] { return ok->interactable(); }, 20));
    // Every offered opponent fought and won: the store-review question, answered no.
    ASSERT_NE(HubGame::Dialog("DefaultYesNo"), nullptr);
    a.game.Tick(30);
    a.game.TapObject(*HubGame::Dialog("DefaultYesNo")->transform()->Find("button_no")->gameObject());
    // The question has to be gone before the next tap, because it lies over the result's button.
    ASSERT_TRUE(a.game.RunUntil([] { return HubGame::Dialog("DefaultYesNo") == nullptr; }, 3));
    a.game.TapObject(*ok->gameObject());
    EXPECT_TRUE(a.game.RunUntil([] { return HubGame::Dialog("dlg_pvp_result") == nullptr; }, 5));
    EXPECT_TRUE(a.game.RunUntil([] { return HubGame::Dialog("dlg_pvp_list") != nullptr; }, 5));
}

// Two players on one server folder (two data folders, two devices), each a fresh run booted
// by the entry scene, in turns; the clock of each run moved to the same instants.
TEST(PvpMatchRoad, TwoDevicesFightEachOtherAndEachIsPaidItsRankingRewardOnce) {
    // The server folder holds what both players share, the other two what belongs to one device.
    // Each folder is used by two runs, one in the match week and one on the Monday after.
    PersistentFolder server{"brevik-pvp-server"}, folderA{"brevik-pvp-a"}, folderB{"brevik-pvp-b"};
    const auto wednesday =
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 14} + std::chrono::hours(12);
    // One in the morning, past the 00:30 start, so the new league runs and the old one can be
    // paid.
    const auto nextMonday =
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 19} + std::chrono::hours(1);
    // Fixed from the Wednesday, so on the next Monday it still names the week that was played and
    // not the one that has begun.
    const LeagueWeek week = LeagueWeek::Of(Util::FromSystem(wednesday));
    // Asks the running game for the week's root, so it can only be called while a player exists.
    // The path has the same form as the one the client posts to.
    const auto scoreNode = [&week](const std::string& uid) {
        return GameContext::CloudBackend()
            .GetWeekRoot(week.year, week.week)
            .Child("pvp_score")
            .Child("year_" + std::to_string(week.year))
            .Child(eng::codec::Format("week_{0:D3}", week.week))
            .Child(uid)
            .ToString();
    };
    std::string uidA, uidB;
    nlohmann::json recordA;

    {  // A finds the operator's snapshot and fights it.
        // The braces end A's run before B boots, since both use the one GameContext. What B sees
        // of A is only what reached the server folder.
        PvpPlayer a(folderA.root(), wednesday, "Alpha", server.root());
        uidA = PvpPlayer::Uid();
        const auto opponent = Scenario("pvp_win.json").at("opponent").at("profile");
        ASSERT_TRUE(a.Backend()
                        .AdminSet(GameContext::CloudBackend()
                                      .GetCurrentWeekRoot()
                                      .Child("pvp_user")
                                      .Child("opp-weak")
                                      .ToString(),
                                  opponent)
                        .ok());
        dlg_pvp_list* lobby = a.OpenLobby();
        ASSERT_NE(lobby, nullptr);
        const auto played = a.FightFirst(lobby, "opp-weak");
        ASSERT_TRUE(played.outcome) << played.error;
        ASSERT_TRUE(a.CloseResult());
        // Read through the operator's access and not from A's own store, so a count of 1 proves
        // that the post arrived.
        recordA = a.Backend().AdminGet(scoreNode(uidA));
        EXPECT_EQ(recordA.value("count", 0), 1) << recordA.dump();
        // B's search depends on this record: A can be offered as an opponent only if the match
        // also posted A's snapshot.
        EXPECT_FALSE(a.Backend()
                         .AdminGet(GameContext::CloudBackend()
                                       .GetCurrentWeekRoot()
                                       .Child("pvp_user")
                                       .Child(uidA)
                                       .ToString())
                         .is_null())
            << "A's snapshot is posted";
    }
    {  // B finds A and fights A.
        // An hour later in the same league week, so B searches where A has just posted.
        PvpPlayer b(folderB.root(), wednesday + std::chrono::hours(1), "Bravo", server.root());
        uidB = PvpPlayer::Uid();
        ASSERT_NE(uidA, uidB) << "two data folders are two devices";
        dlg_pvp_list* lobby = b.OpenLobby();
        ASSERT_NE(lobby, nullptr);
        // The seeded snapshot may be offered beside A's, so B asks for A by uid. The check of the
        // match record below would catch a fall back to the first row.
        const auto played = b.FightFirst(lobby, uidA);
        ASSERT_TRUE(played.outcome) << played.error;
        EXPECT_EQ(GameContext::PvpRanking().GetCurrentMatchRecord()->GetUid(), uidA);
        ASSERT_TRUE(b.CloseResult());
        EXPECT_EQ(b.Backend().AdminGet(scoreNode(uidB)).value("count", 0), 1);
    }
    // The next Monday 01:00: each device is paid last week's reward once.
    for (const auto& [folder, uid, failFirst] :
         {std::tuple{&folderB, &uidB, true}, std::tuple{&folderA, &uidA, false}}) {
        // Boots the same data folder again, with the nick chosen by uid. B goes first and meets
        // the failed read, A follows on the plain path.
        PvpPlayer p(folder->root(), nextMonday, *uid == uidA ? "Alpha" : "Bravo", server.root());
        if (failFirst) {
            eng::cloud::Fault fault;
            fault.operation = eng::cloud::Operation::Read;
            // Narrowed to this player's own record and to a single read, so the first opening
            // fails and the second one, in the same run, goes through.
            fault.pathPrefix = scoreNode(*uid);
            fault.times = 1;
            p.Backend().AddFault(fault);
            EXPECT_FALSE(p.OpenLobbyForReward()) << "a failed read pays nothing";
            // The failed opening must leave both sides untouched, the server's mark at 0 and the
            // device's week unsettled. If either were set, the reward would be lost on the next
            // try.
            EXPECT_EQ(p.Backend().AdminGet(scoreNode(*uid)).value("rwd", 0), 0);
            EXPECT_FALSE(PvpWeekReward::IsSettled(GameContext::PvpRanking(), week))
                << "nothing settled";
            // Closes the lobby, so that the next opening starts again from the menu button.
            GameContext::DialogManager().CloseAll(false);
            p.game.Tick(10);
        }
        EXPECT_TRUE(p.OpenLobbyForReward()) << "paid";
        EXPECT_TRUE(PvpWeekReward::IsSettled(GameContext::PvpRanking(), week));
        // Paying marks the record on the server, and the checks below find the same mark in the
        // device's copy. The two have to agree for the week to count as settled.
        EXPECT_EQ(p.Backend().AdminGet(scoreNode(*uid)).value("rwd", 0), 1);
        const MyScore* settled = GameContext::PvpRanking().FindMyScore(week.year, week.week);
        ASSERT_NE(settled, nullptr);
        ASSERT_TRUE(settled->dto);
        EXPECT_EQ(settled->dto->rwd, 1);
        GameContext::DialogManager().CloseAll(false);
        p.game.Tick(10);
        // The second opening reads a record that is already marked, with the week settled on the
        // device, so no reward may appear again.
        EXPECT_FALSE(p.OpenLobbyForReward()) << "paid once";
    }
}

}  // namespace
}  // namespace Brevik::testing
