// The main scene on a booted game: what comes first on entry, the battle start and its
// tickets, board swaps, the back key and the update prompt, the rest scene.
#include "app/main/sc_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/go_app_watcher.h"
#include "app/main/common_menu.h"
#include "app/main/stage_list_carousel.h"
#include "data/prefs_store.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/heart_view.h"
#include "hub_fixture.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"
#include "pvp/dlg_battle_start.h"
#include "battle/stage_group_progress.h"
#include "data/master_database.h"
#include "platform/audio/audio_source.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;
using Rule = ScMain::EntryRule;

// Boots one game for each test and keeps a copy of its first save, so a test can enter the main
// scene several times with a different player each time and still start from the same state.
class ScMainTest : public ::testing::Test {
  protected:
    // The copy is taken after the boot has made the new player, and Player() goes back to it on
    // each call. Later changes to the game's own save do not reach it.
    ScMainTest() : game(folder.root()) { start = GameContext::UserDataManager().GetUserData().GetDto(); }

    // The boot's new player with the edits, the preference GAMEOVER, no tutorial running.
    void Player(const std::function<void(UserData::DTO&)>& edit, int gameOver = 0) {
        // A tutorial left running by the case before would make the next entry report
        // TutorialRunning, so it is stopped before the player changes.
        if (GameContext::Tutorial().IsTutorialMode()) GameContext::Tutorial().StopTutorial();
        // Written on each call, also with the default 0, so a loss set by one case does not leak
        // into the next.
        GameContext::Prefs().SetInt("GAMEOVER", gameOver);
        HubGame::EditPlayer([&](UserData::DTO& form) {
            // The snapshot overwrites the whole form before the edit runs, so edits of earlier
            // calls do not add up. With a null edit the boot's player comes back unchanged.
            form = start;
            if (edit) edit(form);
        });
    }
    static void Upgrade(UserData::DTO& form, const char* kind, int level) {
        form.upgrade.push_back({level, kind});
    }
    // Monster levels: the total upgrade level is the sum of (level - 1).
    static void TotalLevel(UserData::DTO& form, int total) {
        // A failed ASSERT here leaves this helper and not the calling test, which goes on with the
        // level unset and with the failure recorded.
        ASSERT_FALSE(form.monsters.empty());
        // With total 3 the first monster gets level 4, which counts as 4 - 1 = 3. The result is
        // the full total as long as the save's other monsters stand at level 1.
        form.monsters[0].level = 1 + total;
    }

    // Declared before the game, because members are built in this order and destroyed in reverse:
    // the folder is there when the game boots and outlives it.
    Brevik::testing::PersistentFolder folder{"brevik-main"};
    HubGame game;
    UserData::DTO start;
};

// Walks one booted game through pairs of players that differ in a single value, so a rule whose
// limit moves by one fails by the name of its case. Afterwards it checks that the defeat group is
// not given twice and that a running tutorial blocks the rules.
TEST_F(ScMainTest, EachEntryRuleAgainstItsNeighbour) {
    ASSERT_TRUE(HubGame::Booted());
    struct Case {
        const char* name;
        std::function<void(UserData::DTO&)> edit;
        int gameOver;
        Rule rule;
        int group;  // the tutorial group started, 0 for none
    };
    // Experience is what separates these players from the new one of the first case, who gets
    // Rule::First.
    const auto played = [](UserData::DTO& f) { f.exp = 10; };
    // The order matters to the code after the loop, which takes cases[4], the lost player at speed
    // 3 and total 3, by its index.
    const std::vector<Case> cases = {
        {"a new player", nullptr, 0, Rule::First, 1},
        {"experience, no upgrade level", played, 0, Rule::Upgrade, 2},
        {"upgrade tutorial done, no upgrade level",
         [&](UserData::DTO& f) { played(f); f.tuto = {2}; }, 0, Rule::Normal, 0},
        {"an upgrade level, tutorial 2 not done",
         [&](UserData::DTO& f) { played(f); TotalLevel(f, 1); }, 0, Rule::Normal, 0},
        {"lost at SOUL_SPEED 3 and total level 3",
         [&](UserData::DTO& f) {
             // Speed 3 and total 3 are the highest values that still give Lose here. The next two
             // cases raise one of them to 4 and fall through to Normal.
             played(f);
             TotalLevel(f, 3);
             Upgrade(f, "SOUL_SPEED", 3);
         },
         1, Rule::Lose, 5},
        {"lost at SOUL_SPEED 4",
         [&](UserData::DTO& f) {
             played(f);
             TotalLevel(f, 3);
             Upgrade(f, "SOUL_SPEED", 4);
         },
         1, Rule::Normal, 0},
        {"lost at total level 4",
         [&](UserData::DTO& f) {
             played(f);
             TotalLevel(f, 4);
             Upgrade(f, "SOUL_SPEED", 3);
         },
         1, Rule::Normal, 0},
        {"not lost", [&](UserData::DTO& f) { played(f); TotalLevel(f, 3); }, 0, Rule::Normal, 0},
        {"a soul ticket",
         [&](UserData::DTO& f) {
             // Total level 1 keeps the Upgrade rule out, as the case with an upgrade level shows,
             // so the single ticket alone decides for Gacha.
             played(f);
             TotalLevel(f, 1);
             f.s_ticket = 1;
         },
         0, Rule::Gacha, 4},
        {"a soul ticket, tutorial 4 done",
         [&](UserData::DTO& f) {
             played(f);
             TotalLevel(f, 1);
             f.s_ticket = 1;
             f.tuto = {4};
         },
         0, Rule::Normal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(c.edit, c.gameOver);
        ScMain* main = game.EnterMain();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->LastEntryRule(), c.rule);
        // The rule and the tutorial are checked apart, since a rule could be reported without its
        // group being started.
        EXPECT_EQ(GameContext::Tutorial().IsTutorialMode(), c.group != 0);
        if (c.group != 0) {
            EXPECT_TRUE(GameContext::Tutorial().IsTutorialMode(c.group));
        }
    }
    // The defeat group is given once: it is marked done as it starts.
    Player(cases[4].edit, 1);
    game.EnterMain();
    EXPECT_TRUE(GameContext::UserDataManager().GetUserData().IsTutorialIdDone(5));
    GameContext::Tutorial().StopTutorial();
    // An empty edit stands here in place of Player(), which would write the boot's save over the
    // mark that group 5 is done.
    HubGame::EditPlayer([](UserData::DTO&) {});
    EXPECT_EQ(game.EnterMain()->LastEntryRule(), Rule::Normal);
    // A tutorial already running is left alone.
    Player(nullptr);
    // The new player's entry starts group 1. It is swapped for group 3, so the direct EntryCheck()
    // has to notice the running group and leave it as it is.
    ScMain* main = game.EnterMain();
    GameContext::Tutorial().StopTutorial();
    GameContext::Tutorial().StartTutorial(3, {});
    EXPECT_EQ(main->EntryCheck(), Rule::TutorialRunning);
    EXPECT_TRUE(GameContext::Tutorial().IsTutorialMode(3));
}

// Follows the login bonus through three entries: a new player, who gets the tutorial instead, a
// returning one, who gets the bonus, and the same player again on the same day.
TEST_F(ScMainTest, AFreshPlayerNeverSeesTheLoginBonusFirst) {
    ScMain* main = game.EnterMain();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->LastEntryRule(), Rule::First);
    game.Tick(120);
    EXPECT_EQ(HubGame::Dialog("dlg_login_bonus"), nullptr);
    // The rest check comes after the bonus is closed, so with no bonus shown it must not have
    // begun either.
    EXPECT_FALSE(GoAppWatcher::Current().IsRestCheckStarted());
    // A returning player on the normal entry gets it, once a day.
    Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
    game.EnterMain();
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_login_bonus") != nullptr; }, 10));
    game.CloseLoginBonus();
    ASSERT_TRUE(game.RunUntil([] { return GoAppWatcher::Current().IsRestCheckStarted(); }, 5))
        << "the rest check follows the closed bonus";
    game.EnterMain();
    game.Tick(120);
    EXPECT_EQ(HubGame::Dialog("dlg_login_bonus"), nullptr) << "the day's bonus was given";
}

// Adds ticket handling to the main scene's fixture: a player on the normal entry, an exact ticket
// count and the cost of a stage as the master data gives it.
class BattleStartTest : public ScMainTest {
  protected:
    ScMain* Normal() {
        // Experience with tutorials 1 and 2 done leads past both First and Upgrade, so no tutorial
        // stands between the test and the battle start.
        Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
        ScMain* main = game.EnterMain();
        game.Tick(400);  // past the overlay and the login bonus
        game.CloseLoginBonus();
        return main;
    }
    static int Tickets() { return GameContext::UserDataManager().GetStamina(); }
    static void SetTickets(int n) {
        auto& m = GameContext::UserDataManager();
        // Refilling first and then using the surplus gives exactly n whatever was left before:
        // from 10 after the refill, n = 3 uses 7. The count n must not be above what the refill
        // gives, or the amount used would turn negative.
        m.RefillCharges(Common::HeartView::kPlayTicketKey);
        ASSERT_TRUE(m.UseStamina(m.GetStamina() - n));
    }
    static int Cost(int map, int stage) {
        return StageGroupProgress(GameContext::MasterDatabase(), map, stage,
                                  GameDefine::MapType::Story)
            .GetTicketCost();
    }
};

TEST_F(BattleStartTest, TicketsAreSpentOnceForOneBattleAndNeverForNone) {
    ScMain* main = Normal();
    ASSERT_NE(main, nullptr);
    const int cost = Cost(1, 1);
    // With a free stage the ticket checks below would hold even if nothing was ever paid, so a
    // cost above 0 is required first.
    ASSERT_GT(cost, 0);

    // Holding exactly one cost makes both errors visible: a refused start that pays would leave 0,
    // and a good start has to leave 0.
    SetTickets(cost);
    struct Refused {
        int map, stage;
        ScMain::StartResult result;
    };
    const int lastMap = GameContext::UserDataManager().GetUserData().GetLastMap();
    // Three ways to be locked for this player: the stage after the first, the map after the last
    // one reached, and a stage number far beyond the map.
    for (const Refused& r : std::vector<Refused>{{1, 2, ScMain::StartResult::Locked},
                                                 {lastMap + 1, 1, ScMain::StartResult::Locked},
                                                 {1, 99, ScMain::StartResult::Locked}}) {
        SCOPED_TRACE(std::to_string(r.map) + "-" + std::to_string(r.stage));
        EXPECT_EQ(main->BattleStart(r.map, r.stage), r.result);
        EXPECT_EQ(Tickets(), cost);
        EXPECT_FALSE(GameContext::SceneMover().IsLoading());
    }

    // A last stage beyond the data (the shortcut after the last map): nothing opens or is spent.
    Player([](UserData::DTO& f) {
        // Progress is set to 99-1, so the stage counts as reached and the lock does not answer
        // first. What stops the start is that the data has no such stage.
        f.exp = 10;
        f.tuto = {1, 2};
        f.last_map = 99;
        f.last_stage = 1;
    });
    SetTickets(cost);
    EXPECT_EQ(main->BattleStart(99, 1), ScMain::StartResult::NoSuchStage);
    ASSERT_EQ(main->CurretnBoard()->gameObject()->name(), ScMain::kStageListName);
    // The stage list is also the way to the shortcut's dialog, so it is opened and given two ticks
    // in which a dialog for the absent stage would appear.
    main->ShowStageList();
    game.Tick(2);
    EXPECT_EQ(HubGame::Dialog("dlg_battle_start"), nullptr);
    EXPECT_EQ(Tickets(), cost);

    Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
    SetTickets(cost);
    // A double tap in one frame: one battle, one payment.
    EXPECT_EQ(main->BattleStart(1, 1), ScMain::StartResult::Started);
    EXPECT_EQ(main->BattleStart(1, 1), ScMain::StartResult::ChangeRunning);
    EXPECT_EQ(Tickets(), 0) << "tickets equal to the cost leave none";
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneIs("ScBattle"); }));
}

TEST_F(BattleStartTest, TooFewTicketsOfferTheGemRefillWhichNeedsTheGems) {
    ScMain* main = Normal();
    const int cost = Cost(1, 1);
    // The price comes from the master data, with 100 when the key is absent, so the sums below
    // follow the data.
    const int price = GameContext::MasterDatabase().GetCommonInt(
        GameDefine::CommonValueKey::RECOVERY_PLAYTICKET_GEM, 100);
    auto& manager = GameContext::UserDataManager();

    // Too few tickets and too few gems: the answer yes changes nothing.
    SetTickets(cost - 1);
    while (manager.GetGem() > 0) manager.SpendGem(manager.GetGem());
    EXPECT_EQ(main->BattleStart(1, 1), ScMain::StartResult::RefillOffered);
    ASSERT_NE(HubGame::Dialog("dlg_pay_yesno"), nullptr);
    EXPECT_FALSE(GameContext::SceneMover().IsLoading());
    game.Tick(20);  // the box's open animation, before a finger finds its button
    ASSERT_TRUE(game.Tap("button_yes"));
    EXPECT_EQ(Tickets(), cost - 1);
    EXPECT_EQ(manager.GetGem(), 0);

    // With the gems: paid, refilled, no battle until the stage is tapped again.
    manager.AddGem(price + 5);
    // Boxes of the first round are closed before the next offer, so the button_yes found below
    // belongs to the new box.
    GameContext::DialogManager().CloseAll(false);
    game.Tick(2);
    EXPECT_EQ(main->BattleStart(1, 1), ScMain::StartResult::RefillOffered);
    game.Tick(20);
    ASSERT_TRUE(game.Tap("button_yes"));
    EXPECT_EQ(manager.GetGem(), 5);
    // The refill goes up to the maximum and does not merely add the one missing ticket.
    EXPECT_EQ(Tickets(), manager.GetStaminaCounter().GetMax());
    EXPECT_FALSE(GameContext::SceneMover().IsLoading());
}

TEST_F(ScMainTest, ASwapDuringASwapChangesNothing) {
    Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
    // Entered with false so that the entry's slide is still under way when the test goes on. The
    // assertion below makes sure of it, since otherwise the calls would be ordinary swaps.
    ScMain* main = game.EnterMain(false);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsSwapping()) << "the entry slides the stage list in";
    // Boards are children of the panel root, so an unchanged child count after three requests
    // shows that none was opened.
    const int boards = main->PanelRoot()->childCount();
    main->ShowStageList();
    main->ShowPowerUp();
    main->ShowPanelPlayerUpgrade();
    EXPECT_EQ(main->PanelRoot()->childCount(), boards) << "no board opens during a swap";
    game.Tick();
    EXPECT_EQ(HubGame::Dialog("dlg_battle_start"), nullptr) << "nor the shortcut's dialog";
    ASSERT_TRUE(game.RunUntil([&] { return !main->IsSwapping(); }, 2));
    EXPECT_EQ(main->CurretnBoard()->gameObject()->name(), ScMain::kStageListName);
    // Passes when the board is inactive or no longer at x = 0, so the test does not depend on
    // which way it is put out of sight.
    EXPECT_FALSE(main->MainBoard()->gameObject()->activeSelf() &&
                 main->MainBoard()->localPosition().x == 0)
        << "the main board slid away";
    EXPECT_NE(main->MainBoard(), nullptr) << "and is kept";
}

TEST_F(ScMainTest, TheBackKeyAsksToQuitOnlyWithNoDialogOpen) {
    Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
    game.EnterMain();
    game.Tick(400);
    game.CloseLoginBonus();
    game.Tick(30);
    // A dialog still open from the entry would take the key and spoil both halves of the test, so
    // the scene must be free of them here.
    ASSERT_FALSE(GameContext::DialogManager().HasOpenDialog());

    GameContext::DialogManager().ShowOk("a box");
    game.Tick();
    eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
    game.Tick(10);
    EXPECT_EQ(HubGame::Dialog("DefaultYesNo"), nullptr) << "the box takes the key";

    GameContext::DialogManager().CloseAll(false);
    game.Tick(2);
    eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
    game.Tick(10);
    ASSERT_NE(HubGame::Dialog("DefaultYesNo"), nullptr);
    ASSERT_TRUE(game.Tap("button_yes"));
    game.Tick(3);
    // Answering yes only marks the application as quitting, and the runtime stays alive long
    // enough to read the flag and the exit code.
    EXPECT_TRUE(eng::Runtime::Current()->application().isQuitting());
    EXPECT_EQ(eng::Runtime::Current()->application().exitCode(), 0);
}

TEST_F(ScMainTest, IdleOnTheMainSceneRestsAndATouchComesBack) {
    Player([](UserData::DTO& f) { f.exp = 10; f.tuto = {1, 2}; });
    game.EnterMain();
    game.Tick(400);
    game.CloseLoginBonus();
    ASSERT_TRUE(game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 5));
    // The limit of 320 leaves some room above the 300 idle seconds checked below. The login bonus
    // was closed before, as the wait starts from a scene with no dialog.
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneIs("ScRest"); }, 320))
        << "past REST_SCENE_MOVE_TIME without a touch";
    EXPECT_GE(GoAppWatcher::Current().IdleSeconds(), 300.0f);
    ASSERT_NE(HubGame::Find("txt_rest"), nullptr);
    auto* bgm = GameContext::SoundPlayer().GetBgmSource();
    EXPECT_TRUE(bgm == nullptr || !bgm->isPlaying()) << "the music stops at rest";
    // Either object may be the one that takes the touch. The second tap is tried only if the first
    // finds no target.
    ASSERT_TRUE(game.Tap("txt_rest") || game.Tap("background"));
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneIs("ScMain"); }, 5));
    // Current() is tested before it is used, because the scene's name may be back before its
    // ScMain object is.
    ASSERT_TRUE(game.RunUntil([] { return ScMain::Current() && ScMain::Current()->EntryDone(); }));
    // Polled for a short while, as the music need not play in the very frame the entry is done.
    // The source and its clip may be null until then.
    EXPECT_TRUE(game.RunUntil(
        [] {
            auto* music = GameContext::SoundPlayer().GetBgmSource();
            return music && music->isPlaying() && music->clip() &&
                   music->clip()->name() == "bgm_main";
        },
        2))
        << "bgm_main plays again";
}

}  // namespace
}  // namespace Brevik::Scene
