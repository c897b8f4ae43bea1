// The battle effect pool: 1,000 effects spawned and given back every frame, through the
// resource manager as battle code calls it. Reports the time per spawn (with its despawn)
// and the heap allocations per frame once the pool has grown to its working size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/asset_cache.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

#include "bench/alloc_counter.h"

namespace {

constexpr int kEffects = 1000;
constexpr float kFrame = 1.0f / 60;
constexpr const char* kEffect = "Effect/fx_spawn";

eng::RuntimeOptions BenchOptions() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    o.resourcesPath = BREVIK_SOURCE_DIR "/assets/Resources";
    return o;
}

struct Battle {
    eng::Runtime runtime{BenchOptions()};
    Brevik::Core::AssetCache cache;
    Brevik::Core::GameResourceManager manager;
    eng::GameObject* board = nullptr;
    std::vector<eng::GameObject*> out;

    Battle() {
        manager.Init(&cache, nullptr);
        board = eng::GameObject::Create("board");
        out.reserve(kEffects);
    }
};

// Spawn then despawn at once, under a parent, one frame per iteration.
void BM_SpawnDespawn(benchmark::State& state) {
    Battle b;
    auto frame = [&] {
        for (int i = 0; i < kEffects; ++i)
            b.out.push_back(b.manager.Spawn(kEffect, b.board->transform()));
        for (eng::GameObject* fx : b.out) b.manager.Despawn(fx);
        b.out.clear();
        b.runtime.Tick(kFrame);
    };
    for (int i = 0; i < 3; ++i) frame();  // the pool grows to its working size
    if (b.out.capacity() < kEffects || b.manager.Spawn("") != nullptr) state.SkipWithError("setup");
    const long long before = gAllocations.load();
    for (auto _ : state) frame();
    const long long allocations = gAllocations.load() - before;
    state.counters["ns_per_spawn"] = benchmark::Counter(
        static_cast<double>(kEffects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpawnDespawn)->Unit(benchmark::kMicrosecond);

// Spawn without a parent and despawn through the delayed despawn of the next frame, as
// hit effects do (the pool then holds two frames' worth).
void BM_SpawnDespawnAfter(benchmark::State& state) {
    Battle b;
    auto frame = [&] {
        for (int i = 0; i < kEffects; ++i)
            b.manager.DespawnAfter(b.manager.Spawn(kEffect), kFrame * 0.5f);
        b.runtime.Tick(kFrame);
    };
    for (int i = 0; i < 4; ++i) frame();
    const long long before = gAllocations.load();
    for (auto _ : state) frame();
    const long long allocations = gAllocations.load() - before;
    state.counters["ns_per_spawn"] = benchmark::Counter(
        static_cast<double>(kEffects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpawnDespawnAfter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
