// The battle driver opening a battle scene as the game does (ScBattle.Init): the modes'
// refusals, the team, the controls, the kill souls by each side's own upgrades, the PVP start
// pause and the tower layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "app/battle/sc_battle.h"
#include "app/go_app_watcher.h"
#include "app/save_dictionary.h"
#include "battle/battle_auto_controller.h"
#include "battle/battle_control_panel.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/game_formula.h"
#include "battle/harness/battle_harness.h"
#include "battle/monster_manager.h"
#include "battle/player_side_controller.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_scheduler.h"
#include "battle/tile_spawner.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/pnl_pause.h"
#include "battle_view/go_tile_spawn_button.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/pvp_history_entry.h"
#include "foundation/time/server_clock.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/scene_mover.h"
#include "app/go_tutorial_manager.h"
#include "data/tutorial_step.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "player/saved_item_records.h"
#include "player/stage_group_progress_pair.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {
namespace {

using GameDefine::BattleMode;
using nlohmann::json;

// One monster record in the shape of the save, also used for the opponent's list. The uid is what
// a team's units refer to, so it has to match there for the monster to be found.
json Monster(std::int64_t uid, const char* id, int level) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

// A player on map 2 with three monsters in team 1 (uids 11, 12, 13).
json PlayerSave() {
    // Several tests lean on these numbers: with last_map 2 and last_stage 4, stage 1-3 counts as
    // cleared and 2-4 does not. cur_team must match the unitId of the team below, and the 0 among
    // the units is an empty slot.
    return {
        {"nick", "Driver"},
        {"cur_map", 2},
        {"last_map", 2},
        {"last_stage", 4},
        {"cur_team", 1},
        {"monsters",
         {Monster(11, "mon_goblin", 5), Monster(12, "mon_archer", 5), Monster(13, "mon_slime", 5)}},
        {"unit_teams", {{{"unitId", 1}, {"units", {11, 0, 12, 13}}}}}};
}

// The opponent has only a level 1 kill soul upgrade and no CR_MONDIE, so its rewards can be told
// apart from those of a player with higher levels.
json Opponent() {
    return {{"nick", "Tilde"},
            {"uid", "opp-1"},
            {"monsters", {Monster(301, "mon_wolf", 3)}},
            {"upgrade", {{{"type", "MONSTER_KILL_SOUL_UP"}, {"lv", 1}}}},
            {"summon_order", json::array()}};
}

// Drives the real battle scene inside a harness session. A test calls Fresh first, then
// SetPvpMatch if the mode needs an opponent, then Open, which builds the battle through
// ScBattle::Init. After that, time moves only when the session's runner runs frames, which Frames,
// PlayFor, Reload and Leave do. At 60 frames a second, frame counts in the tests translate
// directly into seconds.
class BattleSceneTest : public ::testing::Test {
  protected:
    BattleSceneTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        // The random suffix keeps test processes that run side by side from writing into each
        // other's save folder.
        paths.scratch =
            std::filesystem::temp_directory_path() / ("brevik-driver-test-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~BattleSceneTest() override {
        // The session was built on these paths, so it goes before its folder does. The error_code
        // overload reports a failed removal without throwing, which a destructor must not do.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }

    // A fresh runtime holding `save`, the managers read, the battle scene loaded.
    void Fresh(const json& save) {
        // Without this reset the assignment below would construct the new session while the old
        // one is still alive.
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        SaveDictionary store(UserDataManager::kStoreName);
        // The save has to be in the store before InitManagers, because the managers read it there.
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        savedText = save.dump();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        // The main scene the refused battles go back to.
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        session->runner().Run(1);
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        // A fatal assertion returns from the enclosing function only, and needs that function to
        // return void; this is why Fresh leaves its result in the scene field.
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        ASSERT_NE(scene, nullptr);
    }
    // Starts a battle in the loaded scene with a fixed seed. The battle pointer comes back even
    // when Init refused the mode, so callers check IsInitialised or InitError before they use the
    // sides. Ids left at 0 mean that no stage was chosen.
    BattleMain* Open(BattleMode mode, int id = 0, int subId = 0) {
        BattleSceneArgs args;
        args.mode = mode;
        args.id = id;
        args.subId = subId;
        args.seed = 5;
        scene->Init(args);
        return scene->battle();
    }
    // Reads the save back through a newly loaded store instead of asking the managers, so it shows
    // what was really written. A missing key gives an empty text.
    std::string StoredSave() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        return store.GetRaw(UserDataManager::kPlayerDataKey).value_or("");
    }
    // Makes the profile the current match, which Init later picks up for PVP. A badly formed list
    // is not reported here; the refusal is expected from Init.
    void SetPvpMatch(const json& profile) {
        auto match = std::make_shared<PvpHistoryEntry>(
            std::string(), PvpProfile(eng::codec::FromJson<PvpProfile::DTO>(profile)), 0, 0, 0);
        GameContext::PvpRanking().SetCurrentMatchRecord(match);
    }
    void Frames(int n) { session->runner().Run(n); }
    // The battle scene again (as after leaving it), for the next battle.
    void Reload() {
        // Unlike Fresh, this keeps the session with its managers, prefs and clock, so what one
        // battle stored is there for the next.
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        Frames(1);
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        ASSERT_NE(scene, nullptr);
    }
    // Leaves the battle as its home buttons do, through the scene mover, until the battle
    // scene is gone.
    void Leave(BattleMain* battle) {
        battle->BackToMain();
        // The scene mover needs several frames, so the loop waits for the root to vanish, for ten
        // seconds at most. The scene pointer is then cleared, and the caller's battle pointer must
        // not be used again.
        for (int i = 0; i < 600 && eng::GameObject::Find("ScBattle(Clone)"); ++i) Frames(1);
        ASSERT_EQ(eng::GameObject::Find("ScBattle(Clone)"), nullptr);
        scene = nullptr;
    }
    // Plays the local team as a player would: every ready slot, the gauge up when nothing fits.
    void PlayFor(BattleMain* battle, int frames) {
        auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
        // Stops early once the battle has ended, so fewer frames than asked may run. Slots are
        // tried before the gauge in each frame, which gives summoning the first claim.
        for (int i = 0; i < frames && !battle->isGameEnd(); ++i) {
            for (int slot = 0; slot < static_cast<int>(local->GetTeam().size()); ++slot)
                local->SummonSlot(slot);
            if (local->GetSoulSystem()->CanLevelUp()) local->GetSoulSystem()->LevelUp();
            Frames(1);
        }
    }
    // Ticks of the game's server time, the scale in which the tile charges store the moment of
    // leaving.
    static std::int64_t TicksNow() { return Util::ToTicks(GameContext::ServerTime().GetNow()); }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
    ScBattle* scene = nullptr;
    std::string savedText;
};

TEST_F(BattleSceneTest, AModeWithoutItsStateIsRefusedBackToTheMainSceneWithNothingSaved) {
    struct Case {
        const char* what;
        BattleMode mode;
        int id, subId;
        const char* message;
    };
    // The modes without a match or a stage fail on the state they lack. The last two fail on the
    // lookup: 1-99 has a known map but no such stage, 77-1 not even the map, and both give the
    // same form of message.
    const Case cases[] = {
        {"pvp without a match", BattleMode::PVP, 0, 0, "no current PVP match"},
        {"dungeon without a match", BattleMode::DUNGEON, 0, 0, "no current dungeon match"},
        {"boss without a stage", BattleMode::BOSS, 0, 0, "no boss stage was chosen"},
        {"defence without a stage", BattleMode::DEFENCE, 0, 0, "no defence stage was chosen"},
        {"unknown stage", BattleMode::NORMAL, 1, 99, "unknown stage 1-99"},
        {"unknown map", BattleMode::NORMAL, 77, 1, "unknown stage 77-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refusal requests a scene change, so the next case needs a new session of its own.
        Fresh(PlayerSave());
        const std::string before = StoredSave();
        BattleMain* battle = Open(c.mode, c.id, c.subId);
        ASSERT_NE(battle, nullptr);
        EXPECT_TRUE(scene->refused());
        EXPECT_FALSE(battle->IsInitialised());
        EXPECT_NE(battle->InitError().find(c.message), std::string::npos) << battle->InitError();
        // Missing sides show that the refusal came before anything was built that could play on.
        EXPECT_EQ(battle->player(), nullptr);
        EXPECT_EQ(battle->enemy(), nullptr);
        EXPECT_EQ(GameContext::SceneMover().RequestedName(), ScBattle::kMainSceneName);
        // Two seconds let the move to the main scene run, so a write made on the way out would be
        // noticed as well.
        Frames(120);
        EXPECT_EQ(StoredSave(), before);
    }
}

TEST_F(BattleSceneTest, AnOpponentSnapshotThatDoesNotReadRefusesTheBattle) {
    Fresh(PlayerSave());
    json profile = Opponent();
    // A text where a list belongs makes the snapshot unreadable while the rest of the profile
    // stays valid.
    profile["monsters"] = "not a list";
    SetPvpMatch(profile);
    const std::string before = StoredSave();
    BattleMain* battle = Open(BattleMode::PVP);
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(scene->refused());
    EXPECT_NE(battle->InitError().find("opponent snapshot"), std::string::npos)
        << battle->InitError();
    EXPECT_EQ(battle->enemy(), nullptr);
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(BattleSceneTest, TeamSlotsWithoutASavedMonsterAreSkippedAndAnEmptyTeamStillPlays) {
    json save = PlayerSave();
    // Of these four slots, 99 names no saved monster and 0 is empty, so 11 and 13 remain: a team
    // of two with two buttons.
    save["unit_teams"] = {{{"unitId", 1}, {"units", {11, 99, 0, 13}}}};
    Fresh(save);
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << (battle ? battle->InitError() : "");
    ASSERT_EQ(battle->team().size(), 2u);
    EXPECT_EQ(battle->controlPanel()->buttons().size(), 2u);

    save["unit_teams"] = {{{"unitId", 1}, {"units", {98, 99}}}};
    Fresh(save);
    battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << (battle ? battle->InitError() : "");
    EXPECT_TRUE(battle->team().empty());
    EXPECT_TRUE(battle->controlPanel()->buttons().empty());
    // Stage 1-1 is already cleared in this save, so it is the empty team that keeps the auto
    // control hidden.
    EXPECT_FALSE(battle->autoController()->gameObject()->activeSelf());
    // The stage side plays on against nobody until the player's tower falls.
    for (int i = 0; i < 60 * 600 && !battle->isGameEnd(); ++i) Frames(1);
    EXPECT_TRUE(battle->isGameEnd());
    // Comparing with a filled optional tells a loss from an outcome that was never set.
    EXPECT_EQ(battle->outcome(), std::optional<bool>(false));
}

TEST_F(BattleSceneTest, EachSideEarnsKillSoulsByItsOwnUpgradeRecords) {
    json save = PlayerSave();
    // Both levels differ from the opponent's 1 and none, so a side that read the wrong records
    // would get a visibly different value.
    save["upgrade"] = {{{"type", "MONSTER_KILL_SOUL_UP"}, {"lv", 9}},
                       {{"type", "CR_MONDIE"}, {"lv", 7}}};
    Fresh(save);
    SetPvpMatch(Opponent());
    BattleMain* battle = Open(BattleMode::PVP);
    ASSERT_TRUE(battle && battle->IsInitialised()) << (battle ? battle->InitError() : "");
    ASSERT_EQ(battle->soulRewards().size(), 2u);
    // The order is fixed: index 0 holds the reward the local player gains, index 1 the enemy's.
    const auto& mine = battle->soulRewards()[0];
    const auto& theirs = battle->soulRewards()[1];
    EXPECT_EQ(mine.gainer, battle->player());
    EXPECT_EQ(theirs.gainer, battle->enemy());
    const auto& formula = GameContext::GameFormula();
    using K = GameDefine::PlayerUpgradeKind;
    const std::vector<ItemAmount> own{ItemAmount(K::MONSTER_KILL_SOUL_UP, 9),
                                      ItemAmount(K::CR_MONDIE, 7)};
    const std::vector<ItemAmount> opponent{ItemAmount(K::MONSTER_KILL_SOUL_UP, 1)};
    // The upgrade value is a percentage and the treasure sum already a fraction, hence the 0.01 on
    // the first alone. An upgrade value of 20 with a treasure sum of 0.05 would give 1 + 0.2 +
    // 0.05 = 1.25.
    EXPECT_FLOAT_EQ(
        mine.multiplier,
        1.0f + formula.GetPlayerUpgradeValueIn(K::MONSTER_KILL_SOUL_UP, own) * 0.01f +
            battle->player()->GetTreasureRateSum(GameDefine::TreasureEffectType::KILL_SOUL_UP));
    EXPECT_FLOAT_EQ(
        theirs.multiplier,
        1.0f + formula.GetPlayerUpgradeValueIn(K::MONSTER_KILL_SOUL_UP, opponent) * 0.01f +
            battle->enemy()->GetTreasureRateSum(GameDefine::TreasureEffectType::KILL_SOUL_UP));
    // The comparisons above would also hold if both sides happened to have equal values; this
    // makes sure the two really differ.
    EXPECT_NE(mine.multiplier, theirs.multiplier);
    EXPECT_FLOAT_EQ(mine.ownDeathChance, formula.GetPlayerUpgradeValueIn(K::CR_MONDIE, own));
    EXPECT_FLOAT_EQ(theirs.ownDeathChance, formula.GetPlayerUpgradeValueIn(K::CR_MONDIE, opponent));
    EXPECT_LT(mine.overCount, 0);
    EXPECT_GE(theirs.overCount, 0);
}

TEST_F(BattleSceneTest, PvpStartsWithThreeSecondsOfPauseWithTheClockAtZero) {
    Fresh(PlayerSave());
    SetPvpMatch(Opponent());
    BattleMain* battle = Open(BattleMode::PVP);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    Frames(170);  // 2.83 s
    EXPECT_TRUE(battle->IsPvpStartPause());
    EXPECT_FLOAT_EQ(battle->gameTime(), 0.0f);
    // 190 frames are 3.17 s, ten frames past the pause, so the clock should show about 0.17 s,
    // which the bounds below allow.
    Frames(20);
    EXPECT_FALSE(battle->IsPvpStartPause());
    EXPECT_GT(battle->gameTime(), 0.0f);
    EXPECT_LT(battle->gameTime(), 0.2f);
}

TEST_F(BattleSceneTest, TheAutoControlShowsOnlyOnAClearedStageOutsidePvp) {
    struct Case {
        const char* what;
        BattleMode mode;
        int map, stage;
        bool shown;
    };
    // The save stands at 2-4, so 1-3 lies behind it while 2-4 is still to be cleared. The PVP case
    // has no stage at all.
    const Case cases[] = {
        {"cleared story stage", BattleMode::NORMAL, 1, 3, true},
        {"stage not cleared yet", BattleMode::NORMAL, 2, 4, false},
        {"pvp", BattleMode::PVP, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(PlayerSave());
        if (c.mode == BattleMode::PVP) SetPvpMatch(Opponent());
        BattleMain* battle = Open(c.mode, c.map, c.stage);
        ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
        EXPECT_EQ(battle->autoController()->gameObject()->activeSelf(), c.shown);
    }
}

TEST_F(BattleSceneTest, TowersStandAtHalfTheDistanceAndAtFiveHundredWithoutOne) {
    Fresh(PlayerSave());
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    const struct {
        float distance;
        // Expected distance of each tower from the centre. A positive distance is halved, 1600
        // giving 800, while zero or a negative one falls back to 500.
        float half;
    } cases[] = {{0.0f, 500.0f}, {-3.0f, 500.0f}, {1000.0f, 500.0f}, {1600.0f, 800.0f}};
    for (const auto& c : cases) {
        // All cases run on the same battle, so each call must also replace the layout left by the
        // one before.
        battle->SetupBackground("vault", c.distance, "", "");
        EXPECT_FLOAT_EQ(battle->towerPlayerTrm()->position().x, -c.half) << c.distance;
        EXPECT_FLOAT_EQ(battle->towerEnemyTrm()->position().x, c.half) << c.distance;
    }
    EXPECT_NE(battle->background(), nullptr);
}

TEST_F(BattleSceneTest, TheAppGoingToTheBackgroundPausesOnlyARunningBattle) {
    Fresh(PlayerSave());
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    int shown = 0;
    // The hook counts the requests for a pause, so no panel is involved; the next test takes the
    // full way from the application to the screen.
    battle->SetPauseHook([&shown] { ++shown; });
    GoAppWatcher::Current().NotifyPause(true);
    EXPECT_EQ(shown, 1);
    GoAppWatcher::Current().NotifyPause(false);  // coming back opens nothing
    EXPECT_EQ(shown, 1);
    // The hook is set once more so that an unchanged count can only come from the ended battle,
    // not from a hook that is no longer there.
    battle->SetPauseHook([&shown] { ++shown; });
    battle->SetGameEnd(true);
    GoAppWatcher::Current().NotifyPause(true);
    EXPECT_EQ(shown, 1);
}

TEST_F(BattleSceneTest, TheApplicationGoingToTheBackgroundAsksTheScreenForItsPauseOnce) {
    struct Case {
        const char* name;
        bool tutorial;
        int shown;
    };
    const Case cases[] = {{"Battle", false, 1}, {"Tutorial", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(PlayerSave());
        // A group with a step that waits: a group without steps leaves the mode off.
        if (c.tutorial)
            GameContext::Tutorial().GetTutorialManager()->TutorialStart(
                1, {TutorialStep(GameDefine::TutorialStepKind::DELAY, "100", std::nullopt)},
                [](bool) {});
        BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
        ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
        eng::GameObject* canvasObject = eng::GameObject::Find("MainCanvas");
        ASSERT_NE(canvasObject, nullptr);
        auto* canvas = canvasObject->GetComponent<BattleMainCanvas>();
        ASSERT_NE(canvas, nullptr);
        auto& app = eng::Runtime::Current()->application();
        // Pause and return both happen before a frame runs. The count must still be 1 outside the
        // tutorial: the request is not lost on return, nor made a second time.
        app.SetPaused(true);
        app.SetPaused(false);
        Frames(1);
        EXPECT_EQ(canvas->PauseShownCount(), c.shown);
        ASSERT_NE(canvas->pnl_pause_(), nullptr);
        EXPECT_EQ(canvas->pnl_pause_()->gameObject()->activeSelf(), c.shown == 1)
            << "the pause panel opens from the app's pause";
    }
}

TEST_F(BattleSceneTest, PlayTimeCountsRealSecondsEndedOrNotAndGameTimeFollowsTheSpeed) {
    Fresh(PlayerSave());
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    const std::int64_t before = GameContext::UserDataManager().GetUserData().GetPlayTime();
    // Doubling the time scale separates the two clocks: game time follows it, play time does not.
    eng::Runtime::Current()->time().SetTimeScale(2.0f);
    Frames(125);  // 2.08 s of real time, twice that of game time
    // Play time counts whole seconds, so 125 frames, 2.08 s, give 2. Game time at double speed is
    // 125 / 60 * 2 = 4.17 s.
    EXPECT_EQ(battle->playTimeTicks(), 2);
    EXPECT_NEAR(battle->gameTime(), 125.0f / 30.0f, 0.05f);
    battle->SetGameEnd(true);
    Frames(60);
    // 185 frames are 3.08 s, so a third second was counted although the battle had already ended.
    EXPECT_EQ(battle->playTimeTicks(), 3);
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetPlayTime() - before, 3);
}

TEST_F(BattleSceneTest, ClearStopsBothSidesAndKeepsTheTileCharges) {
    Fresh(PlayerSave());
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    Frames(120);
    // The default of -1 comes back only while the key was never written, which shows that a
    // running battle does not store the time.
    EXPECT_EQ(GameContext::Prefs().GetLong(TileSpawner::kTimeKey, -1), -1);
    battle->Clear();
    EXPECT_NE(GameContext::Prefs().GetLong(TileSpawner::kTimeKey, -1), -1);
    auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(GameContext::Prefs().GetInt(TileSpawner::kCountKey, -1),
              local->GetTileSpawner()->GetCount());
    // Stopped sides summon nothing more: the lane only empties.
    const int before = battle->enemy()->GetMonsterManager()->GetMonsterCount();
    Frames(600);
    EXPECT_LE(battle->enemy()->GetMonsterManager()->GetMonsterCount(), before);
}

TEST_F(BattleSceneTest, TheStageChangesInPlaceBehindTheFadeAndTheBattleBeginsAgain) {
    Fresh(PlayerSave());
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 3);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    Frames(300);
    // The restart goes from 1-3 to the first stage of the group. The text and the stage info
    // change within the call, while the fade takes its time over the following frames.
    ASSERT_TRUE(battle->RestartStageGroupInPlace());
    EXPECT_TRUE(battle->IsStageTransitionRunning());
    EXPECT_FALSE(battle->RestartStageGroupInPlace());  // one change at a time
    EXPECT_EQ(battle->stageText(), "1 - 1");
    EXPECT_EQ(battle->stageInfo()->GetStage(), 1);
    // 95 frames are 1.58 s, just past the 1.5 s of the fade. The clock has to start over for the
    // bound of 0.2 below, since 300 frames had been played before the change.
    Frames(95);  // 0.5 s cover, 0.5 s hold, 0.5 s uncover
    EXPECT_FALSE(battle->IsStageTransitionRunning());
    EXPECT_FALSE(battle->isGameEnd());
    EXPECT_TRUE(battle->IsGameTimeRunning());
    EXPECT_LT(battle->gameTime(), 0.2f);
    ASSERT_NE(battle->enemy()->GetLeaderMonster(), nullptr);

    Fresh(PlayerSave());
    SetPvpMatch(Opponent());
    battle = Open(BattleMode::PVP);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    EXPECT_FALSE(battle->RestartStageGroupInPlace());  // only against a stage side
}

// Every roll of the rules succeeds: each death gives the board its bonus.
class LowRolls final : public BattleRandom {
  public:
    // Zero lies under any chance above zero, so even the 9 % bonus comes with every death and the
    // pulses can be compared with the deaths exactly.
    float Percent() override { return 0.0f; }
};

TEST_F(BattleSceneTest, TheBoardsChargesCarryFromAStoryBattleToTheNextOnTheServerTime) {
    using K = GameDefine::PlayerUpgradeKind;
    json save = PlayerSave();
    // Limit 6 (8 after one more level), 10 s a charge, 9 % death bonus.
    save["upgrade"] = {{{"type", "CREATE_MAX"}, {"lv", 4}}, {{"type", "CR_MONDIE"}, {"lv", 10}}};
    Fresh(save);
    // A stock of one that the opening battle must pick up, seen below as 1/6 on the button.
    GameContext::Prefs().SetInt(TileSpawner::kCountKey, 1);
    // The device clock jumps a day ahead of the clock the debug layer started from: the board
    // counts on the game's server time, whatever the other clock says.
    (void)ServerClock::Now();
    session->clock().SetUtc(BattleHarnessSession::kStartUtc() + std::chrono::hours(24));
    // The clocks must lie more than an hour apart, or the check of the stored time further down
    // could pass with the wrong one.
    ASSERT_GT(std::llabs(Util::ToTicks(ServerClock::Now()) - TicksNow()),
              3600LL * Util::kTicksPerSecond)
        << "the premise: the two clocks disagree";

    LowRolls rolls;
    // The battle exists as soon as the scene is loaded, so the rolls can be replaced before Open
    // initialises it.
    scene->battle()->SetRandom(&rolls);
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
    TileSpawner* tiles = local->GetTileSpawner();
    GoTileSpawnButton* button = battle->tileSpawnButton();
    ASSERT_NE(button, nullptr) << "the battle screen shows the board's charges";
    EXPECT_EQ(tiles->GetCount(), 1);
    EXPECT_EQ(button->CountText(), "1/6");

    int deaths = 0;
    auto counter = [&deaths](GoMonster*) { ++deaths; };
    auto a = battle->player()->GetMonsterManager()->GetDeathObservable().Subscribe(counter);
    auto b = battle->enemy()->GetMonsterManager()->GetDeathObservable().Subscribe(counter);
    // Plays in pieces of one second, for a minute at most. Deaths are looked at between pieces, so
    // there may be more than two, and the pulses are compared with the real count.
    for (int i = 0; i < 60 && deaths < 2; ++i) PlayFor(battle, 60);
    ASSERT_GE(deaths, 2);
    EXPECT_LT(tiles->GetCount(), tiles->GetMaxCount());
    EXPECT_EQ(button->PulseCount(), deaths) << "each death gave a bonus, on either side";

    // An upgrade bought during the battle moves the limit at once.
    GameContext::UserDataManager().LevelUpUpgrade(K::CREATE_MAX);
    EXPECT_EQ(tiles->GetMaxCount(), 8);
    EXPECT_NE(button->CountText().find("/8"), std::string::npos) << button->CountText();

    const int count = tiles->GetCount();
    // The stored time stays 0 during the battle, so the value read after Leave must have been
    // written on the way out.
    EXPECT_EQ(GameContext::Prefs().GetLong(TileSpawner::kTimeKey, 0), 0);
    const std::int64_t leftAt = TicksNow();
    Leave(battle);
    const std::int64_t stored = GameContext::Prefs().GetLong(TileSpawner::kTimeKey, 0);
    // Two seconds of slack cover the frames that leaving takes, while the device clock would miss
    // by a whole day.
    EXPECT_NEAR(static_cast<double>(stored - leftAt), 0.0, 2.0 * Util::kTicksPerSecond)
        << "leaving stored the server time";
    EXPECT_EQ(GameContext::Prefs().GetInt(TileSpawner::kCountKey, -1), count);

    // 325 s away: 25 s past the grace, two charges of 10 s.
    session->clock().Advance(325.0);
    Reload();
    battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    local = dynamic_cast<BattlePlayerSide*>(battle->player());
    // The limit caps the gain: a count of 5 becomes 7, but 7 becomes 8 and not 9.
    EXPECT_EQ(local->GetTileSpawner()->GetCount(), std::min(count + 2, 8));
    // Using up the time away sets the key back to 0, so opening another battle cannot credit the
    // same seconds again.
    EXPECT_EQ(GameContext::Prefs().GetLong(TileSpawner::kTimeKey, -1), 0) << "counted once";
}

TEST_F(BattleSceneTest, TheOpponentsBoardLivesInMemoryAndLeavesTheStoredChargesToThePlayer) {
    json save = PlayerSave();
    save["upgrade"] = {{{"type", "CREATE_MAX"}, {"lv", 5}}};
    Fresh(save);
    GameContext::Prefs().SetInt(TileSpawner::kCountKey, 2);
    json profile = Opponent();
    // Both sides get the same CREATE_MAX level, so a difference in their stocks does not come from
    // different limits.
    profile["upgrade"] = {{{"type", "CREATE_MAX"}, {"lv", 5}}};
    SetPvpMatch(profile);
    BattleMain* battle = Open(BattleMode::PVP);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
    auto* opponent = dynamic_cast<PlayerSideController*>(battle->enemy());
    ASSERT_NE(opponent, nullptr);
    EXPECT_TRUE(local->GetTileSpawner()->IsPersistent());
    EXPECT_EQ(local->GetTileSpawner()->GetCount(), 2);
    EXPECT_FALSE(opponent->GetTileSpawner()->IsPersistent());
    EXPECT_EQ(opponent->GetTileSpawner()->GetCount(), TileSpawner::kDefaultCount)
        << "the opponent never reads the player's stock";
    Frames(60 * 20);
    const int mine = local->GetTileSpawner()->GetCount();
    // The stocks must have drifted apart in these 20 seconds, otherwise the stored number could
    // not show whose it is.
    ASSERT_NE(mine, opponent->GetTileSpawner()->GetCount());
    battle->Clear();
    EXPECT_EQ(GameContext::Prefs().GetInt(TileSpawner::kCountKey, -1), mine);
    // Leaving tears down both sides after Clear has saved, and the stored count must survive that
    // without taking on the opponent's.
    Leave(battle);
    EXPECT_EQ(GameContext::Prefs().GetInt(TileSpawner::kCountKey, -1), mine);
}

TEST_F(BattleSceneTest, APvpBattleWhereNeitherSideCanSummonEndsAtOnce) {
    json save = PlayerSave();
    save["unit_teams"] = {{{"unitId", 1}, {"units", {98, 99}}}};
    Fresh(save);
    json profile = Opponent();
    // This id is meant to be unknown to the master data, so the opponent's entries come out empty.
    // json::array makes the list explicit, as braces around a single json value can be read as
    // that value itself.
    profile["monsters"] = json::array({Monster(301, "mon_no_such_monster", 3)});
    SetPvpMatch(profile);
    BattleMain* battle = Open(BattleMode::PVP);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    ASSERT_TRUE(battle->team().empty());
    ASSERT_TRUE(battle->enemy()->GetMonsterEntries().empty());
    // Five frames are far fewer than the 180 of the PVP start pause, so the battle must end
    // without waiting for it.
    Frames(5);
    EXPECT_TRUE(battle->isGameEnd());
    EXPECT_EQ(battle->outcome(), std::optional<bool>(false)) << "equal towers: the local loss";
}

}  // namespace
}  // namespace Brevik
