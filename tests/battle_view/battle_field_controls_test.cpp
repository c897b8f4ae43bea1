// The battle screen's controls on a battle opened from "Scene/ScBattle" through the driver
// (ScBattle.Init), taps through the event system: the special-skill buttons, the summon
// buttons and order tokens, the touch surface, the speed-up, creation and merge boosts and
// the tile button.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "app/battle/sc_battle.h"
#include "app/go_app_watcher.h"
#include "app/save_dictionary.h"
#include "battle/battle_camera.h"
#include "battle/battle_control_panel.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/harness/battle_harness.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/summon_order_queue.h"
#include "battle_view/battle_speed_controller.h"
#include "battle_view/creage_speed_controller.h"
#include "battle_view/go_monster.h"
#include "battle_view/go_special_skill_button.h"
#include "battle_view/go_summon_button.h"
#include "battle_view/go_summon_order.h"
#include "battle_view/go_tile_spawn_button.h"
#include "battle_view/go_tornado.h"
#include "battle/stage_group_progress.h"
#include "player/stage_group_progress_pair.h"
#include "battle_view/merge_boost_manager.h"
#include "battle_view/pnl_pause.h"
#include "battle_view/special_skill_manager.h"
#include "battle_view/touch_controller.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/pvp_history_entry.h"
#include "platform/codec/json_record.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/screen.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/text.h"
#include "player/level_curve.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {
namespace {

using GameDefine::BattleMode;
using GameDefine::PlayerSkillKind;
using GameDefine::TimeItemKind;
using nlohmann::json;

// Builds one entry of the "monsters" list. The uid is what a team's "units" list refers to, so a
// uid changed here has to change there too. The PVP test builds its opponent's monster with the
// same function.
json BattleFieldControlsMonster(std::int64_t uid, const char* id, int level) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

// A player with three monsters in team 1, `exp` experience and the given time items.
json BattleFieldControlsPlayerSave(std::int64_t exp = 0, json timeItems = json::array()) {
    // "cur_team" 1 picks the entry of "unit_teams" with unitId 1, and its units 11, 12 and 13 are
    // the uids of the monsters above. The token test relies on this team having exactly three
    // members.
    return {{"nick", "Field"},
            {"cur_map", 1},
            {"last_map", 1},
            {"last_stage", 1},
            {"cur_team", 1},
            {"exp", exp},
            {"time_item", timeItems},
            {"monsters",
             {BattleFieldControlsMonster(11, "mon_goblin", 5),
              BattleFieldControlsMonster(12, "mon_archer", 5),
              BattleFieldControlsMonster(13, "mon_slime", 5)}},
            {"unit_teams", {{{"unitId", 1}, {"units", {11, 12, 13}}}}}};
}

// One time item of the save. "cur" is the remaining time in seconds, the number that the user
// data's Remaining getters return later: 125 here is read back as 125.
json Item(const char* key, int seconds) {
    return {{"key", key}, {"cur", seconds}};
}

// Shared base of the tests. Fresh starts a session with a save and loads the scene, Open starts a
// battle in it, and Frames or Seconds move time on. Nothing advances between those calls, so a
// test runs at least a frame wherever a control needs a step to react.
class FieldScene : public ::testing::Test {
  protected:
    FieldScene() {
        // A random suffix gives each fixture its own scratch directory, so test processes running
        // side by side do not share stores.
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch =
            std::filesystem::temp_directory_path() / ("brevik-field-test-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~FieldScene() override {
        // The session goes first because it was built on these paths; only then is its directory
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // destructor, which would end the process.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }

    // A fresh run holding `save` (stores kept when `keepStores`), the battle scene loaded.
    void Fresh(const json& save) {
        // Ends the old session before the new one is built. The make_unique assignment below would
        // otherwise construct the second while the first still lives.
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        // The save is written and stored before InitManagers, so that the managers start from this
        // player. Written later, it would come after the user data had been set up.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        // The main scene is registered with a single empty object, so its name can be loaded
        // without building the real screen.
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        Reload();
    }
    // Loads the battle scene again inside the same session. The stores and user data stay as they
    // are, which is how a test checks that a setting carries over to the next battle. Pointers to
    // the old scene's widgets must be fetched again afterwards.
    void Reload() {
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        // One step runs before the lookup, so that the loaded scene has its objects in place.
        Frames(1);
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        ASSERT_NE(scene, nullptr);
    }
    // Starts the battle on the loaded scene. The check is an EXPECT because an ASSERT returns
    // without a value and cannot be used in a function that returns a pointer; callers that need
    // the battle check it themselves.
    BattleMain* Open(BattleMode mode = BattleMode::NORMAL) {
        BattleSceneArgs args;
        args.mode = mode;
        args.id = 1;
        args.subId = 1;
        // A fixed seed, so that each run of a test plays the same battle.
        args.seed = 5;
        scene->Init(args);
        BattleMain* battle = scene->battle();
        EXPECT_TRUE(battle && battle->IsInitialised());
        return battle;
    }
    void Frames(int n) { session->runner().Run(n); }
    // Sixty steps make a second, and the added 0.5 rounds to the nearest step instead of cutting
    // off: Seconds(1.02f) gives 61.2 + 0.5, cut to 61 steps.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The smallest experience that gives `level` in the sample data.
    static std::int64_t ExpOf(int level) {
        // Rather than trusting the table's own level column, this asks the curve which level each
        // listed experience gives and returns the first match. It reads the master database, so a
        // session must already be open.
        std::vector<LevelPoint> points;
        for (const auto& row : GameContext::MasterDatabase().GetUserLevelList())
            points.push_back({row.Level, row.Exp});
        LevelCurve curve(points);
        for (const auto& p : points)
            if (curve.Evaluate(p.experience).first == level) return p.experience;
        ADD_FAILURE() << "no experience gives level " << level;
        return 0;
    }
    // Searches from the battle root on every call, so after a Reload it returns the new scene's
    // object. Objects that are switched off are found too; the level test needs that to tell a
    // hidden button from a missing one.
    static eng::GameObject* Find(const char* path) {
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Gives null both when the path does not exist and when the object lacks the component, so one
    // null check in the test covers both.
    template <class T>
    static T* Part(const char* path) {
        eng::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Sends the tap through the pointer driver, as a finger would, instead of calling the widget.
    // The tests run a frame or two afterwards before looking at the result.
    static void Tap(const eng::GameObject& widget) { eng::ui::PointerDriver::ForCurrent().Tap(widget); }
    static std::string TextOf(eng::ui::Text* t) { return t ? t->text() : "<none>"; }
    static UserData& User() { return GameContext::UserDataManager().GetUserData(); }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
    // Belongs to the loaded scene, not to the fixture. Reload points it at the new one.
    ScBattle* scene = nullptr;
};

// ---- special skills ----

TEST_F(FieldScene, SkillButtonsShowByThePlayersLevel) {
    // One row for each player level, with the buttons expected to show at it. Levels 4 and 5 sit
    // on either side of the frozen skill's threshold.
    struct Case {
        int level;
        bool frozen, heal, tornado;
    };
    // The sample data's levels end at 30 (the tornado's 50 is not reachable there).
    const Case cases[] = {{4, false, false, false}, {5, true, false, false}, {30, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The first Fresh only opens a session so that ExpOf can read the level table. The second
        // starts over with the experience found there.
        Fresh(BattleFieldControlsPlayerSave());
        Fresh(BattleFieldControlsPlayerSave(ExpOf(c.level)));
        // Checks the experience before the buttons, so that a change in the level data fails here
        // and not as a wrongly shown button.
        ASSERT_EQ(GameContext::UserDataManager().GetUserLevel(), c.level);
        Open();
        for (auto [name, shown] : {std::pair{"btn_frozen", c.frozen}, {"btn_recovery_heal", c.heal},
                                   {"btn_tornado", c.tornado}}) {
            eng::GameObject* b = Find((std::string("MainCanvas/special_skill_root/") + name).c_str());
            ASSERT_NE(b, nullptr) << name;
            // activeSelf is the button's own switch, so the result does not depend on whether its
            // parents are shown.
            EXPECT_EQ(b->activeSelf(), shown) << name;
        }
    }
}

// Opens a battle at level 30, where the frozen and heal buttons are shown, and keeps the frozen
// button as the one under test. The pointers belong to the battle opened in SetUp and are only
// good until the next Fresh or Reload.
class SkillScene : public FieldScene {
  protected:
    void SetUp() override {
        Fresh(BattleFieldControlsPlayerSave());
        Fresh(BattleFieldControlsPlayerSave(ExpOf(30)));
        battle = Open();
        skills = Part<SpecialSkillManager>("MainCanvas/special_skill_root");
        ASSERT_NE(skills, nullptr);
        frozen = skills->frozen();
        ASSERT_NE(frozen, nullptr);
        local = dynamic_cast<BattlePlayerSide*>(battle->player());
        // The cool-down is read from the player's upgrade value, so the waits in the tests follow
        // the data instead of a fixed number.
        cooldown = User().GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind::FROZEN_CT);
        // The first test waits half the cool-down less 0.5 s, which is above zero only for a
        // cool-down over one second.
        ASSERT_GT(cooldown, 1.0f);
    }
    // Returns a living enemy that is not the tower, and spawns a golem when the field has none, so
    // a test never depends on what the enemy happened to summon by then.
    GoMonster* EnemyMonster() {
        auto* enemies = battle->enemy()->GetMonsterManager();
        for (const auto& ref : enemies->Monsters())
            if (GoMonster* m = ref.get(); m && !m->IsTower() && !m->IsDie()) return m;
        return enemies->SpawnMonster(
            std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), "mon_golem", 10, 0, 0),
            GameDefine::SummonOrigin::BoardStart, 1.0f, false);
    }

    BattleMain* battle = nullptr;
    SpecialSkillManager* skills = nullptr;
    GoSpecialSkillButton* frozen = nullptr;
    BattlePlayerSide* local = nullptr;
    float cooldown = 0;
};

// GetTime counts up from half the cool-down to the full value, and a press puts it back to 0. The
// test walks through that cycle at full speed, at 0.7 and at 0.4, because the count and the press
// stop working at different speeds.
TEST_F(SkillScene, AButtonIsReadyHalfItsCooldownInAndHoldsBelowFullSpeed) {
    EXPECT_FLOAT_EQ(frozen->GetTime(), cooldown * 0.5f) << "half charged at the start";
    auto* mainframe = Part<eng::ui::CanvasGroup>("MainCanvas/special_skill_root/btn_mainframe");
    ASSERT_NE(mainframe, nullptr);
    // With a cool-down of 20 s the count starts at 10. Waiting 9.5 s brings it to 19.5, still not
    // ready, and the full second further down carries it past 20. The half second on each side
    // absorbs rounding of the steps.
    Seconds(cooldown * 0.5f - 0.5f);
    EXPECT_FALSE(frozen->IsOn());
    EXPECT_FALSE(frozen->button()->interactable());
    EXPECT_FLOAT_EQ(mainframe->alpha(), 0.5f);
    Seconds(1.0f);
    ASSERT_TRUE(frozen->IsOn());
    EXPECT_FLOAT_EQ(mainframe->alpha(), 1.0f) << "bright while the frozen skill is ready";
    ASSERT_NE(frozen->glow(), nullptr);
    EXPECT_TRUE(frozen->glow()->activeSelf());

    // At 0.7 the press works, the next cool-down does not run.
    Util::TimeScaleControl::SetRequest("test", 0.7f);
    Frames(1);
    // The target is fetched before the tap, because the skill can only freeze a monster that is on
    // the field when it fires.
    GoMonster* target = EnemyMonster();
    ASSERT_NE(target, nullptr);
    Tap(*frozen->gameObject());
    Frames(2);
    EXPECT_FALSE(frozen->IsOn());
    EXPECT_FALSE(frozen->glow()->activeSelf());
    EXPECT_TRUE(target->IsFrozen());
    Seconds(3.0f);
    // The press set the count to 0 and three seconds at 0.7 added nothing, so the value is still
    // exactly 0.
    EXPECT_FLOAT_EQ(frozen->GetTime(), 0.0f);

    // Below 0.5 a ready button ignores the press.
    Util::TimeScaleControl::SetRequest("test", 0.4f);
    // The count does not fill at this speed, so ForceOn is the way to get a ready button here.
    frozen->ForceOn();
    Frames(2);
    ASSERT_TRUE(frozen->IsOn()) << "ForceOn turns it on at the next step";
    EXPECT_TRUE(frozen->glow()->activeSelf());
    Tap(*frozen->gameObject());
    Frames(2);
    EXPECT_TRUE(frozen->IsOn());
    Util::TimeScaleControl::RemoveRequest("test");
}

// The count must stand still while the app is paused and continue from the same value, neither
// reset nor moved on by the time spent away.
TEST_F(SkillScene, TheAppPauseHoldsTheCooldowns) {
    const float before = frozen->GetTime();
    GoAppWatcher::Current().NotifyPause(true);
    EXPECT_TRUE(frozen->IsPaused());
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(frozen->GetTime(), before);
    GoAppWatcher::Current().NotifyPause(false);
    // The button's own pause flag clears at once, but the count only moves again after the tap on
    // the continue button, so the growth is checked at the very end.
    EXPECT_FALSE(frozen->IsPaused());
    // The app pause left the pause panel open: play goes on once the player continues.
    auto* pause = Part<pnl_pause>("MainCanvas/pnl_pause");
    ASSERT_NE(pause, nullptr);
    Seconds(0.3f);
    Tap(*pause->ContinueButton()->gameObject());
    Seconds(1.0f);
    EXPECT_GT(frozen->GetTime(), before);
}

TEST_F(SkillScene, AfterTheEndAPressAndTheSidesActionDoNothing) {
    frozen->ForceOn();
    Frames(2);
    ASSERT_TRUE(frozen->IsOn());
    // Held through a Ref and tested before use further down, since the monster may be gone once
    // the battle has ended.
    eng::Ref<GoMonster> target(EnemyMonster());
    battle->GameClear();
    Frames(1);
    // OnClick and DoAction are called directly, past the button's interactable state. A tap would
    // be stopped by the disabled button and would not show that the skill itself refuses after the
    // end.
    frozen->OnClick();
    local->DoAction(PlayerSkillKind::FROZEN);
    local->DoAction(PlayerSkillKind::TORNADO);
    Frames(2);
    EXPECT_FALSE(target && target->IsFrozen());
    EXPECT_EQ(battle->WorldRoot()->Find("GoTornado"), nullptr) << "no tornado after the end";
    EXPECT_FALSE(frozen->button()->interactable()) << "the stopped side's buttons take no taps";
}

// ---- tornado ----

// A battle at the level of every skill button, the tornado cast through the player's side.
class TornadoScene : public SkillScene {
  protected:
    // Spawns an enemy golem and moves it along x only. Its own y and z are kept, so it stays on
    // the height and depth where it was spawned.
    GoMonster* Enemy(float x) {
        GoMonster* m = battle->enemy()->GetMonsterManager()->SpawnMonster(
            std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), "mon_golem", 10, 0, 0),
            GameDefine::SummonOrigin::BoardStart, 1.0f, false);
        m->SetPosition({x, m->GetPosition().y, m->GetPosition().z});
        return m;
    }
    // Casts through the side's action, which needs no button to be shown or charged. The tornado
    // is then looked up by type, which presumes a single one in the scene.
    GoTornado* Cast() {
        local->DoAction(PlayerSkillKind::TORNADO);
        auto* tornado = eng::Object::FindObjectOfType<GoTornado>();
        EXPECT_NE(tornado, nullptr);
        return tornado;
    }
    // Frames until the tornado leaves `phase` (at most `limit`).
    void While(GoTornado* tornado, GoTornado::Phase phase, int limit = 600) {
        // The limit keeps a tornado stuck in one phase from hanging the test: after 600 steps, ten
        // seconds, the loop gives up and the next phase check fails instead.
        for (int i = 0; i < limit && tornado->phase() == phase; ++i) Frames(1);
    }
    // A carried monster is one whose transform hangs under the tornado's. A null monster counts as
    // not carried, so a Ref whose monster is gone can be passed in.
    bool Carried(GoTornado* tornado, const GoMonster* m) const {
        return m && m->transform()->parent() == tornado->transform();
    }
    float PlayerX() const { return local->GetLeaderMonster()->GetPosition().x; }
    float EnemyX() const { return battle->enemy()->GetLeaderMonster()->GetPosition().x; }
    // The sign of the way from the player's leader to the enemy's. Positions written with it hold
    // whichever side stands on the left: with the player at 300 and the enemy at -300 it is -1,
    // and PlayerX() - 80 * Ahead() is 380, behind the player.
    float Ahead() const { return EnemyX() > PlayerX() ? 1.0f : -1.0f; }
};

TEST_F(TornadoScene, AMonsterBehindTheStartIsTakenOnTheFirstTravelFrame) {
    eng::Ref<GoMonster> behind(Enemy(PlayerX() - 80.0f * Ahead()));
    GoTornado* tornado = Cast();
    ASSERT_NE(tornado, nullptr);
    While(tornado, GoTornado::Phase::Growing);
    ASSERT_EQ(tornado->phase(), GoTornado::Phase::Travelling);
    // Nothing is taken while the tornado grows. The phase has changed to Travelling, but the first
    // sweep only comes with the next frame.
    EXPECT_FALSE(Carried(tornado, behind.get()));
    Frames(1);
    EXPECT_TRUE(Carried(tornado, behind.get())) << "already passed at the start";
}

TEST_F(TornadoScene, AnAttackingTowerIsTakenAndAWaitingOneIsNot) {
    for (bool attacking : {false, true}) {
        SCOPED_TRACE(attacking ? "attacking" : "waiting");
        if (attacking) SetUp();  // a fresh battle
        GoMonster* tower = battle->enemy()->GetLeaderMonster();
        ASSERT_NE(tower, nullptr);
        // A count of 0 means the tower has not attacked yet. Without this check the waiting case
        // could run on a tower that is already attacking.
        ASSERT_EQ(tower->ActionCount(), 0);
        if (attacking) tower->Action(1.0f);
        const eng::Vector3 at = tower->GetPosition();
        GoTornado* tornado = Cast();
        ASSERT_NE(tornado, nullptr);
        While(tornado, GoTornado::Phase::Growing);
        // Looked at after every frame and remembered, because the tower is let go at the release
        // and a single look afterwards would find it free in both cases.
        bool taken = false;
        for (int i = 0; i < 1200 && tornado->phase() == GoTornado::Phase::Travelling; ++i) {
            Frames(1);
            taken |= Carried(tornado, tower);
        }
        EXPECT_EQ(taken, attacking);
        While(tornado, GoTornado::Phase::Holding);
        EXPECT_NE(tower->transform()->parent(), tornado->transform()) << "let go at the release";
        EXPECT_NEAR(tower->GetPosition().x, at.x, 10.0f) << "a tower stays about where it stood";
    }
}

TEST_F(TornadoScene, WhenTheEnemyTowerFallsTheTornadoStopsWaitsAFifthAndReleases) {
    // Placed 40 units ahead of the player's leader, close enough for the 15 frames of travel
    // below, a quarter of a second, to reach it.
    eng::Ref<GoMonster> rider(Enemy(PlayerX() + 40.0f * Ahead()));
    GoTornado* tornado = Cast();
    ASSERT_NE(tornado, nullptr);
    While(tornado, GoTornado::Phase::Growing);
    Frames(15);
    ASSERT_TRUE(Carried(tornado, rider.get()));
    // The tower's fall takes its side's monsters with it, the carried one too.
    battle->enemy()->GetLeaderMonster()->ForceDie();
    Frames(1);
    EXPECT_EQ(tornado->phase(), GoTornado::Phase::Holding);
    const float stopped = tornado->transform()->position().x;
    // Together with the frame after the fall this makes 10 steps, about 0.17 s, still inside the
    // 0.2 s hold. The 0.1 s that follows brings it to about 0.27 s, past the release.
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(tornado->transform()->position().x, stopped) << "no travel once the tower fell";
    EXPECT_EQ(tornado->phase(), GoTornado::Phase::Holding) << "held for 0.2 s";
    Seconds(0.1f);
    EXPECT_EQ(tornado->phase(), GoTornado::Phase::Shrinking) << "released";
    EXPECT_EQ(tornado->CarriedCount(), 0);
    // The argument includes inactive children, so a dead monster that was only switched off under
    // the tornado would be found as well.
    EXPECT_TRUE(tornado->GetComponentsInChildren<GoMonster>(true).empty()) << "it goes back empty";
}

// A boss battle's boss (the enemy's leader) killed while the tornado travels towards it, or
// once the tornado took it: the release stuns the side's list, where the dying boss stays
// until its death animation ends; it takes no stun, plays its death and the battle ends.
TEST_F(TornadoScene, ABossKilledWhileTheTornadoTravelsStillEndsTheBattle) {
    for (bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried" : "on the way");
        // One Fresh is enough here: SetUp already left a session open, and ExpOf reads its table
        // before Fresh closes it.
        Fresh(BattleFieldControlsPlayerSave(ExpOf(30)));
        // The boss battle takes its stage group from here, so it must be set after Fresh, which
        // starts the managers over, and before Open.
        GameContext::StageGroupProgress().SetBoss(std::make_shared<StageGroupProgress>(
            GameContext::MasterDatabase(), 1, 1, GameDefine::MapType::Boss));
        // Fresh ended the battle from SetUp, so battle and local are taken again. The skills and
        // frozen pointers still belong to the old one and are not used in this test.
        battle = Open(BattleMode::BOSS);
        ASSERT_NE(battle, nullptr);
        local = dynamic_cast<BattlePlayerSide*>(battle->player());
        ASSERT_NE(local, nullptr);
        // A Ref, because the boss is removed at some point after its death. Once the four seconds
        // below have passed, only the battle is looked at.
        eng::Ref<GoMonster> boss(battle->enemy()->GetLeaderMonster());
        ASSERT_TRUE(boss && boss->isBoss());
        boss->Action(1.0f);  // attacking: the tornado takes it
        GoTornado* tornado = Cast();
        ASSERT_NE(tornado, nullptr);
        While(tornado, GoTornado::Phase::Growing);
        if (carried) {
            // In the carried case the boss dies during the hold, so the test first waits out the
            // whole travel. In the other case it dies 0.2 s, 12 steps, into the travel.
            While(tornado, GoTornado::Phase::Travelling, 1200);
            ASSERT_TRUE(Carried(tornado, boss.get()));
        } else {
            Seconds(0.2f);
        }
        ASSERT_EQ(tornado->phase(),
                  carried ? GoTornado::Phase::Holding : GoTornado::Phase::Travelling);
        // A hundred times its full health, so that no reduction of the damage can leave it alive.
        boss->Damaged(GameDefine::AttackRangeType::MELEE, GameDefine::DamageType::DEFAULT,
                      100 * boss->MaxHP(), false);
        ASSERT_TRUE(boss->IsDie());
        // Brings both cases to the release. When the boss was carried the phase is already Holding
        // and this first wait returns at once.
        While(tornado, GoTornado::Phase::Travelling);
        While(tornado, GoTornado::Phase::Holding);
        EXPECT_FALSE(boss->IsStun()) << "released without a stun";
        EXPECT_NE(boss->transform()->parent(), tornado->transform()) << "let go";
        // Time for the death animation to end, since the battle is only over after it.
        Seconds(4.0f);
        EXPECT_TRUE(battle->isGameEnd()) << "the boss's death is reported";
    }
}

TEST_F(TornadoScene, EveryEnemyAliveAtTheReleaseIsStunnedAndTheCameraEndsAtItsStartSize) {
    BattleCamera* camera = battle->battleCamera();
    ASSERT_NE(camera, nullptr);
    const float start = camera->GetCurrentOrthgraphicSize();
    // If the battle opened at the largest size, the zoom checks below would hold without any zoom
    // taking place.
    ASSERT_LT(start, camera->GetOrthgraphicMaxSize());
    // One on the lane, one beyond the enemy's place (never reached), and one that comes late.
    eng::Ref<GoMonster> lane(Enemy((PlayerX() + EnemyX()) * 0.5f));
    eng::Ref<GoMonster> beyond(Enemy(EnemyX() + 60.0f * Ahead()));
    std::vector<eng::Ref<GoMonster>> own;
    // The caster's monsters are noted before the cast, so the later check covers those that were
    // on the field during the whole sweep.
    for (const auto& ref : local->GetMonsterManager()->Monsters()) own.emplace_back(ref.get());
    GoTornado* tornado = Cast();
    ASSERT_NE(tornado, nullptr);
    While(tornado, GoTornado::Phase::Growing);
    // The growing phase and these 0.3 s together have to cover the 0.5 s zoom, while the tornado
    // must still be on its way.
    Seconds(0.3f);
    ASSERT_EQ(tornado->phase(), GoTornado::Phase::Travelling);
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), camera->GetOrthgraphicMaxSize())
        << "zoomed out (over 0.5 s) while it travels";
    // Spawned while the tornado already travels, to show that the stun goes by who is alive at the
    // release and not by a list made at the cast.
    eng::Ref<GoMonster> late(Enemy(EnemyX() - 1.0f * Ahead()));
    While(tornado, GoTornado::Phase::Travelling);
    While(tornado, GoTornado::Phase::Holding);
    // The one beyond the enemy's place was never touched by the tornado, so its stun shows that
    // the release goes over the whole side and not just the carried monsters.
    for (auto* m : {lane.get(), beyond.get(), late.get()}) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->IsStun()) << m->GetPosition().x;
    }
    for (const auto& m : own) {
        if (m && !m->IsTower()) {
            EXPECT_FALSE(m->IsStun()) << "the caster's side is not swept";
        }
    }
    // The phases run Growing, Travelling, Holding, Shrinking, ZoomingIn, Done. The camera is
    // compared only after the last, when its way back is complete.
    While(tornado, GoTornado::Phase::Shrinking);
    While(tornado, GoTornado::Phase::ZoomingIn);
    EXPECT_EQ(tornado->phase(), GoTornado::Phase::Done);
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), start);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), start) << "and stays there";
}

// ---- summon buttons and tokens ----

TEST_F(FieldScene, ASummonButtonGreysOnlyBelowItsCostAndSummonsOnATap) {
    Fresh(BattleFieldControlsPlayerSave());
    BattleMain* battle = Open();
    auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
    auto* panel = Part<BattleControlPanel>("MainCanvas/bottom_ui_root/control_panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->buttons().empty());
    GoSummonButton* button = panel->buttons()[0];
    const int cost = button->monster()->GetCost();
    struct Case {
        float souls;
        bool greyed;
    };
    // With a cost of 30 this tries 30, 29.5 and 40 souls: exactly the cost is enough, half a soul
    // less is not, and the third row shows that the grey goes away again.
    for (const Case& c : {Case{static_cast<float>(cost), false}, Case{cost - 0.5f, true},
                          Case{cost + 10.0f, false}}) {
        SCOPED_TRACE(c.souls);
        local->GetSoulSystem()->SetSouls(c.souls);
        Frames(1);
        EXPECT_EQ(button->IsDisabledShown(), c.greyed);
    }
    EXPECT_EQ(TextOf(button->txt_cost()), std::to_string(cost));
    // Exactly the cost again, so the tap also proves that a summon goes through with nothing to
    // spare.
    local->GetSoulSystem()->SetSouls(static_cast<float>(cost));
    Frames(1);
    Tap(*button->gameObject());
    Frames(2);
    EXPECT_EQ(local->GetSummonLog().size(), 1u);
    EXPECT_TRUE(button->IsDisabledShown()) << "cooling down after the summon";
}

TEST_F(FieldScene, TokensNumberTheirTapsAndAReusedTokenStartsClean) {
    Fresh(BattleFieldControlsPlayerSave());
    BattleMain* battle = Open();
    auto* queue = dynamic_cast<SummonOrderQueue*>(battle->player()->GetSummonScheduler());
    ASSERT_NE(queue, nullptr);
    queue->Stop();  // the tokens wait
    const auto& team = dynamic_cast<BattlePlayerSide*>(battle->player())->GetTeam();
    // One order for each team member, in team order, so token i belongs to team[i]. The later
    // parts of the test use that match.
    for (const auto& m : team) queue->AddOrder(m->GetMonsterIndex(), GameDefine::SummonOrigin::BoardStart);
    ASSERT_EQ(queue->TokenCount(), 3);
    GoSummonOrder* t[3] = {queue->Token(0), queue->Token(1), queue->Token(2)};
    Frames(1);
    // Tapped out of order so that the number can be told from the position: token 2 gets 1, token
    // 0 gets 2 and token 1 gets 3.
    for (int i : {2, 0, 1}) {
        Tap(*t[i]->gameObject());
        Frames(2);
    }
    EXPECT_EQ(t[2]->piriorityIndex(), 1);
    EXPECT_EQ(t[0]->piriorityIndex(), 2);
    EXPECT_EQ(t[1]->piriorityIndex(), 3);
    ASSERT_NE(t[0]->piriority_root(), nullptr);
    EXPECT_TRUE(t[0]->piriority_root()->activeSelf());
    EXPECT_EQ(TextOf(t[0]->txt_piriority()), "2");
    // A second tap takes the number back. Token 2 falls to 0, which means no number, and those
    // behind it each move up one: 2 becomes 1 and 3 becomes 2.
    Tap(*t[2]->gameObject());
    Frames(2);
    EXPECT_EQ(t[2]->piriorityIndex(), 0);
    EXPECT_EQ(t[0]->piriorityIndex(), 1);
    EXPECT_EQ(t[1]->piriorityIndex(), 2);
    EXPECT_FALSE(t[2]->piriority_root()->activeSelf());
    EXPECT_EQ(TextOf(t[0]->txt_piriority()), "1");
    // A starting timer drops the number and moves the others up.
    t[0]->SummonProcess(0.01f, true);
    EXPECT_TRUE(t[0]->fx_boost()->activeSelf()) << "a boosted timer shows its effect";
    EXPECT_EQ(t[0]->piriorityIndex(), 0);
    EXPECT_EQ(t[1]->piriorityIndex(), 1);
    // Called on the token itself, so it is the token that has to ignore it, whatever its button
    // would do with a real tap.
    t[0]->Tap();
    EXPECT_EQ(t[0]->piriorityIndex(), 0) << "taps are ignored once summoning";
    // A second order of the same monster holds readiness for its arrival.
    queue->AddOrder(team[1]->GetMonsterIndex(), GameDefine::SummonOrigin::BoardStart);
    // Far more time than the order needs, so the timer is surely full and only the pending arrival
    // can hold the token back.
    t[1]->SummonProcess(1000.0f, false);
    EXPECT_FALSE(t[1]->IsSummonReady()) << "the arrival is pending";
    // Lets the arrival animation finish, after which the full timer counts without another
    // SummonProcess.
    queue->TickAnimations(1.0f);
    EXPECT_TRUE(t[1]->IsSummonReady());

    // The same token for a new order: taps count again and it gets ready.
    auto slot = std::make_shared<SummonOrderSlot>(team[0]->GetMonsterIndex(), 1.0f,
                                                  GameDefine::SummonOrigin::BoardStart, 1, 1.0f,
                                                  100.0f);
    t[0]->AddSummonCount();  // an arrival left over from its last order
    // Init has to clear what the last order left: the boost effect, the summoning state that made
    // taps do nothing, and the arrival count, which would otherwise keep the token from ever
    // getting ready. The checks below go through them in that order.
    t[0]->Init(queue, slot);
    EXPECT_FALSE(t[0]->fx_boost()->activeSelf());
    t[0]->Tap();
    // A tap hands out the next number and moves the counter on, so the token's number is one below
    // it. This holds whatever numbers the other tokens have at this point.
    EXPECT_EQ(t[0]->piriorityIndex(), queue->GetNextPriorityIndex() - 1);
    EXPECT_NE(t[0]->piriorityIndex(), 0);
    t[0]->SummonProcess(2.0f, false);
    EXPECT_TRUE(t[0]->IsSummonReady());
}

// ---- touch ----

TEST_F(FieldScene, TouchPansByReferencePixelsAndGlidesWithItsEstimate) {
    Fresh(BattleFieldControlsPlayerSave());
    eng::input::Screen::Current().SetResolution(568, 320);
    Open();
    auto* touch = Part<TouchController>("MainCanvas/touch");
    ASSERT_NE(touch, nullptr);
    // At this resolution one screen pixel counts as two reference pixels, and the moves and
    // velocities below are all in reference pixels.
    EXPECT_FLOAT_EQ(touch->referenceScale(), 2.0f);
    std::vector<eng::Vector3> moves;
    auto sub = touch->OnMove().Subscribe([&](eng::Vector3 v) { moves.push_back(v); });
    auto finger = eng::ui::PointerDriver::ForCurrent(0);
    // The driver's press sets the pointer state that is read each step; this call hands the
    // controller its pointer-down event directly.
    auto down = [&](eng::Vector2 at) {
        eng::ui::PointerEventData data;
        data.position = at;
        touch->OnPointerDown(data);
    };
    finger.Press({100, 100});
    Frames(1);
    down({100, 100});
    // Drops whatever the press itself reported, so that the last entry comes from the drag.
    moves.clear();
    finger.MoveTo({110, 100});
    Frames(1);
    ASSERT_FALSE(moves.empty());
    EXPECT_FLOAT_EQ(moves.back().x, 20.0f) << "a 10-pixel drag at reference scale 2";
    EXPECT_FLOAT_EQ(touch->velocity().x, 20.0f);
    finger.MoveTo({120, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(touch->velocity().x, 20.0f) << "same direction: the mean of the samples";
    // From 120 back to 90 is -30 pixels, -60 at scale 2. Averaged with the earlier samples of 20
    // it would come out far smaller, so -60 shows that they were dropped.
    finger.MoveTo({90, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(touch->velocity().x, -60.0f) << "a reversal starts the estimate over";

    // A second finger moves nothing in its first step.
    auto second = eng::ui::PointerDriver::ForCurrent(1);
    moves.clear();
    // The new finger lands 100 pixels away from the first. If its landing counted as movement, the
    // view would jump as soon as it touched.
    second.Press({190, 100});
    Frames(1);
    ASSERT_FALSE(moves.empty());
    EXPECT_FLOAT_EQ(moves.back().x, 0.0f);
    second.Release();
    Frames(1);

    // Still steps shrink the estimate; the glide after the release is small and stops.
    const float moving = std::fabs(touch->velocity().x);
    // The finger rests without moving, so each step adds a sample of 0. Five of them must bring
    // the estimate below a fifth, or letting go after a rest would fling the view.
    finger.Hold(5);
    Frames(5);
    EXPECT_LT(std::fabs(touch->velocity().x), moving * 0.2f);
    finger.Release();
    Frames(2);
    EXPECT_FALSE(touch->pressed());
    EXPECT_TRUE(touch->IsGliding());
    touch->StopElastic();
    EXPECT_FALSE(touch->IsGliding());
    // Puts the resolution back, since it was set on the current Screen and not on anything the
    // test owns.
    eng::input::Screen::Current().SetResolution(1920, 1080);
}

// ---- boosts ----

TEST_F(FieldScene, TheSpeedUpCountsWhileOnAndItsOffIsKept) {
    // The 3x item has only two seconds left, so the test sees it run out and the 2x item take
    // over.
    Fresh(BattleFieldControlsPlayerSave(
        0, json::array({Item("SPEED_UP_2X", 125), Item("SPEED_UP_3X", 2)})));
    BattleMain* battle = Open();
    auto* speed = Part<BattleSpeedController>("MainCanvas/battle_speed");
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(speed->IsOn());
    EXPECT_EQ(TextOf(speed->txt_onoff()), "ON");
    EXPECT_EQ(TextOf(speed->txt_time()), "00m");
    EXPECT_FLOAT_EQ(Util::TimeScaleControl::BaseScale(), 3.0f) << "3x before 2x";
    // Two real seconds: the 3x item ends while on, down to 2x without a tap.
    Seconds(2.05f);
    EXPECT_FLOAT_EQ(Util::TimeScaleControl::BaseScale(), 2.0f);
    // The 2x item lost nothing while the 3x one was running: only the item in use is counted down.
    EXPECT_EQ(User().GetSpeedUpRemaining(), 125);
    EXPECT_EQ(TextOf(speed->txt_time()), "03m") << "125 s / 60 + 1";

    // Off: base scale 1, the item kept, "btsc" remembers it across battles.
    speed->OnClick();
    EXPECT_FALSE(speed->IsOn());
    EXPECT_FLOAT_EQ(Util::TimeScaleControl::BaseScale(), 1.0f);
    // Read after switching off and compared with itself, so the check does not depend on how much
    // was used up before.
    const int left = User().GetSpeedUpRemaining();
    Seconds(3.0f);
    EXPECT_EQ(User().GetSpeedUpRemaining(), left) << "no time spent while off";
    (void)battle;
    Reload();
    Open();
    // Fetched again because the old widget went away with the old scene.
    speed = Part<BattleSpeedController>("MainCanvas/battle_speed");
    EXPECT_FALSE(speed->IsOn());
    EXPECT_EQ(TextOf(speed->txt_onoff()), "OFF");
    EXPECT_FLOAT_EQ(Util::TimeScaleControl::BaseScale(), 1.0f);
    // A granted item restarts it on.
    GameContext::UserDataManager().AddTimeItem(TimeItemKind::SPEED_UP_2X, 60);
    // No frame runs in between, so the widget takes up the new item as part of the grant itself.
    EXPECT_TRUE(speed->IsOn());
    EXPECT_FLOAT_EQ(Util::TimeScaleControl::BaseScale(), 2.0f);
}

TEST_F(FieldScene, BoostMinutesAndNothingCountsAfterTheEnd) {
    Fresh(BattleFieldControlsPlayerSave(
        0, json::array({Item("SPEED_UP_2X", 125), Item("MERGE_BOOST_2X", 150),
                        Item("CREATE_SPEED_2X", 100)})));
    // The merge boost's switch is stored as on before the battle opens, so the widget finds it
    // when it starts.
    SaveDictionary mbc(MergeBoostManager::kStoreName);
    mbc.Set("toggle", 1);
    mbc.Save();
    BattleMain* battle = Open();
    auto* speed = Part<BattleSpeedController>("MainCanvas/battle_speed");
    auto* merge = Part<MergeBoostManager>("MainCanvas/bottom_ui_root/summon_board/merge_boost");
    auto* create = Part<CreageSpeedController>("MainCanvas/create_speed");
    auto* tiles = Part<GoTileSpawnButton>("MainCanvas/bottom_ui_root/summon_board/tile_spawn_button");
    ASSERT_TRUE(speed && merge && create && tiles);
    struct Case {
        const char* what;
        BoostWidget* widget;
        const char* before;
        const char* after;
    };
    // At the start the label shows whole minutes, 125 / 60 = 2. After the first counted second it
    // shows whole minutes plus one: 124 / 60 + 1 = 3, 149 / 60 + 1 = 3 and 99 / 60 + 1 = 2.
    const Case cases[] = {{"speed-up 125 s", speed, "02m", "03m"},
                          {"merge boost 150 s", merge, "02m", "03m"},
                          {"creation 100 s", create, "01m", "02m"}};
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.widget->txt_time()), c.before) << c.what;
    EXPECT_EQ(TextOf(merge->txt_speed()), "+1");
    EXPECT_EQ(TextOf(create->txt_speed()), "Speed2x");
    EXPECT_TRUE(merge->IsOn() && create->IsOn());
    Frames(2);
    EXPECT_TRUE(tiles->IsRed()) << "the tile fill is red while the creation boost is on";
    Seconds(1.02f);  // one real second
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.widget->txt_time()), c.after) << c.what;

    battle->GameClear();
    Frames(1);
    // Taken after the end of the battle, so a second used up before it does not disturb the
    // comparison.
    const int s = User().GetSpeedUpRemaining(), m = User().GetMergeBoostRemaining(),
              k = User().GetCreateSpeedRemaining();
    // Sets the time scale to 1, so that a slowed or stopped clock cannot be the reason the numbers
    // stay the same. Five seconds of counting would take 5 from each.
    Util::TimeScaleControl::ResetTo(1.0f);
    Seconds(5.0f);
    EXPECT_EQ(User().GetSpeedUpRemaining(), s);
    EXPECT_EQ(User().GetMergeBoostRemaining(), m);
    EXPECT_EQ(User().GetCreateSpeedRemaining(), k);
}

TEST_F(FieldScene, TheCreationBoostIsOffInPvpButItsTimeRuns) {
    Fresh(BattleFieldControlsPlayerSave(0, json::array({Item("CREATE_SPEED_3X", 100)})));
    // A PVP battle needs its match: an opponent with one monster.
    json opponent = {{"nick", "Tilde"},
                     {"uid", "opp-1"},
                     {"monsters", {BattleFieldControlsMonster(301, "mon_wolf", 3)}},
                     {"upgrade", json::array()},
                     {"summon_order", json::array()}};
    auto match = std::make_shared<PvpHistoryEntry>(
        std::string(), PvpProfile(eng::codec::FromJson<PvpProfile::DTO>(opponent)), 0, 0, 0);
    // The match has to be in place before Open, because the PVP battle takes its opponent from it.
    GameContext::PvpRanking().SetCurrentMatchRecord(match);
    Open(BattleMode::PVP);
    auto* create = Part<CreageSpeedController>("MainCanvas/create_speed");
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->IsOn());
    EXPECT_EQ(TextOf(create->txt_onoff()), "OFF");
    // The label still names the item the player owns; only the switch reads off in this mode.
    EXPECT_EQ(TextOf(create->txt_speed()), "Speed3x");
    Seconds(3.05f);
    // Three full seconds were counted, 100 - 3 = 97, although the boost has no effect here. The
    // extra 0.05 s of waiting puts the check safely past the third count.
    EXPECT_EQ(User().GetCreateSpeedRemaining(), 97);
}

}  // namespace
}  // namespace Brevik
