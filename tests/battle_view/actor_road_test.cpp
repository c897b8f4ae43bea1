// The actors on the game's road: battles opened from "Scene/ScBattle" through the driver
// (ScBattle.Init) on the sample content, a case's own master rows or resource root where it
// needs art the sample does not have, frame by frame on the harness's manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/battle/sc_battle.h"
#include "app/save_dictionary.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/harness/battle_harness.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/docdb/database.h"
#include "platform/log/log.h"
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

json PlayerSave() {
    return {{"nick", "Actors"},
            {"exp", 40},
            {"cur_map", 1},
            {"last_map", 1},
            {"last_stage", 1},
            {"cur_team", 1},
            {"monsters", {Monster(11, "mon_goblin", 5), Monster(12, "mon_archer", 5)}},
            {"unit_teams", {{{"unitId", 1}, {"units", {11, 12}}}}}};
}

// Changes the rows of one master collection for a run.
using MasterEdit = std::function<void(const std::string& collection, std::vector<json>& rows)>;

class ActorRoad : public ::testing::Test {
  protected:
    ActorRoad() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = Sample();
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-actor-road-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~ActorRoad() override {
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
        const fs::path root = paths.scratch / "resources";
        // The run's settings are read beside its resource root.
        fs::create_symlink(Sample().parent_path() / "settings.json", paths.scratch / "settings.json");
        std::string folder(GoMonster::kSkeletonFolder);
        folder.pop_back();  // the trailing slash
        fs::create_directories(root / folder);
        for (const auto& entry : fs::directory_iterator(Sample()))
            if (entry.path().filename() != folder)
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(Sample() / folder))
            fs::create_symlink(entry.path(), root / folder / entry.path().filename());
        std::ofstream(root / folder / (name + ".skel.json")) << text;
        return root;
    }

    // A fresh run holding the save, its master data edited, the battle scene loaded.
    void Fresh(const MasterEdit& edit = {}) {
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        if (edit) WriteMasterData(edit);
        GameContext::MasterDatabase().Open();
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, PlayerSave().dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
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
    void WriteMasterData(const MasterEdit& edit) {
        const std::string password =
            GameSettings::Current().settings().GetString("docdb.password", "");
        const auto folder = session->runtime().application().persistentDataPath() /
                            LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(folder);
        eng::docdb::Database from(paths.streamingAssets / "masterdb.db", password,
                                  eng::docdb::OpenMode::ReadOnly);
        eng::docdb::Database to(folder / "masterdb.db", password, eng::docdb::OpenMode::Create);
        for (const auto& name : from.CollectionNames()) {
            auto rows = from.Collection(name).FindAll();
            edit(name, rows);
            if (!rows.empty()) to.Collection(name).InsertMany(rows);
        }
        to.Dispose();
        from.Dispose();
    }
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
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static GoMonster* SpawnOn(BattleSideController* side, const char* id, bool boss) {
        return side->GetMonsterManager()->SpawnMonster(
            std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), id, 10, 0, 0),
            GameDefine::SummonOrigin::BoardStart, 1.0f, boss);
    }

    HarnessPaths paths;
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
        soul->SetSouls(static_cast<float>(soul->GetMaxSouls()));
        const float souls = soul->GetSouls();
        const int before = lane->GetMonsterCount();
        eng::log::TestSink sink;
        EXPECT_FALSE(local->SummonSlot(0));
        EXPECT_EQ(lane->GetMonsterCount(), before);
        EXPECT_FLOAT_EQ(local->GetSoulSystem()->GetSouls(), souls) << "the souls come back";
        EXPECT_TRUE(sink.Contains(std::string(GoMonster::kSkeletonFolder) + c.resource));
        Frames(2);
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
        if (c.mode == BattleMode::BOSS)
            GameContext::StageGroupProgress().SetBoss(std::make_shared<StageGroupProgress>(
                GameContext::MasterDatabase(), 1, 1, GameDefine::MapType::Boss));
        BattleMain* battle = Open(c.mode);
        ASSERT_NE(battle, nullptr);
        BattleSideController* enemy = battle->enemy();
        GoMonster* m = c.who == Who::Leader ? enemy->GetLeaderMonster()
                                            : SpawnOn(enemy, "mon_golem", c.who == Who::Boss);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->isBoss(), c.who != Who::Plain);
        eng::Transform* bar = m->transform()->Find("hp_bar");
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->gameObject()->activeSelf()) << "hidden until hit";
        m->Damaged(RangeType::MELEE, DamageType::DEFAULT, 1, false);
        EXPECT_EQ(bar->gameObject()->activeSelf(), c.shown);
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
    local->GetSoulSystem()->SetSouls(500.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    GoMonster* summoned = local->GetMonsterManager()->Monsters().back().get();
    GoMonster* wave = SpawnOn(battle->enemy(), "mon_golem", false);
    ASSERT_NE(summoned, nullptr);
    ASSERT_NE(wave, nullptr);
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
    EXPECT_EQ(text->text(), "Lv.5");
    EXPECT_FLOAT_EQ(text->color().r, 1.0f);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(text->color().a, 1.0f) << "held for a second";
    Seconds(0.6f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.05f) << "half way through the fade";
    Seconds(0.6f);
    EXPECT_FALSE(text->gameObject()->activeSelf()) << "gone after the fade";
}

}  // namespace
}  // namespace Brevik
