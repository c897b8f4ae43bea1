// Battle actors at full load: 30 skeletal monsters a side in contact, striking on their
// skeleton keys, with floating texts and reactions (stuns, knock-backs, push-backs, heals);
// one runtime frame (1/60 s) per iteration. Prints µs per frame and allocations per steady
// frame (aim: none).
// Steady: the lane's bursts of splash hits fill the pools (floating texts, hit effects,
// tweens, track entries) to their working size within about 20 s of battle, so each run
// plays 30 s before it counts. The allocations are counted over the next 30 s, untimed:
// the lane is deterministic, so the same frames every run, whatever the timed loop's
// length. (Rare bursts bigger than any before still grow a spawn pool now and then, less
// and less often; allocs_timed_per_frame counts over the timed frames.)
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
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/virtual_summon_scheduler.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "platform/skel/skel_types.h"
#include "platform/ui/ui_types.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace {

using namespace Brevik;

using bench::BenchSide;

constexpr int kWarmFrames = 1800;
constexpr int kCountedFrames = 1800;

class ActorRun {
  public:
    explicit ActorRun(bool reactions) : reactions_(reactions) {
        eng::RuntimeOptions options;
        root_ = std::filesystem::temp_directory_path() /
                ("bench-actors-" + std::to_string(::getpid()));
        options.persistentDataPath = root_ / "persistent";
        options.streamingAssetsPath = BREVIK_BINARY_DIR "/StreamingAssets";
        options.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
        runtime_ = std::make_unique<eng::Runtime>(options);
        eng::ui::RegisterTypes();
        eng::skel::RegisterTypes();
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", "Kv7Rq2Lm9Xw4Tz8B"}}}}));
        GameContext::MasterDatabase().Open();
        GameContext::ResourceManager().Init(&GameContext::AssetLoader(), nullptr);
        eng::GameObject* canvas = eng::GameObject::Create("MainCanvas");
        canvas->AddComponent<BattleMainCanvas>();
        // The battle screen's layer of floating texts, as the battle scene has it (without
        // one, every frame that shows a text searches the whole scene for it).
        eng::GameObject::Create("world_ui", canvas->transform());
        const auto& db = GameContext::MasterDatabase();
        battle_ = eng::GameObject::Create("main_behaviour")->AddComponent<BattleMain>();
        battle_->Configure(db, 42, GameDefine::BattleMode::NORMAL);
        auto p = std::make_unique<BenchSide>(*battle_, eng::Vector3(-600, 0, 0));
        auto e = std::make_unique<BenchSide>(*battle_, eng::Vector3(600, 0, 0));
        player_ = p.get();
        enemy_ = e.get();
        battle_->SetSides(std::move(p), std::move(e));
        battle_->BeginBattle();
        player_->GetLeaderMonster()->SetEffectMode(1'000'000'000);
        enemy_->GetLeaderMonster()->SetEffectMode(1'000'000'000);
        const char* kinds[] = {"mon_goblin", "mon_wolf", "mon_slime", "mon_knight", "mon_ogre",
                               "mon_archer"};
        for (int i = 0; i < 30; ++i) {
            actors_.push_back(Place(player_, kinds[i % 6], -20.0f - static_cast<float>(i)));
            actors_.push_back(Place(enemy_, kinds[(i + 2) % 6], 20.0f + static_cast<float>(i)));
        }
        for (int i = 0; i < kWarmFrames; ++i) Frame();  // warm the pools and the animations
    }
    ~ActorRun() {
        eng::Object::DestroyImmediate(battle_->gameObject());
        GameContext::ResourceManager().Release();
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Frame() {
        runtime_->Tick(1.0f / 60.0f);
        ++frame_;
        // Reactions on a steady beat, and heals that keep everyone standing.
        const std::size_t n = actors_.size();
        GoMonster* m = actors_[static_cast<std::size_t>(frame_) % n].get();
        if (m && reactions_) {
            switch (frame_ % 4) {
                case 0: m->Stun(0.3f); break;
                case 1: m->Knockback(30.0f); break;
                case 2: m->Pongback(40.0f); break;
                default: break;
            }
        }
        for (auto& ref : actors_)
            if (GoMonster* a = ref.get(); a && a->CurHp() * 3 < a->MaxHP() * 2)
                a->Heal(a->MaxHP());
    }
    int Live() const {
        int live = 0;
        for (const auto& ref : actors_)
            if (ref && !ref->IsDie()) ++live;
        return live;
    }
    long long Actions() const {
        long long n = 0;
        for (const auto& ref : actors_)
            if (ref) n += ref->ActionCount();
        return n;
    }

  private:
    eng::Ref<GoMonster> Place(BenchSide* side, const char* id, float x) {
        auto monster = std::make_shared<OwnedMonster>(GameContext::MasterDatabase(), id, 10, 0, 0);
        GoMonster* m = side->GetMonsterManager()->SpawnMonster(
            monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
        m->SetPosition({x, 0, 0});
        return eng::Ref<GoMonster>(m);
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    BattleMain* battle_ = nullptr;
    BenchSide* player_ = nullptr;
    BenchSide* enemy_ = nullptr;
    std::vector<eng::Ref<GoMonster>> actors_;
    long long frame_ = 0;
    bool reactions_ = true;
};

void BM_ActorFrame(benchmark::State& state) {
    ActorRun run(state.range(0) != 0);
    const long long countedBefore = gAllocations.load();
    for (int i = 0; i < kCountedFrames; ++i) run.Frame();
    const long long counted = gAllocations.load() - countedBefore;
    long long frames = 0;
    const long long actionsBefore = run.Actions();
    const long long before = gAllocations.load();
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    state.SetLabel("aim: 0 allocs per frame");
    state.counters["allocs_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(kCountedFrames);
    state.counters["allocs_timed_per_frame"] = static_cast<double>(gAllocations.load() - before) /
                                               static_cast<double>(frames ? frames : 1);
    state.counters["actors"] = run.Live();
    state.counters["actions_per_frame"] =
        static_cast<double>(run.Actions() - actionsBefore) / static_cast<double>(frames ? frames : 1);
}
// 1: with the reactions; 0: the lane alone (strikes, their texts and the heals).
BENCHMARK(BM_ActorFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
