// The actors on the game's road: battles opened from "Scene/ScBattle" through the driver
// (ScBattle.Init) on the sample content, a case's own master rows or resource root where it
// needs art the sample does not have, frame by frame on the harness's manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/battle/sc_battle.h"
#include "app/go_tutorial_manager.h"
#include "app/save_dictionary.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/harness/battle_harness.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/master_database.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/docdb/database.h"
#include "platform/log/log.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/runtime/application.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "player/owned_monster.h"
#include "battle/stage_group_progress.h"
#include "player/stage_group_progress_pair.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::BattleMode;
using nlohmann::json;
using RangeType = GameDefine::AttackRangeType;
using GameDefine::DamageType;

json Monster(std::int64_t uid, const char* id, int level) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

// The team lists its monsters by uid, so slot 0 is the goblin (11) and slot 1 the archer (12). An
// exp of 0 makes a new player, which the tutorial case below depends on; the default of 40 keeps
// the other cases out of that rule.
json PlayerSave(int exp = 40) {
    return {{"nick", "Actors"},
            {"exp", exp},
            {"cur_map", 1},
            {"last_map", 1},
            {"last_stage", 1},
            {"cur_team", 1},
            {"monsters", {Monster(11, "mon_goblin", 5), Monster(12, "mon_archer", 5)}},
            {"unit_teams", {{{"unitId", 1}, {"units", {11, 12}}}}}};
}

// Changes the rows of one master collection for a run.
using MasterEdit = std::function<void(const std::string& collection, std::vector<json>& rows)>;

// A case sets paths and saveExp, calls Fresh for a new run, then Open for a battle, and moves time
// on with Frames or Seconds. The session owns the runtime, so scene and every actor pointer taken
// from a run are stale after session.reset().
class ActorRoad : public ::testing::Test {
  protected:
    ActorRoad() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = Sample();
        // The random numbers give each fixture its own folder, so tests running side by side do
        // not share a save or a database.
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-actor-road-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~ActorRoad() override {
        // The run ends before its scratch folder is removed. The error_code form keeps a failed
        // removal from throwing out of the destructor, and remove_all deletes links without
        // following them, so the linked sample files stay.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
    static std::filesystem::path Sample() {
        return std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    }

    // A resource root of the sample's own files (linked) with one skeleton file added.
    std::filesystem::path RootWithSkeleton(const std::string& name, const std::string& text) {
        namespace fs = std::filesystem;
        // The root and the settings link are created under fixed names in the scratch folder, and
        // creating a link that exists throws, so this works once per test.
        const fs::path root = paths.scratch / "resources";
        // The run's settings are read beside its resource root.
        fs::create_symlink(Sample().parent_path() / "settings.json", paths.scratch / "settings.json");
        std::string folder(GoMonster::kSkeletonFolder);
        folder.pop_back();  // the trailing slash
        fs::create_directories(root / folder);
        // Every other top-level entry is linked whole. The skeleton folder alone is a real folder
        // with its files linked one by one; were it a link too, the added file would be written
        // into the sample. The comparison is with a single path component, so the folder must lie
        // directly under the root.
        for (const auto& entry : fs::directory_iterator(Sample()))
            if (entry.path().filename() != folder)
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(Sample() / folder))
            fs::create_symlink(entry.path(), root / folder / entry.path().filename());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the root is used. The name must be new to the sample: writing to an existing link would
        // change the file behind it.
        std::ofstream(root / folder / (name + ".skel.json")) << text;
        return root;
    }

    // A fresh run holding the save, its master data edited, the battle scene loaded.
    void Fresh(const MasterEdit& edit = {}) {
        // The old run is torn down first, so two runtimes never exist side by side.
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        // The edited copy must be in place before the database is opened on the next line.
        if (edit) WriteMasterData(edit);
        GameContext::MasterDatabase().Open();
        // The save is stored before the managers are initialised, so that they start from this
        // player and not from an empty store.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, PlayerSave(saveExp).dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        // A bare root object stands under the main scene's name, so a battle that returns there
        // has a scene to load.
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        Frames(1);
        eng::GameObject* root = eng::GameObject::Find("ScBattle(Clone)");
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        ASSERT_NE(scene, nullptr);
    }
    // Copies the shipped master database into the run's data folder, collection by collection, and
    // lets the edit change the rows on the way. It needs the session, whose runtime knows that
    // folder.
    void WriteMasterData(const MasterEdit& edit) {
        const std::string password =
            GameSettings::Current().settings().GetString("docdb.password", "");
        const auto folder = session->runtime().application().persistentDataPath() /
                            LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(folder);
        // Opened read-only: the file is shared by all tests, and the changes belong in the copy.
        eng::docdb::Database from(paths.streamingAssets / "masterdb.db", password,
                                  eng::docdb::OpenMode::ReadOnly);
        eng::docdb::Database to(folder / "masterdb.db", password, eng::docdb::OpenMode::Create);
        // The edit is called for every collection, so each one checks the name and leaves the
        // others as they are.
        for (const auto& name : from.CollectionNames()) {
            auto rows = from.Collection(name).FindAll();
            edit(name, rows);
            if (!rows.empty()) to.Collection(name).InsertMany(rows);
        }
        // Both files are closed here, before Fresh opens the master data.
        to.Dispose();
        from.Dispose();
    }
    // A fatal assertion is only possible in a function returning void, so this one uses EXPECT and
    // returns the pointer for the caller to assert on. The fixed seed keeps repeated runs alike.
    BattleMain* Open(BattleMode mode = BattleMode::NORMAL) {
        BattleSceneArgs args;
        args.mode = mode;
        args.id = 1;
        args.subId = 1;
        args.seed = 5;
        scene->Init(args);
        BattleMain* battle = scene->battle();
        EXPECT_TRUE(battle && battle->IsInitialised()) << (battle ? battle->InitError() : "");
        return battle;
    }
    void Frames(int n) { session->runner().Run(n); }
    // The runner makes 60 frames a second. The added half rounds to the nearest frame: 2.1f * 60
    // falls just short of 126 and would be cut to 125 without it.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Puts a monster on the lane directly, without SummonSlot: no souls are spent, and it counts
    // as a wave monster, not as a summoned one. It looks the id up in the open master data, so
    // Fresh must have run.
    static GoMonster* SpawnOn(BattleSideController* side, const char* id, bool boss) {
        return side->GetMonsterManager()->SpawnMonster(
            std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), id, 10, 0, 0),
            GameDefine::SummonOrigin::BoardStart, 1.0f, boss);
    }

    // Read when Fresh builds the session; a case that needs another resource root sets it before
    // that call.
    HarnessPaths paths;
    // Goes into the save that Fresh writes; a later change has no effect on the running battle.
    int saveExp = 40;
    std::unique_ptr<BattleHarnessSession> session;
    ScBattle* scene = nullptr;
};

// The goblin's row names a skeleton the root lacks, or one that does not parse: its summon
// is refused with an error naming the file and the souls stay; the archer still comes.
TEST_F(ActorRoad, ASummonWithoutReadableSkeletonIsRefusedAndNamesIt) {
    struct Case {
        const char* what;
        const char* resource;
        const char* file;  // written to the case's resource root; null: the sample's
    };
    const Case cases[] = {{"missing", "no_such_art", nullptr},
                          {"unparsable", "broken_art", "{\"skeleton\": {\"width\": "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's paths outlive a case, so the root is set each time, also when it is the
        // plain sample.
        paths.resources = c.file ? RootWithSkeleton(c.resource, c.file) : Sample();
        Fresh([&c](const std::string& collection, std::vector<json>& rows) {
            if (collection != "MonsterMaster") return;
            for (auto& row : rows)
                if (row.value("MonsterId", "") == "mon_goblin") row["ResourceName"] = c.resource;
        });
        BattleMain* battle = Open();
        ASSERT_NE(battle, nullptr);
        auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
        ASSERT_NE(local, nullptr);
        MonsterManager* lane = local->GetMonsterManager();
        SoulSystem* soul = local->GetSoulSystem();
        // A full gauge rules out a lack of souls as the reason for the refusal.
        soul->SetSouls(static_cast<float>(soul->GetMaxSouls()));
        const float souls = soul->GetSouls();
        const int before = lane->GetMonsterCount();
        // Made just before the summon, so the error it catches comes from the summon and not from
        // opening the battle.
        eng::log::TestSink sink;
        EXPECT_FALSE(local->SummonSlot(0));
        EXPECT_EQ(lane->GetMonsterCount(), before);
        EXPECT_FLOAT_EQ(local->GetSoulSystem()->GetSouls(), souls) << "the souls come back";
        EXPECT_TRUE(sink.Contains(std::string(GoMonster::kSkeletonFolder) + c.resource));
        Frames(2);
        // Slot 1 is the archer, whose row was not edited: the refusal must not block the lane or
        // the gauge for others.
        EXPECT_TRUE(local->SummonSlot(1)) << "another monster still comes";
        EXPECT_EQ(lane->GetMonsterCount(), before + 1);
        session.reset();
    }
}

// In a boss battle a boss's own bar stays hidden (the boss bar shows its HP) but is scaled;
// any other hit actor shows its bar.
TEST_F(ActorRoad, TheBossBarStaysHiddenButScaledOnlyInABossBattle) {
    enum class Who { Leader, Boss, Plain };
    struct Case {
        const char* what;
        BattleMode mode;
        Who who;  // the enemy's leader (a boss battle's boss), a monster spawned as boss, or not
        bool shown;
    };
    const Case cases[] = {{"boss battle, its boss", BattleMode::BOSS, Who::Leader, false},
                          {"boss battle, a boss monster", BattleMode::BOSS, Who::Boss, false},
                          {"boss battle, a monster", BattleMode::BOSS, Who::Plain, true},
                          {"normal battle, a boss monster", BattleMode::NORMAL, Who::Boss, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Set after Fresh, which initialises the managers again, and before Open, so that the boss
        // stage is there when the battle starts.
        if (c.mode == BattleMode::BOSS)
            GameContext::StageGroupProgress().SetBoss(std::make_shared<StageGroupProgress>(
                GameContext::MasterDatabase(), 1, 1, GameDefine::MapType::Boss));
        BattleMain* battle = Open(c.mode);
        ASSERT_NE(battle, nullptr);
        BattleSideController* enemy = battle->enemy();
        GoMonster* m = c.who == Who::Leader ? enemy->GetLeaderMonster()
                                            : SpawnOn(enemy, "mon_golem", c.who == Who::Boss);
        ASSERT_NE(m, nullptr);
        // Makes sure that the actor is what the case says; otherwise a bar could be shown or
        // hidden for the wrong reason.
        ASSERT_EQ(m->isBoss(), c.who != Who::Plain);
        eng::Transform* bar = m->transform()->Find("hp_bar");
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->gameObject()->activeSelf()) << "hidden until hit";
        // One point of damage is enough to update the bar and leaves the actor alive.
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, 1, false);
        EXPECT_EQ(bar->gameObject()->activeSelf(), c.shown);
        // Checked in all four cases: hiding the bar must not skip its sizing.
        EXPECT_EQ(bar->localScale(), eng::Vector3(120, 20, 1));
        session.reset();
    }
}

// "Lv." and the level over a summoned monster for a second, then a one-second fade; wave
// monsters and towers show none.
TEST_F(ActorRoad, OnlySummonedMonstersShowTheirLevelBriefly) {
    Fresh();
    BattleMain* battle = Open();
    ASSERT_NE(battle, nullptr);
    auto* local = dynamic_cast<BattlePlayerSide*>(battle->player());
    ASSERT_NE(local, nullptr);
    // Enough souls for the goblin in slot 0.
    local->GetSoulSystem()->SetSouls(500.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    // The newest monster stands at the end of the list, so this must be read before anything else
    // joins the lane.
    GoMonster* summoned = local->GetMonsterManager()->Monsters().back().get();
    GoMonster* wave = SpawnOn(battle->enemy(), "mon_golem", false);
    ASSERT_NE(summoned, nullptr);
    ASSERT_NE(wave, nullptr);
    // Null means that the actor has no label at all. The cases assert that it has one, so not
    // showing a level means an inactive label and not a missing object.
    auto label = [](GoMonster* m) {
        eng::Transform* t = m->transform()->Find("level");
        return t ? t->gameObject()->GetComponent<eng::render::TextMesh>() : nullptr;
    };
    struct Case {
        const char* what;
        GoMonster* actor;
        bool shown;
    };
    const Case cases[] = {{"summoned", summoned, true},
                          {"wave monster", wave, false},
                          {"player's tower", battle->player()->GetLeaderMonster(), false},
                          {"enemy tower", battle->enemy()->GetLeaderMonster(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.actor, nullptr);
        auto* text = label(c.actor);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->gameObject()->activeSelf(), c.shown);
    }
    auto* text = label(summoned);
    // The goblin has level 5 in the save.
    EXPECT_EQ(text->text(), "Lv.5");
    EXPECT_FLOAT_EQ(text->color().r, 1.0f);
    // Time since the summon runs 0.9 s, 1.5 s, 2.1 s over the three waits: inside the first
    // second, half way through the fade from 1 s to 2 s, and past its end. The tolerance of 0.05
    // allows about three frames of the fade.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f) << "held for a second";
    Seconds(0.6f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.05f) << "half way through the fade";
    Seconds(0.6f);
    EXPECT_FALSE(text->gameObject()->activeSelf()) << "gone after the fade";
}

// A new player's first battle runs tutorial group 1, whose last talk ends the group while the
// battle goes on: the player's tower still holds at 1 HP to the end; any other tower falls.
TEST_F(ActorRoad, ThePlayersTowerHoldsAtOneHpInTheFirstTutorialBattle) {
    // Just Running is still in tutorial mode when the blows fall. Ended and Other get the short
    // wait, so both are over by then and differ in the group's number, 1 or 2; None starts no
    // group.
    enum class Group { Running, Ended, Other, None };
    struct Case {
        const char* what;
        int exp;
        Group group;
        bool playerTower;
        bool holds;
    };
    const Case cases[] = {
        {"group 1 running", 0, Group::Running, true, true},
        {"group 1 ended in the battle", 0, Group::Ended, true, true},
        {"group 1 ended, the enemy's tower", 0, Group::Ended, false, false},
        {"group 1, experience already", 40, Group::Running, true, false},
        {"another group", 0, Group::Other, true, false},
        {"no tutorial", 0, Group::None, true, false},
    };
    using Kind = GameDefine::TutorialStepKind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before Fresh, which writes it into the save.
        saveExp = c.exp;
        Fresh();
        BattleMain* battle = Open();
        ASSERT_NE(battle, nullptr);
        auto& tutorial = GameContext::Tutorial();
        // The group starts after Open, so the battle is already going on when it runs or ends.
        if (c.group != Group::None) {
            std::vector<TutorialStep> steps;
            // A short wait stands for the group's last talk; a running group waits longer.
            steps.emplace_back(Kind::DELAY, c.group == Group::Running ? "600" : "0.1",
                               std::nullopt);
            tutorial.GetTutorialManager()->TutorialStart(c.group == Group::Other ? 2 : 1,
                                                         std::move(steps), [](bool) {});
        }
        // Half a second outlasts the wait of 0.1 s but not the one of 600 s; the assertion below
        // confirms which groups are over.
        Seconds(0.5f);
        ASSERT_EQ(tutorial.IsTutorialMode(), c.group == Group::Running);
        GoMonster* tower = (c.playerTower ? battle->player() : battle->enemy())->GetLeaderMonster();
        ASSERT_NE(tower, nullptr);
        // Each blow is worth twice the full HP, so one is enough to kill. Three of them show that
        // the tower holds again when it is already down to 1 HP, not just the first time.
        for (int blow = 0; blow < 3; ++blow)
            tower->Damaged(RangeType::MELEE, DamageType::DEFAULT, tower->MaxHP() * 2, false);
        EXPECT_EQ(tower->CurHp(), c.holds ? 1 : 0);
        EXPECT_EQ(tower->IsDie(), !c.holds);
        session.reset();
    }
}

// A tower whose skeleton cannot be read still stands (headless, the error names the file):
// a side without a tower could never lose. Killing it ends the battle.
TEST_F(ActorRoad, ATowerWithoutReadableSkeletonStandsHeadlessAndItsDeathEndsTheBattle) {
    struct Case {
        const char* what;
        const char* towerId;
        bool playerSide;
    };
    const Case cases[] = {{"the enemy's tower", "tower_enemy", false},
                          {"the player's tower", "tower_monster", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before Fresh, unlike in the summon case: the towers are built while the battle
        // opens, and their error is logged then.
        eng::log::TestSink sink;
        Fresh([&c](const std::string& collection, std::vector<json>& rows) {
            if (collection != "MonsterMaster") return;
            for (auto& row : rows)
                if (row.value("MonsterId", "") == c.towerId) row["ResourceName"] = "no_such_art";
        });
        BattleMain* battle = Open();
        ASSERT_NE(battle, nullptr);
        BattleSideController* side = c.playerSide ? battle->player() : battle->enemy();
        GoMonster* tower = side->GetLeaderMonster();
        ASSERT_NE(tower, nullptr) << "the side keeps its tower";
        EXPECT_TRUE(tower->IsTower());
        EXPECT_EQ(tower->character(), nullptr) << "headless";
        EXPECT_TRUE(sink.Contains(std::string(GoMonster::kSkeletonFolder) + "no_such_art"));
        // The headless tower has to get through ordinary frames, too, before it is struck.
        Frames(2);
        tower->Damaged(RangeType::MELEE, DamageType::DEFAULT, tower->MaxHP() * 2, false);
        EXPECT_TRUE(tower->IsDie());
        // A tower's death is not reported in the same frame, so the battle is given three seconds
        // to end.
        Seconds(3.0f);
        EXPECT_TRUE(battle->isGameEnd()) << "its death is reported";
        session.reset();
    }
}

// Each bar update takes the lane's next spawn index as its depth: the bar hit last is in
// front (nearer, a smaller z); x and y stay where the body put them.
TEST_F(ActorRoad, TheBarUpdatedLastIsDrawnInFront) {
    Fresh();
    BattleMain* battle = Open();
    ASSERT_NE(battle, nullptr);
    // Both stand on the same side and so share one lane, whose spawn index gives the depths.
    GoMonster* a = SpawnOn(battle->enemy(), "mon_golem", false);
    GoMonster* b = SpawnOn(battle->enemy(), "mon_golem", false);
    ASSERT_TRUE(a && b);
    eng::Transform* barA = a->transform()->Find("hp_bar");
    eng::Transform* barB = b->transform()->Find("hp_bar");
    ASSERT_TRUE(barA && barB);
    // Taken before the first hit, to show later that an update moves the bar in z alone.
    const eng::Vector3 placed = barA->localPosition();
    // The order of the blows matters: a is hit first and b second, so b's bar must be the nearer
    // one.
    a->Damaged(RangeType::MELEE, DamageType::DEFAULT, 1, false);
    b->Damaged(RangeType::MELEE, DamageType::DEFAULT, 1, false);
    EXPECT_LT(barB->localPosition().z, barA->localPosition().z);
    EXPECT_LT(barA->localPosition().z, 0.0f);
    // Gives back the point lost above. Healing updates the bar as a hit does, so a takes a newer
    // index than b and moves in front again.
    a->Heal(1);
    EXPECT_LT(barA->localPosition().z, barB->localPosition().z) << "healed last";
    EXPECT_FLOAT_EQ(barA->localPosition().x, placed.x);
    EXPECT_FLOAT_EQ(barA->localPosition().y, placed.y);
}

// The live objects of the world whose name starts with `prefix`.
std::vector<eng::GameObject*> LiveNamed(std::string_view prefix) {
    // Names are compared by their beginning because an instance made from a template can carry a
    // suffix, as "ScBattle(Clone)" does.
    std::vector<eng::GameObject*> found;
    for (eng::Transform* t : eng::Object::FindObjectsOfType<eng::Transform>())
        if (t->gameObject()->activeInHierarchy() && t->gameObject()->name().starts_with(prefix))
            found.push_back(t->gameObject());
    return found;
}

// What a death does, by side: coins (thrown, then after 2 s of real time flown to the coin
// counter and gone), when the death is reported (a monster at once, a tower after "death"
// and 0.2 s, which ends the battle) and a tower's effect mode ending in its destruction fx.
TEST_F(ActorRoad, TheDeathTableBySide) {
    // Side and kind together decide the outcome: the enemy's two actors drop coins, and the two
    // towers end the battle.
    enum class Who { PlayerMonster, EnemyMonster, PlayerTower, EnemyTower };
    struct Case {
        const char* what;
        Who who;
        int coins;
    };
    const Case cases[] = {{"the player's monster", Who::PlayerMonster, 0},
                          {"an enemy monster", Who::EnemyMonster, 2},
                          {"the player's tower in effect mode", Who::PlayerTower, 0},
                          {"the enemy's tower in effect mode", Who::EnemyTower, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        BattleMain* battle = Open();
        ASSERT_NE(battle, nullptr);
        const bool tower = c.who == Who::PlayerTower || c.who == Who::EnemyTower;
        BattleSideController* side =
            c.who == Who::PlayerMonster || c.who == Who::PlayerTower ? battle->player()
                                                                     : battle->enemy();
        GoMonster* m = tower ? side->GetLeaderMonster() : SpawnOn(side, "mon_golem", false);
        ASSERT_NE(m, nullptr);
        // Set before the frames below, so that the tower's effect exists when the effects are
        // counted.
        if (tower) m->SetEffectMode(500);
        Frames(2);
        // The other tower may float in its own effect.
        const std::size_t effects = LiveNamed("fx_tower_effect").size();
        if (tower) {
            ASSERT_GE(effects, 1u);
        }
        // Counted before the blow, so that coins already in the scene are not taken for this
        // death's.
        const std::size_t coinsBefore = LiveNamed("coin").size();
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, m->MaxHP() * 2, false);
        ASSERT_TRUE(m->IsDie());
        const auto& lane = side->GetMonsterManager()->Monsters();
        // Compared by address: a monster has already left its lane's list at this point, while a
        // tower stays listed until its death is reported.
        const bool listed = std::any_of(lane.begin(), lane.end(),
                                        [m](const auto& r) { return r.get() == m; });
        EXPECT_EQ(listed, tower) << "a monster's death is reported at once";
        EXPECT_FALSE(battle->isGameEnd()) << "a tower reports after its death animation";
        const auto coins = LiveNamed("coin");
        ASSERT_EQ(coins.size(), coinsBefore + static_cast<std::size_t>(c.coins));
        if (tower) {
            Frames(1);  // a destroyed object goes at the end of the frame
            // One effect fewer than before: with both towers floating, 2 become 1.
            EXPECT_EQ(LiveNamed("fx_tower_effect").size() + 1, effects) << "its effect ends";
            EXPECT_EQ(LiveNamed("fx_tower_destroy").size(), 1u);
        }
        // Coins may be destroyed while the frames run. A Ref can be tested for that, where a plain
        // pointer would dangle.
        std::vector<eng::Ref<eng::GameObject>> thrown;
        for (eng::GameObject* coin : coins) {
            auto* body = coin->GetComponent<eng::physics2d::Rigidbody2D>();
            ASSERT_NE(body, nullptr);
            // While thrown, a coin is moved by the physics.
            EXPECT_EQ(body->bodyType(), eng::physics2d::RigidbodyType2D::Dynamic);
            thrown.emplace_back(coin);
        }
        // Game speed does not stretch the coins' wait.
        Util::TimeScaleControl::SetRequest("test", 0.5f);
        // At half speed 2.1 s of real time are just 1.05 s of game time, so a wait of 2 s counted
        // in game time would not be over yet, and the coins would still be dynamic.
        Seconds(2.1f);
        // Removed before the flight is measured, so that the rest of the case runs at normal
        // speed.
        Util::TimeScaleControl::RemoveRequest("test");
        const eng::Vector3 counter = BattleMainCanvas::Find()->GetPosGoldByWorld();
        for (const auto& ref : thrown) {
            ASSERT_TRUE(ref && ref->activeInHierarchy()) << "flying";
            auto* body = ref->GetComponent<eng::physics2d::Rigidbody2D>();
            // For the flight the coin leaves the physics: kinematic and with its collider off, it
            // neither falls nor bumps into anything on the way to the counter.
            EXPECT_EQ(body->bodyType(), eng::physics2d::RigidbodyType2D::Kinematic);
            EXPECT_FALSE(ref->GetComponent<eng::physics2d::CircleCollider2D>()->enabled());
        }
        const auto distance = [&counter](const eng::Ref<eng::GameObject>& ref) {
            return (ref->transform()->position() - counter).magnitude();
        };
        // The distances are taken first and compared three frames later, coin by coin, so the
        // check needs no exact path or speed.
        std::vector<float> far;
        for (const auto& ref : thrown) far.push_back(distance(ref));
        Frames(3);
        for (std::size_t i = 0; i < thrown.size(); ++i)
            EXPECT_LT(distance(thrown[i]), far[i]) << "towards the coin counter";
        Seconds(0.5f);
        // Destroyed and merely switched off both count as gone.
        for (const auto& ref : thrown)
            EXPECT_FALSE(ref && ref->activeInHierarchy()) << "gone on arrival";
        // By now more than 3.5 s have passed since the blow, enough for a tower's death animation
        // and the 0.2 s after it. For a monster, the same wait shows that its death does not end
        // the battle later on.
        Seconds(1.0f);
        EXPECT_EQ(battle->isGameEnd(), tower) << "only a tower's death ends the battle";
        session.reset();
    }
}

}  // namespace
}  // namespace Brevik
