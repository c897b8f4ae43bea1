// A lane at full load: 30 monsters a side in contact, 100 projectiles in flight, one
// battle frame (1/60 s) per iteration; reports allocations per steady frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_side.h"
#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/missile_manager.h"
#include "battle/monster_manager.h"
#include "battle/monster_skill.h"
#include "battle/soul_system.h"
#include "battle/virtual_summon_scheduler.h"
#include "battle_view/go_missile.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace {

using namespace Brevik;

using bench::BenchSide;

// Builds a warmed-up battle once, then lets the benchmark advance it frame by frame. The battle
// owns both sides and the sides' managers hand out the monsters, so the raw pointers here are
// borrowed and end with the battle's object. The runtime is owned and has to outlive that object.
class LaneRun {
  public:
    LaneRun() {
        eng::RuntimeOptions options;
        // The process id in the folder name keeps two benchmark processes running at once from
        // sharing a data folder.
        root_ =
            std::filesystem::temp_directory_path() / ("bench-lane-" + std::to_string(::getpid()));
        options.persistentDataPath = root_ / "persistent";
        options.streamingAssetsPath = BREVIK_BINARY_DIR "/StreamingAssets";
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", "Kv9Ba7Zx8Vc8Mi0E"}}}}));
        GameContext::MasterDatabase().Open();
        const auto& db = GameContext::MasterDatabase();
        battle_ = eng::GameObject::Create("main_behaviour")->AddComponent<BattleMain>();
        battle_->Configure(db, 42, GameDefine::BattleMode::NORMAL);
        auto p = std::make_unique<BenchSide>(*battle_, eng::Vector3(-600, 0, 0));
        auto e = std::make_unique<BenchSide>(*battle_, eng::Vector3(600, 0, 0));
        // The raw pointers are taken before SetSides, because std::move leaves p and e empty.
        player_ = p.get();
        enemy_ = e.get();
        battle_->SetSides(std::move(p), std::move(e));
        battle_->BeginBattle();
        // The leaders get the same setting as the placed monsters, so neither tower falls and the
        // fight goes on through the run.
        player_->GetLeaderMonster()->SetEffectMode(1'000'000'000);
        enemy_->GetLeaderMonster()->SetEffectMode(1'000'000'000);
        const char* kinds[] = {"mon_goblin", "mon_wolf", "mon_slime", "mon_knight", "mon_ogre"};
        for (int i = 0; i < 30; ++i) {
            // The player's line runs from x = -20 to -49 and the enemy's from 20 to 49. The shift
            // by two pairs different kinds: at i = 0 a goblin faces a slime.
            Place(player_, kinds[i % 5], -20.0f - static_cast<float>(i));
            Place(enemy_, kinds[(i + 2) % 5], 20.0f + static_cast<float>(i));
        }
        archer_ = Place(player_, "mon_archer", -60.0f);
        // One skill object serves every projectile, so refilling the lane doesn't create another
        // per shot.
        shot_ = MonsterSkill::Create(archer_, "sk_range_basic", 0, 0, db);
        // Warm the pools: ten seconds of battle fill them to their steady sizes.
        for (int i = 0; i < 600; ++i) Frame();
    }
    // The battle object is destroyed while the runtime still exists, and the runtime goes before
    // its folder is deleted. The error_code overload keeps a failed removal from throwing out of
    // the destructor.
    ~LaneRun() {
        eng::Object::DestroyImmediate(battle_->gameObject());
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Steps the battle directly, without a runtime tick, then replaces the projectiles that ended:
    // if 7 are gone after the step, 7 are spawned. The first call launches all 100. The refill is
    // part of the measured frame, and the loop ends only because each spawn raises LiveCount.
    void Frame() {
        battle_->Step(1.0f / 60.0f);
        auto& missiles = battle_->missile();
        while (missiles.LiveCount() < 100) {
            GoMissile* m = missiles.Spawn("arrow", GameDefine::MissileMoveType::Linear,
                                          archer_->GetCenterPosition() - eng::Vector3(600, 0, 0));
            m->Init(archer_, shot_, enemy_->GetLeaderMonster(), enemy_->GetMonsterManager(), 10,
                    GameDefine::DamageType::PHYSICAL);
        }
    }
    int MonsterCount() const {
        return player_->GetMonsterManager()->GetMonsterCount() +
               enemy_->GetMonsterManager()->GetMonsterCount();
    }

  private:
    // The position is set after spawning, so x replaces wherever the manager put the monster. The
    // returned pointer is borrowed.
    GoMonster* Place(BenchSide* side, const char* id, float x) {
        auto monster = std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), id, 10, 0, 0);
        GoMonster* m = side->GetMonsterManager()->SpawnMonster(
            monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
        m->SetPosition({x, 0, 0});
        m->SetEffectMode(1'000'000'000);  // nobody dies: a steady lane
        return m;
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    BattleMain* battle_ = nullptr;
    BenchSide* player_ = nullptr;
    BenchSide* enemy_ = nullptr;
    GoMonster* archer_ = nullptr;
    std::shared_ptr<MonsterSkill> shot_;
};

// The lane is built and warmed before the first counter reading, so neither set-up time nor its
// allocations enter the result.
void BM_LaneFrame(benchmark::State& state) {
    LaneRun lane;
    long long frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) {
        lane.Frame();
        ++frames;
    }
    const long long allocations = gAllocations.load() - before;  // before the counters' own
    state.SetLabel("aim: 0 allocs per frame");
    // With 3000 frames and 6 allocations this gives 0.002; the fallback to 1 avoids dividing by
    // zero when no frame ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    state.counters["monsters"] = lane.MonsterCount();
}
BENCHMARK(BM_LaneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
