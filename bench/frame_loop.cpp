// Frame-loop costs. Each section is one part of the frame; add a section per kit.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/reflect/reflect.h"
#include "platform/routine/routines.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/rx/subject.h"
#include "platform/task/tasks.h"
#include "platform/tween/tween.h"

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
    state.SetLabel("aim: under 15 ns per tween, 0 allocs");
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

// ===== Tween and media reuse ==============================================================

// Allocations of a start-and-kill cycle once warm (aim: 0).
template <class Cycle>
void CountCycleAllocations(benchmark::State& state, eng::Runtime& runtime, Cycle&& cycle) {
    for (int i = 0; i < 8; ++i) cycle();  // warm-up
    runtime.Tick(1.0f / 60);
    const long long before = gAllocations.load();
    long long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocs_per_cycle"] = static_cast<double>(gAllocations.load() - before) /
                                         static_cast<double>(cycles ? cycles : 1);
}

// A projectile's move: started, one frame of flight, killed.
void BM_TweenMoveStartAndKill(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    auto* t = eng::GameObject::Create("projectile")->transform();
    CountCycleAllocations(state, runtime, [&] {
        auto tw = eng::tween::DOMove(*t, {10, 5, 0}, 0.5f).SetEase(eng::tween::Ease::OutQuad);
        runtime.Tick(1.0f / 60);
        tw.Kill();
    });
}
BENCHMARK(BM_TweenMoveStartAndKill)->Unit(benchmark::kMicrosecond);

// A damage text: a sequence of three tweens played to its end.
void BM_TweenSequenceOfThree(benchmark::State& state) {
    eng::Runtime runtime(BenchOptions());
    auto* t = eng::GameObject::Create("damage text")->transform();
    int done = 0;
    CountCycleAllocations(state, runtime, [&] {
        eng::tween::DOTween::Sequence()
            .Append(eng::tween::DOLocalMoveY(*t, 1, 0.1f))
            .Join(eng::tween::DOScale(*t, 1.5f, 0.1f))
            .Append(eng::tween::DOScale(*t, 1, 0.1f))
            .OnComplete([&done] { ++done; });
        for (int frame = 0; frame < 14; ++frame) runtime.Tick(1.0f / 60);
    });
    state.counters["completed"] = static_cast<double>(done);
}
BENCHMARK(BM_TweenSequenceOfThree)->Unit(benchmark::kMicrosecond);

// Destroying N objects that each carry an audio source and an animator in one frame:
// leaving the mixer and the animation step must stay linear in N. Second argument 1:
// the objects are children of one root, so the world's own cost of detaching N roots
// (a separate matter) stays out of the figure.
void BM_DestroyAudioAnimatedObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool underOneRoot = state.range(1) != 0;
    auto controller = eng::anim::AnimatorController::FromJson(nlohmann::json::parse(
        R"({"states": [{"name": "idle", "clip": {"name": "idle", "length": 1, "loop": true}}]})"));
    auto clip = eng::audio::AudioClip::Create("hum", 10.0f, 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<eng::Runtime>(BenchOptions());
        eng::GameObject* root = underOneRoot ? eng::GameObject::Create("field") : nullptr;
        std::vector<eng::GameObject*> objects;
        objects.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto* go = eng::GameObject::Create("unit");
            if (root) go->transform()->SetParent(root->transform(), false);
            auto* source = go->AddComponent<eng::audio::AudioSource>();
            source->SetPlayOnAwake(false);
            source->SetClip(clip);
            go->AddComponent<eng::anim::Animator>()->SetRuntimeAnimatorController(controller);
            objects.push_back(go);
        }
        runtime->Tick(1.0f / 60);
        state.ResumeTiming();
        if (root) {
            eng::Object::Destroy(root);
        } else {
            // Every other one first, as deaths in a battle come in no particular order.
            for (int i = 0; i < n; i += 2) eng::Object::Destroy(objects[static_cast<size_t>(i)]);
            for (int i = 1; i < n; i += 2) eng::Object::Destroy(objects[static_cast<size_t>(i)]);
        }
        runtime->Tick(1.0f / 60);
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyAudioAnimatedObjects)
    ->ArgsProduct({{5000, 20000}, {0, 1}})
    ->ArgNames({"objects", "under_one_root"})
    ->Unit(benchmark::kMillisecond);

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

// The same for N children of one parent (a list's cells, a battle field's units).
void BM_DestroyChildrenInOneFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    eng::Runtime runtime(BenchOptions());
    auto& world = runtime.world();
    auto* parent = eng::GameObject::Create("parent");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            eng::Object::Destroy(eng::GameObject::Create("doomed", parent->transform()));
        state.ResumeTiming();
        world.RunDestroyQueue();
    }
    state.SetLabel("aim: ns per child flat in N");
    state.counters["ns_per_child"] = benchmark::Counter(
        static_cast<double>(n),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyChildrenInOneFrame)
    ->Arg(5000)
    ->Arg(20000)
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

// ===== Cloning ============================================================================

// A cell that holds a subscription (so it cannot be copied) and references its siblings.
class CloneSource : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<CloneSource>& t) {
        t.Field("value", &CloneSource::value);
    }
    eng::Event<int> changed;
    int value = 0;
};
class CloneCell : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<CloneCell>& t) {
        t.Field("source", &CloneCell::source)
            .Field("label", &CloneCell::label)
            .Field("next", &CloneCell::next);
    }
    void OnEnable() override {
        if (auto* s = source.get()) connection = s->changed.Subscribe([this](int v) { seen = v; });
    }
    eng::Ref<CloneSource> source;
    eng::GameObject* next = nullptr;
    std::string label = "cell";
    int seen = 0;
    eng::Connection connection;
};

// A 200-object tree (a root and 199 children, each with two registered components)
// cloned by reflection.
void BM_Clone200Objects(benchmark::State& state) {
    eng::reflect::Registry::Register<CloneSource>("BenchCloneSource");
    eng::reflect::Registry::Register<CloneCell>("BenchCloneCell");
    eng::Runtime runtime(BenchOptions());
    auto* root = eng::GameObject::Create("list");
    root->SetActive(false);
    eng::GameObject* previous = root;
    for (int i = 0; i < 199; ++i) {
        auto* go = eng::GameObject::Create("item", root->transform());
        auto* src = go->AddComponent<CloneSource>();
        auto* cell = go->AddComponent<CloneCell>();
        cell->source = src;
        cell->next = previous;
        previous = go;
    }
    double total = 0;
    long long clones = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        eng::GameObject* copy = eng::Object::Instantiate(root);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++clones;
        state.PauseTiming();
        eng::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    std::printf("clone of a 200-object tree: %.1f us (aim: under 100 us)\n",
                total * 1e6 / static_cast<double>(clones));
}
BENCHMARK(BM_Clone200Objects)->Unit(benchmark::kMicrosecond);

// ===== Fixed-step runs ====================================================================

class Mover : public eng::Behaviour {
  public:
    void FixedUpdate() override { velocity -= 9.8f * eng::Runtime::Current()->time().deltaTime(); }
    void Update() override { height += velocity * 0.001f; }
    void LateUpdate() override { seen = height; }
    float velocity = 0, height = 0, seen = 0;
};

// 10,000 frames at 60 Hz of a scene of 1,000 behaviours (FixedUpdate at 50 Hz, Update,
// LateUpdate), on the manual clock; prints the time per frame segment.
void BM_FixedStepRun(benchmark::State& state) {
    for (auto _ : state) {
        eng::Runtime runtime(BenchOptions());
        for (int i = 0; i < 1000; ++i) eng::GameObject::Create("mover")->AddComponent<Mover>();
        eng::FixedStepRunner runner(runtime, 1.0f / 60);
        eng::RunReport report = runner.Run(10000);
        state.counters["us_per_frame"] = report.profile.total() * 1e6 / 10000;
        std::printf("fixed-step run: 10000 frames x 1000 behaviours, %lld fixed steps\n%s",
                    static_cast<long long>(runtime.time().fixedStepCount()),
                    report.profile.Table().c_str());
    }
}
BENCHMARK(BM_FixedStepRun)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
