// Frame-loop costs. Each section is one part of the frame; add a section per kit.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/core.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"
#include "platform/rx/subject.h"
#include "platform/task/tasks.h"
#include "platform/tween/tween.h"

#include "bench/alloc_counter.h"

namespace {

constexpr int kBehaviours = 10000;

eng::RuntimeOptions BenchOptions() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    return o;
}

// ===== Update =============================================================================

class Spinner : public eng::Behaviour {
  public:
    void Update() override { angle += 1.0f; }
    float angle = 0;
};

// The Update phase alone: one virtual call per behaviour through the World's dense list.
void BM_UpdatePhase(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    for (int i = 0; i < kBehaviours; ++i)
        eng::GameObject::Create("spinner")->AddComponent<Spinner>();
    runtime.Tick(1.0f / 60);  // Start
    auto& world = runtime.world();
    for (auto _ : state) world.RunUpdate();
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(kBehaviours),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["updates"] = static_cast<double>(world.updateCount());
}
BENCHMARK(BM_UpdatePhase)->Unit(benchmark::kMicrosecond);

// A whole frame with 10,000 updating behaviours and nothing else.
void BM_FrameTick(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    for (int i = 0; i < kBehaviours; ++i)
        eng::GameObject::Create("spinner")->AddComponent<Spinner>();
    runtime.Tick(1.0f / 60);
    runtime.Tick(1.0f / 60);
    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        ++frames;
    }
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(kBehaviours),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

// The floor: a bare loop of 10,000 virtual calls on separately allocated objects.
struct Bare {
    virtual ~Bare() = default;
    virtual void Update() = 0;
};
struct BareSpinner : Bare {
    void Update() override { angle += 1.0f; }
    float angle = 0;
};

void BM_BareVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Bare>> objects;
    std::vector<Bare*> list;
    for (int i = 0; i < kBehaviours; ++i) {
        objects.push_back(std::make_unique<BareSpinner>());
        list.push_back(objects.back().get());
    }
    for (auto _ : state) {
        for (Bare* b : list) b->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(kBehaviours),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualCalls)->Unit(benchmark::kMicrosecond);

// ===== Routines ===========================================================================

eng::Routine WaitFrames(long long* resumes) {
    for (;;) {
        co_await eng::NextFrame();
        ++*resumes;
    }
}

eng::Routine WaitSecondsLoop(long long* resumes) {
    for (;;) {
        co_await eng::WaitForSeconds(0.05f);
        ++*resumes;
    }
}

eng::Task<> YieldLoop(long long* resumes) {
    for (;;) {
        co_await eng::Yield();
        ++*resumes;
    }
}

class BenchRoutineHost : public eng::MonoBehaviour {};

// Whole frames with kBehaviours coroutines waiting one frame (or polling a wait) each;
// ns_per_resume is the frame's time over the resumes it made, so it includes the frame's
// fixed cost spread over them.
template <class Setup>
void RunResumeFrames(benchmark::State& state, Setup setup) {
    eng::Runtime runtime(BenchOptions());
    long long resumes = 0;
    setup(resumes);
    for (int i = 0; i < 3; ++i) runtime.Tick(1.0f / 60);  // warm the lists up
    const long long resumesBefore = resumes;
    const long long allocsBefore = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        ++frames;
    }
    const double made = static_cast<double>(resumes - resumesBefore);
    state.counters["ns_per_resume"] = benchmark::Counter(
        made / static_cast<double>(frames ? frames : 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["resumes_per_frame"] = made / static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) /
                                         static_cast<double>(frames ? frames : 1);
}

// yield return null on the global host.
void BM_RoutineNextFrame(benchmark::State& state) {
    RunResumeFrames(state, [](long long& resumes) {
        for (int i = 0; i < kBehaviours; ++i) eng::Routines::Start(WaitFrames(&resumes));
    });
}
BENCHMARK(BM_RoutineNextFrame)->Unit(benchmark::kMicrosecond);

// The same on 100 behaviours hosting 100 routines each (each resume checks its host).
void BM_RoutineNextFrameOnHosts(benchmark::State& state) {
    RunResumeFrames(state, [](long long& resumes) {
        for (int h = 0; h < 100; ++h) {
            auto* host = eng::GameObject::Create("host")->AddComponent<BenchRoutineHost>();
            for (int i = 0; i < kBehaviours / 100; ++i) host->StartCoroutine(WaitFrames(&resumes));
        }
    });
}
BENCHMARK(BM_RoutineNextFrameOnHosts)->Unit(benchmark::kMicrosecond);

// WaitForSeconds: polled every frame, resumed every third frame.
void BM_RoutineWaitForSeconds(benchmark::State& state) {
    RunResumeFrames(state, [](long long& resumes) {
        for (int i = 0; i < kBehaviours; ++i) eng::Routines::Start(WaitSecondsLoop(&resumes));
    });
}
BENCHMARK(BM_RoutineWaitForSeconds)->Unit(benchmark::kMicrosecond);

// Tasks awaiting Yield() in the tasks phase.
void BM_TaskYield(benchmark::State& state) {
    RunResumeFrames(state, [](long long& resumes) {
        for (int i = 0; i < kBehaviours; ++i) YieldLoop(&resumes).Forget();
    });
}
BENCHMARK(BM_TaskYield)->Unit(benchmark::kMicrosecond);

// ===== Tweens =============================================================================

// One step of 10,000 running float tweens (endless, so they keep running): the manager's
// loop, the ease, and the setter call through std::function.
void BM_TweenStep(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    auto& tweens = runtime.Service<eng::tween::TweenManager>();
    std::vector<float> values(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens
            .To<float>([v] { return *v; }, [v](float n) { *v = n; }, 1.0f,
                       1.0f + static_cast<float>(i % 7))
            .SetEase(eng::tween::Ease::OutQuad)
            .SetLoops(-1, eng::tween::LoopType::Yoyo);
    }
    tweens.Update(1.0f / 60, 1.0f / 60);  // startup
    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        ++frames;
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(kBehaviours),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_TweenStep)->Unit(benchmark::kMicrosecond);

// 10,000 transform moves through whole frames: Ref checks, safe mode and the Transform.
void BM_TweenTransformFrame(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    for (int i = 0; i < kBehaviours; ++i) {
        auto* t = eng::GameObject::Create("mover")->transform();
        eng::tween::DOLocalMove(*t, {10, 5, 0}, 2).SetLoops(-1, eng::tween::LoopType::Yoyo);
    }
    runtime.Tick(1.0f / 60);
    runtime.Tick(1.0f / 60);
    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        runtime.Tick(1.0f / 60);
        ++frames;
    }
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(kBehaviours),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_TweenTransformFrame)->Unit(benchmark::kMicrosecond);

// ===== Teardown ===========================================================================

// Destroying N roots in one frame (front first, as the destroy queue takes them) and
// disposing N subscriptions of one subject one by one: the per-item cost must not grow
// with N (run at N and 4N).
void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    eng::Runtime runtime(BenchOptions());
    auto& world = runtime.world();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) eng::Object::Destroy(eng::GameObject::Create("doomed"));
        state.ResumeTiming();
        world.RunDestroyQueue();
    }
    state.counters["ns_per_root"] = benchmark::Counter(
        static_cast<double>(n),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyRootsInOneFrame)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_DisposeSubscriptionsOneByOne(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    eng::rx::Subject<int> subject;
    std::vector<eng::rx::Subscription> subs;
    subs.reserve(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < n; ++i) subs.push_back(subject.Subscribe([](int) {}));
        state.ResumeTiming();
        for (auto& sub : subs) sub.Dispose();
        state.PauseTiming();
        subs.clear();
        state.ResumeTiming();
    }
    state.counters["ns_per_dispose"] = benchmark::Counter(
        static_cast<double>(n),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DisposeSubscriptionsOneByOne)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
