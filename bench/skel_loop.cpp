// Skeleton actors through whole frames: 200 skeletons, each stepping a looping animation
// with events on its track (state update, event timeline, notifications, world
// transform), as a battle field full of creatures does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>

#include "bench/alloc_counter.h"
#include "platform/core/core.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skel.h"

namespace {

constexpr int kActors = 200;

eng::RuntimeOptions BenchOptions() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    return o;
}

// A creature-sized skeleton: a dozen bones, a few slots, walk / attack animations with
// event keys.
eng::skel::SkeletonDataAssetPtr BenchSkeleton() {
    nlohmann::json bones = nlohmann::json::array({{{"name", "root"}}});
    for (int i = 1; i < 12; ++i)
        bones.push_back({{"name", "b" + std::to_string(i)},
                         {"parent", i == 1 ? "root" : "b" + std::to_string(i - 1)},
                         {"x", 5},
                         {"y", 8},
                         {"rotation", 10 * i}});
    nlohmann::json slots = nlohmann::json::array();
    nlohmann::json skin = nlohmann::json::object();
    for (int i = 1; i < 12; i += 2) {
        std::string slot = "s" + std::to_string(i);
        slots.push_back({{"name", slot}, {"bone", "b" + std::to_string(i)}, {"attachment", "img"}});
        skin[slot] = {{"img", {{"width", 20}, {"height", 30}}}};
    }
    nlohmann::json j = {
        {"bones", bones},
        {"slots", slots},
        {"skins", {{"default", skin}}},
        {"events", {{"strike", nlohmann::json::object()}, {"step", nlohmann::json::object()}}},
        {"animations",
         {{"walk",
           {{"duration", 0.8},
            {"events", {{{"time", 0.2}, {"name", "step"}}, {{"time", 0.6}, {"name", "step"}}}}}},
          {"attack", {{"duration", 1.2}, {"events", {{{"time", 0.5}, {"name", "strike"}}}}}},
          {"idle", {{"duration", 1.0}}}}}};
    return eng::skel::SkeletonDataAsset::FromJson(j, "bench");
}

struct Counters {
    long long events = 0;
    long long completes = 0;
};

void Populate(Counters& counters) {
    auto asset = BenchSkeleton();
    for (int i = 0; i < kActors; ++i) {
        auto* actor =
            eng::GameObject::Create("creature")->AddComponent<eng::skel::SkeletonAnimation>();
        actor->SetSkeletonDataAsset(asset);
        actor->Initialize(true);
        actor->skeleton()->SetFlipX(i % 2 == 1);
        auto* state = actor->state();
        state->onEvent()
            .Subscribe(
                [&counters](eng::skel::TrackEntry&, const eng::skel::Event&) { ++counters.events; })
            .Release();
        state->onComplete()
            .Subscribe([&counters](eng::skel::TrackEntry&) { ++counters.completes; })
            .Release();
        auto entry = state->SetAnimation(0, i % 3 == 0 ? "attack" : "walk", true);
        entry->SetTimeScale(1.0f + static_cast<float>(i % 5) * 0.1f);
    }
}

// Whole frames: the skeletons' Update calls within the World's update list.
void BM_SkeletonActorsFrame(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    Counters counters;
    Populate(counters);
    for (int i = 0; i < 3; ++i) runtime.Tick(1.0f / 60);
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        ++frames;
    }
    state.SetLabel("aim: under 200 ns per actor, 0 allocs");
    state.counters["ns_per_actor"] = benchmark::Counter(
        static_cast<double>(kActors),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(frames ? frames : 1);
    state.counters["events_per_frame"] =
        static_cast<double>(counters.events) / static_cast<double>(frames + 3);
}
BENCHMARK(BM_SkeletonActorsFrame)->Unit(benchmark::kMicrosecond);

// The skeleton step alone (state update, apply, world transform), stepped by hand.
void BM_SkeletonStepOnly(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    Counters counters;
    Populate(counters);
    auto actors = eng::Object::FindObjectsOfType<eng::skel::SkeletonAnimation>();
    for (auto* a : actors) a->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
    for (auto _ : state) {
        for (auto* a : actors) a->Update(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_actor"] = benchmark::Counter(
        static_cast<double>(actors.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonStepOnly)->Unit(benchmark::kMicrosecond);

// What every attack costs: the attack animation with its idle queued behind it, played
// from start to the idle taking over, on one actor listening to the state's events.
void BM_SkeletonAttackCycle(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    auto* actor = eng::GameObject::Create("creature")->AddComponent<eng::skel::SkeletonAnimation>();
    actor->SetSkeletonDataAsset(BenchSkeleton());
    actor->Initialize(true);
    actor->SetUpdateTiming(eng::skel::UpdateTiming::ManualUpdate);
    long long strikes = 0;
    actor->state()
        ->onEvent()
        .Subscribe([&strikes](eng::skel::TrackEntry&, const eng::skel::Event&) { ++strikes; })
        .Release();
    auto cycle = [actor] {
        auto* s = actor->state();
        s->SetAnimation(0, "attack", false);
        s->AddAnimation(0, "idle", true, 0);
        for (int frame = 0; frame < 80; ++frame) actor->Update(1.0f / 60);  // 1.33 s
    };
    for (int i = 0; i < 3; ++i) cycle();  // warm-up
    const long long before = gAllocations.load();
    long long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocs_per_cycle"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(cycles ? cycles : 1);
    state.counters["strikes_per_cycle"] =
        static_cast<double>(strikes) / static_cast<double>(cycles + 3);
}
BENCHMARK(BM_SkeletonAttackCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
