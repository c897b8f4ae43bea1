/*
 * Runs coroutine routines on a runtime that is ticked by hand and checks in which frame each step
 * happens, how routines end and what becomes of their locals. A routine runs inside StartCoroutine
 * up to its first wait; after that a Tick resumes it once the wait is over. Hosts own the routines
 * started on them, while Routines::Start puts them on a global host. Journals record the order of
 * steps, counters record resumes, and Guard objects set a flag when a routine's frame is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"

namespace {

using eng::Coroutine;
using eng::GameObject;
using eng::MonoBehaviour;
using eng::Object;
using eng::Ref;
using eng::Routine;
using eng::RoutineStatus;
using eng::Runtime;

using Journal = std::vector<std::string>;

// Sets a flag when destroyed: shows a routine's locals were destroyed.
struct Guard {
    // Must outlive the routine's frame. The fixture's runtime is destroyed after the locals of the
    // test, so a routine left running would write through a dangling pointer.
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

class Host : public MonoBehaviour {};

// Overrides OnDisable without calling the base, as game code may.
class ForgetfulHost : public MonoBehaviour {
public:
    void OnDisable() override { ++disables; }
    int disables = 0;
};

class Op : public eng::AsyncOperation {
public:
    // Lets a test choose the moment at which the operation completes.
    void Finish() { Complete(); }
};

class Countdown : public eng::CustomYieldInstruction {
public:
    explicit Countdown(int n) : left(n) {}
    // Says yes n times and then no: with 2 the answers are true, true, false, and asked ends at 3.
    bool keepWaiting() override {
        ++asked;
        return left-- > 0;
    }
    int left;
    int asked = 0;
};

// Declares clock ahead of runtime because the runtime's initializer reads it. The runtime is held
// by pointer so that a test can destroy or replace it halfway.
struct RoutineTest : ::testing::Test {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(eng::RuntimeOptions{.clock = clock});

    // The first tick of a new runtime is frame 1. The step of 0.25 is exact in binary, so four of
    // them add up to 1 second with no rounding.
    void Tick(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }
    template <class T = Host>
    T* MakeHost(const std::string& name = "host") {
        return GameObject::Create(name)->AddComponent<T>();
    }
    int frame() const { return runtime->time().frameCount(); }
};

// Notes each step with the frame it ran in.
Routine Steps(Journal* j, int* frameOut, int steps) {
    for (int i = 0; i < steps; ++i) {
        j->push_back("step" + std::to_string(i));
        co_await eng::NextFrame();
        // frameOut may be null; otherwise it needs room for one entry per step, and like j it has
        // to live as long as the routine.
        if (frameOut) frameOut[i] = eng::Runtime::Current()->time().frameCount();
    }
    j->push_back("end");
}

Routine GuardedForever(bool* destroyed, int* resumes) {
    // Lives in the coroutine frame, so stopping the routine destroys it although the loop has no
    // end of its own.
    Guard g{destroyed};
    for (;;) {
        co_await eng::NextFrame();
        ++*resumes;
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    Journal j;
    int frames[3] = {};
    // The three waits resume in frames 1, 2 and 3, and the last resume also runs on to the end of
    // the routine.
    Coroutine c = MakeHost()->StartCoroutine(Steps(&j, frames, 3));
    EXPECT_EQ(j, (Journal{"step0"}));
    EXPECT_TRUE(c.isRunning());
    Tick();
    EXPECT_EQ(j, (Journal{"step0", "step1"}));
    Tick(2);
    EXPECT_EQ(j, (Journal{"step0", "step1", "step2", "end"}));
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 2);
    EXPECT_EQ(frames[2], 3);
    EXPECT_EQ(c.status(), RoutineStatus::Completed);
}

// Started during Update of frame N, a routine's first NextFrame resumes in frame N+1,
// not in frame N's routine phase.
class StartsInUpdate : public MonoBehaviour {
public:
    void Update() override {
        if (!started) started = StartCoroutine(Steps(&journal, resumedAt, 1));
    }
    Journal journal;
    int resumedAt[1] = {};
    Coroutine started;
};

TEST_F(RoutineTest, AWaitBegunInAFrameIsFirstLookedAtInTheNextFrame) {
    auto* h = MakeHost<StartsInUpdate>();
    Tick();
    EXPECT_EQ(h->journal, (Journal{"step0"}));
    Tick();
    EXPECT_EQ(h->journal, (Journal{"step0", "end"}));
    EXPECT_EQ(h->resumedAt[0], 2);
}

Routine WaitEnd(Journal* j) {
    j->push_back("before");
    co_await eng::EndOfFrame();
    j->push_back("end of frame " + std::to_string(eng::Runtime::Current()->time().frameCount()));
    co_await eng::EndOfFrame();
    j->push_back("end of frame " + std::to_string(eng::Runtime::Current()->time().frameCount()));
}

class LateNoter : public MonoBehaviour {
public:
    void LateUpdate() override { journal->push_back("late " + std::to_string(Runtime::Current()->time().frameCount())); }
    Journal* journal = nullptr;
};

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfThatFrame) {
    Journal j;
    auto* h = MakeHost<LateNoter>();
    h->journal = &j;
    Tick();  // Start the behaviour
    j.clear();
    // Started between frames 1 and 2, so the first wait ends at the close of frame 2 and the next
    // one, begun there, at the close of frame 3.
    h->StartCoroutine(WaitEnd(&j));
    Tick();
    Tick();
    EXPECT_EQ(j, (Journal{"before", "late 2", "end of frame 2", "late 3", "end of frame 3"}));
}

struct HostEnd {
    const char* name;
    void (*end)(Host*);
};

// googletest finds this by its name and argument type and prints the case name in place of the raw
// bytes.
void PrintTo(const HostEnd& c, std::ostream* os) {
    *os << c.name;
}

class RoutineHostEnds : public RoutineTest, public ::testing::WithParamInterface<HostEnd> {};

TEST_P(RoutineHostEnds, RoutinesOfAnEndedHostNeverResumeAndTheirLocalsAreDestroyed) {
    bool destroyed = false;
    int resumes = 0;
    Host* h = MakeHost();
    // The host may be gone after end(h), so h isn't used past that point; the Ref is asked instead
    // and gives null once the object is destroyed.
    Ref<GameObject> go(h->gameObject());
    Coroutine c = h->StartCoroutine(GuardedForever(&destroyed, &resumes));
    Tick();
    ASSERT_EQ(resumes, 1);
    GetParam().end(h);
    Tick();  // the destroy phase of this frame at the latest
    EXPECT_TRUE(destroyed);
    // Read after the tick, so a resume in the frame of the ending is tolerated but none later.
    const int seen = resumes;
    Tick(3);
    EXPECT_EQ(resumes, seen);
    EXPECT_EQ(c.status(), RoutineStatus::Stopped);
    // Where the object survived, activating it again must not bring the stopped routine back.
    if (GameObject* g = go.get()) g->SetActive(true);
    Tick(2);
    EXPECT_EQ(resumes, seen);
}

// The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ends, RoutineHostEnds,
    ::testing::Values(HostEnd{"DestroyComponent", [](Host* h) { Object::Destroy(h); }},
                      HostEnd{"DestroyObject", [](Host* h) { Object::Destroy(h->gameObject()); }},
                      HostEnd{"DestroyImmediate", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
                      HostEnd{"Deactivate", [](Host* h) { h->gameObject()->SetActive(false); }},
                      HostEnd{"DeactivateParent",
                              [](Host* h) {
                                  // The host object itself is not switched off here; it becomes
                                  // inactive through its parent.
                                  auto* parent = GameObject::Create("parent");
                                  h->transform()->SetParent(parent->transform());
                                  parent->SetActive(false);
                              }},
                      HostEnd{"StopAll", [](Host* h) { h->StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutinesDeactivatingTheObjectDoes) {
    bool destroyed = false;
    int resumes = 0;
    Host* h = MakeHost();
    h->StartCoroutine(GuardedForever(&destroyed, &resumes));
    h->SetEnabled(false);
    Tick();
    EXPECT_EQ(resumes, 1);
    h->gameObject()->SetActive(false);
    Tick();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(resumes, 1);
}

TEST_F(RoutineTest, DeactivationStopsTheRoutinesOfAnEnabledHostAtOnce) {
    bool destroyed = false;
    int resumes = 0;
    Host* h = MakeHost();
    h->StartCoroutine(GuardedForever(&destroyed, &resumes));
    h->gameObject()->SetActive(false);
    // Checked before any tick: the stop can't wait for the next frame, since the object is active
    // again by then and nothing would show that it had been off.
    EXPECT_TRUE(destroyed);
    h->gameObject()->SetActive(true);  // back at once, as a pooled object would be
    Tick();
    EXPECT_EQ(resumes, 0);
}

TEST_F(RoutineTest, AHostOverridingOnDisableStillLosesItsRoutinesOnDeactivation) {
    bool destroyed = false;
    int resumes = 0;
    auto* h = MakeHost<ForgetfulHost>();
    h->StartCoroutine(GuardedForever(&destroyed, &resumes));
    h->gameObject()->SetActive(false);
    // The override did run, so the stop can't rest on the base OnDisable, which it replaces.
    EXPECT_EQ(h->disables, 1);
    EXPECT_TRUE(destroyed);  // at once, not at the next resume
    h->gameObject()->SetActive(true);  // a pool reactivates in the same frame
    Tick();
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(h->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    eng::log::TestSink sink;
    Host* h = MakeHost("sleeper");
    h->gameObject()->SetActive(false);
    Journal j;
    Coroutine c = h->StartCoroutine(Steps(&j, nullptr, 1));
    // The handle is empty, and the empty journal below shows that the body did not even reach
    // step0.
    EXPECT_FALSE(c);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(sink.Contains("sleeper"));
}

// Takes the handle by pointer, since the handle exists only after StartCoroutine returns. The wait
// comes first so that the caller has stored it by the time it is read.
Routine StopsItself(Host* h, Coroutine* self, bool* destroyed, int* after) {
    Guard g{destroyed};
    co_await eng::NextFrame();
    h->StopCoroutine(*self);
    ++*after;  // the code goes on to its next wait, which never ends
    co_await eng::NextFrame();
    ++*after;
}

Routine DestroysItsHost(Host* h, bool* destroyed, int* after) {
    Guard g{destroyed};
    co_await eng::NextFrame();
    // h dangles from here on; the routine goes on running but touches only its counter and its
    // guard.
    Object::DestroyImmediate(h->gameObject());
    ++*after;
    co_await eng::NextFrame();
    ++*after;
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrKillsItsHostEndsAtItsNextWait) {
    {
        bool destroyed = false;
        int after = 0;
        Host* h = MakeHost();
        Coroutine self;
        self = h->StartCoroutine(StopsItself(h, &self, &destroyed, &after));
        Tick();
        // A coroutine's frame can't be destroyed while its code is running, so the stop takes
        // effect once the routine suspends again, still within this tick.
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(after, 1);
        Tick(2);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(self.status(), RoutineStatus::Stopped);
    }
    {
        bool destroyed = false;
        int after = 0;
        Host* h = MakeHost();
        Coroutine c = h->StartCoroutine(DestroysItsHost(h, &destroyed, &after));
        Tick();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(after, 1);
        Tick(2);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(c.status(), RoutineStatus::Stopped);
    }
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutineAndIgnoresOtherHostsRoutines) {
    bool d1 = false, d2 = false;
    int r1 = 0, r2 = 0;
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    Coroutine c1 = a->StartCoroutine(GuardedForever(&d1, &r1));
    Coroutine c2 = a->StartCoroutine(GuardedForever(&d2, &r2));
    {
        eng::log::TestSink sink;
        b->StopCoroutine(c1);
        EXPECT_TRUE(sink.Contains("another host"));
    }
    EXPECT_TRUE(c1.isRunning());
    a->StopCoroutine(c1);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(d2);
    Tick();
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 1);
    a->StopCoroutine(c1);  // again: nothing
    EXPECT_EQ(a->routines().runningCount(), 1u);
    // The guard writes to d2 when its frame goes: end it while d2 is still alive.
    a->StopAllCoroutines();
    EXPECT_TRUE(d2);
}

// doneAt is written only after the wait, so an unchanged starting value tells that the routine is
// still waiting.
Routine WaitSeconds(bool realtime, float seconds, int* doneAt) {
    if (realtime)
        co_await eng::WaitForSecondsRealtime(seconds);
    else
        co_await eng::WaitForSeconds(seconds);
    *doneAt = eng::Runtime::Current()->time().frameCount();
}

struct TimeCase {
    const char* name;
    bool realtime;
    float timeScale;
    int doneAtFrame;  // 0: still waiting after 12 frames
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineTimeWaits : public RoutineTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(RoutineTimeWaits, ScaledTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    const TimeCase& tc = GetParam();
    runtime->time().SetTimeScale(tc.timeScale);
    int doneAt = 0;
    eng::Routines::Start(WaitSeconds(tc.realtime, 1.0f, &doneAt));
    Tick(12, 0.25f);
    EXPECT_EQ(doneAt, tc.doneAtFrame);
}

// With 0.25 per frame, 1 second takes 4 frames. Scale 2 makes a frame count 0.5, so the scaled
// wait ends in frame 2; scale 0 adds nothing, so it is still waiting after 12. The real-time waits
// end in frame 4 at each of the three scales.
INSTANTIATE_TEST_SUITE_P(Clocks, RoutineTimeWaits,
                         ::testing::Values(TimeCase{"Scaled", false, 1.0f, 4}, TimeCase{"ScaledDouble", false, 2.0f, 2},
                                           TimeCase{"ScaledPaused", false, 0.0f, 0},
                                           TimeCase{"Realtime", true, 1.0f, 4}, TimeCase{"RealtimePaused", true, 0.0f, 4},
                                           TimeCase{"RealtimeFast", true, 2.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, AZeroSecondWaitStillLastsUntilTheNextFrame) {
    int doneAt = -1;
    eng::Routines::Start(WaitSeconds(false, 0.0f, &doneAt));
    EXPECT_EQ(doneAt, -1);
    Tick();
    EXPECT_EQ(doneAt, 1);
}

Routine Child(Journal* j, bool fail) {
    j->push_back("child start");
    co_await eng::NextFrame();
    if (fail) throw std::runtime_error("child broke");
    j->push_back("child end");
}

Routine Parent(Journal* j, bool childFails) {
    j->push_back("parent start");
    try {
        // The child starts here at once and its exception comes out of this expression, so an
        // ordinary try block is enough to catch it.
        co_await Child(j, childFails);
    } catch (const std::exception& e) {
        j->push_back(std::string("caught ") + e.what());
    }
    j->push_back("parent end " + std::to_string(eng::Runtime::Current()->time().frameCount()));
}

TEST_F(RoutineTest, ANestedRoutineRunsAtOnceToItsEndAndItsFailureReachesTheParent) {
    Journal j;
    Host* h = MakeHost();
    h->StartCoroutine(Parent(&j, false));
    EXPECT_EQ(j, (Journal{"parent start", "child start"}));
    Tick();
    EXPECT_EQ(j, (Journal{"parent start", "child start", "child end", "parent end 1"}));

    j.clear();
    h->StartCoroutine(Parent(&j, true));
    Tick();
    // The frame is 2 because the first half used frame 1; the parent goes on in the same frame in
    // which the child ends.
    EXPECT_EQ(j, (Journal{"parent start", "child start", "caught child broke", "parent end 2"}));
}

// Builds a chain with one guard per level: depth 3 uses destroyed[3], [2] and [1], and the
// innermost GuardedForever uses destroyed[0], so the array needs depth + 1 entries.
Routine Nest(int depth, bool* destroyed, int* resumes) {
    if (depth == 0) {
        co_await GuardedForever(destroyed, resumes);
    } else {
        Guard g{destroyed + depth};
        co_await Nest(depth - 1, destroyed, resumes);
    }
}

TEST_F(RoutineTest, StoppingANestedChainDestroysEveryLevel) {
    bool destroyed[4] = {};
    int resumes = 0;
    Host* h = MakeHost();
    h->StartCoroutine(Nest(3, destroyed, &resumes));
    Tick(2);
    // A tick resumes just the innermost routine; the outer ones stay suspended at their co_await.
    EXPECT_EQ(resumes, 2);
    h->StopAllCoroutines();
    for (bool d : destroyed) EXPECT_TRUE(d);
    Tick();
    EXPECT_EQ(resumes, 2);
}

Routine Until(int* counter, Journal* j) {
    // True from the start, as the counter begins at 0, so this wait doesn't suspend.
    co_await eng::WaitUntil([counter] { return *counter >= 0; });
    j->push_back("at once");
    co_await eng::WaitUntil([counter] { return *counter >= 3; });
    j->push_back("until " + std::to_string(*counter));
    co_await eng::WaitWhile([counter] { return *counter < 5; });
    j->push_back("while " + std::to_string(*counter));
}

class RoutineCounter : public MonoBehaviour {
  public:
    void Update() override { ++value; }
    int value = 0;
};

TEST_F(RoutineTest, ConditionsAreCheckedAtTheAwaitAndThenEachFrame) {
    Journal j;
    auto* c = MakeHost<RoutineCounter>();
    c->StartCoroutine(Until(&c->value, &j));
    EXPECT_EQ(j, (Journal{"at once"}));
    // Update raises value before the conditions are checked in the same frame, so the wait for 3
    // ends in frame 3 and the wait for 5 in frame 5.
    Tick(2);
    EXPECT_EQ(j.size(), 1u);
    Tick();
    EXPECT_EQ(j, (Journal{"at once", "until 3"}));
    Tick(2);
    EXPECT_EQ(j, (Journal{"at once", "until 3", "while 5"}));
}

Routine AwaitCustom(Countdown* wait, int* doneAt) {
    co_await *wait;
    *doneAt = eng::Runtime::Current()->time().frameCount();
    // left is 0, so 0 > 0 is false on the first question and the routine goes straight on.
    co_await Countdown(0);  // a temporary that is over at once
    // Asked at once (1 > 0, wait) and again in the next frame (0 > 0, go on), so doneAt moves from
    // 2 to 3. The temporary pointer lives in the coroutine frame until the wait is over.
    co_await std::make_shared<Countdown>(1);
    *doneAt = eng::Runtime::Current()->time().frameCount();
}

TEST_F(RoutineTest, ACustomWaitIsAskedOncePerFrameUntilItLetsGo) {
    Countdown wait(2);
    int doneAt = -1;
    eng::Routines::Start(AwaitCustom(&wait, &doneAt));
    EXPECT_EQ(wait.asked, 1);
    Tick();
    EXPECT_EQ(wait.asked, 2);
    EXPECT_EQ(doneAt, -1);
    Tick();
    EXPECT_EQ(wait.asked, 3);
    EXPECT_EQ(doneAt, 2);
    Tick();
    EXPECT_EQ(doneAt, 3);
}

Routine AwaitOp(std::shared_ptr<Op> op, Journal* j) {
    // The await hands back the operation itself, so a caller can read a result from it.
    std::shared_ptr<Op> got = co_await op;
    j->push_back(got == op ? "same op" : "other op");
    j->push_back("done at " + std::to_string(eng::Runtime::Current()->time().frameCount()));
}

TEST_F(RoutineTest, AnAwaitedOperationResumesTheRoutineInTheFrameItCompletes) {
    auto op = std::make_shared<Op>();
    Journal j;
    eng::Routines::Start(AwaitOp(op, &j));
    Tick(3);
    EXPECT_TRUE(j.empty());
    op->Finish();
    Tick();
    EXPECT_EQ(j, (Journal{"same op", "done at 4"}));

    j.clear();
    eng::Routines::Start(AwaitOp(op, &j));  // already done: no wait at all
    EXPECT_EQ(j, (Journal{"same op", "done at 4"}));
}

Routine WaitFor(Coroutine other, Journal* j) {
    co_await other;
    j->push_back("other ended " + std::to_string(eng::Runtime::Current()->time().frameCount()));
}

TEST_F(RoutineTest, AwaitingACoroutineHandleWaitsForThatRoutineToEnd) {
    Journal j, w;
    Coroutine steps = eng::Routines::Start(Steps(&j, nullptr, 2));
    eng::Routines::Start(WaitFor(steps, &w));
    Tick();
    EXPECT_TRUE(w.empty());
    Tick();  // steps ends in frame 2; the waiter, behind it in the list, sees it then
    EXPECT_EQ(w, (Journal{"other ended 2"}));
}

Routine Throws(int* resumes) {
    co_await eng::NextFrame();
    ++*resumes;
    throw std::runtime_error("boom in routine");
}

Routine ThrowingCondition() {
    co_await eng::WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
}

TEST_F(RoutineTest, AnExceptionIsLoggedWithTheHostAndEndsOnlyThatRoutine) {
    eng::log::TestSink sink;
    int r1 = 0, r2 = 0;
    bool d = false;
    Host* h = MakeHost("exploder");
    Coroutine bad = h->StartCoroutine(Throws(&r1));
    Coroutine good = h->StartCoroutine(GuardedForever(&d, &r2));
    Coroutine cond = h->StartCoroutine(ThrowingCondition());
    Tick(2);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 2);
    EXPECT_EQ(bad.status(), RoutineStatus::Faulted);
    EXPECT_EQ(cond.status(), RoutineStatus::Faulted);
    EXPECT_TRUE(good.isRunning());
    EXPECT_FALSE(d);
    EXPECT_TRUE(sink.Contains("exploder"));
    EXPECT_TRUE(sink.Contains("boom in routine"));
    EXPECT_TRUE(sink.Contains("bad condition"));
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 2u);
    // The guard writes to d when its frame goes: end it while d is still alive.
    h->StopAllCoroutines();
    EXPECT_TRUE(d);
}

TEST_F(RoutineTest, TheGlobalHostOutlivesSceneUnloads) {
    Journal j;
    auto& world = runtime->world();
    eng::Scene level = world.CreateScene("level");
    // The host has to be created inside level, so that scene is made active first.
    world.SetActiveScene(level);
    bool destroyed = false;
    int resumes = 0;
    Host* h = MakeHost();
    h->StartCoroutine(GuardedForever(&destroyed, &resumes));
    eng::Routines::Start(Steps(&j, nullptr, 3));
    world.UnloadScene(level);
    // Unloading ends the host's routine at once, with no tick in between, so its counter stays 0.
    EXPECT_TRUE(destroyed);
    Tick(3);
    EXPECT_EQ(j.back(), "end");
    EXPECT_EQ(resumes, 0);
}

TEST_F(RoutineTest, TheRuntimeGoingStopsEveryRoutineWithoutResumingIt) {
    bool onHost = false, onGlobal = false, nested[4] = {};
    int r1 = 0, r2 = 0, r3 = 0;
    Host* h = MakeHost();
    h->StartCoroutine(GuardedForever(&onHost, &r1));
    Coroutine global = eng::Routines::Start(GuardedForever(&onGlobal, &r2));
    eng::Routines::Start(Nest(3, nested, &r3));
    Tick();
    runtime.reset();
    EXPECT_TRUE(onHost);
    EXPECT_TRUE(onGlobal);
    for (bool d : nested) EXPECT_TRUE(d);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 1);
    EXPECT_EQ(global.status(), RoutineStatus::Stopped);  // the handle outlives the run
}

TEST_F(RoutineTest, WithoutARuntimeNothingStarts) {
    runtime.reset();
    eng::log::TestSink sink;
    eng::RoutineRunner runner(nullptr, "loose");
    Journal j;
    // A refused start gives an empty handle and a log entry instead of throwing, while asking for
    // the global host throws.
    EXPECT_FALSE(runner.StartCoroutine(Steps(&j, nullptr, 1)));
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(sink.Contains("loose"));
    EXPECT_THROW(eng::Routines::Global(), std::logic_error);
}

Routine StartsOthers(Journal* j, int n) {
    co_await eng::NextFrame();
    // Each start runs the new routine up to its first wait before the loop goes on, so both step0
    // entries come ahead of "started".
    for (int i = 0; i < n; ++i) eng::Routines::Start(Steps(j, nullptr, 1));
    j->push_back("started");
    co_await eng::NextFrame();
    j->push_back("starter done");
}

TEST_F(RoutineTest, RoutinesStartedDuringTheRoutinePhaseRunAtOnceAndResumeNextFrame) {
    Journal j;
    eng::Routines::Start(StartsOthers(&j, 2));
    Tick();
    EXPECT_EQ(j, (Journal{"step0", "step0", "started"}));
    Tick();
    // The two new routines resume ahead of the one that started them, so the order here isn't the
    // order of starting.
    EXPECT_EQ(j, (Journal{"step0", "step0", "started", "end", "end", "starter done"}));
}

// Frame numbers are 64 bits: a run past 2^31 frames keeps resuming frame waits.
TEST_F(RoutineTest, FrameWaitsGoOnPastThirtyTwoBitFrameNumbers) {
    runtime.reset();
    // Two below the largest 32-bit value: the first resume, start + 2, is exactly that value and
    // start + 3 is the first beyond it.
    const std::int64_t start = std::numeric_limits<std::int32_t>::max() - 2;
    runtime = std::make_unique<Runtime>(eng::RuntimeOptions{.clock = clock, .framesBefore = start});
    std::vector<std::int64_t> resumedAt;
    // The lambda captures nothing and takes the vector as a parameter: parameters are copied into
    // the coroutine frame, while captures stay in the lambda object and would be lost with it.
    auto loop = [](std::vector<std::int64_t>* out) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await eng::FramesWait(2);
            out->push_back(Runtime::Current()->time().frameCount());
            co_await eng::NextFrame();
            out->push_back(Runtime::Current()->time().frameCount());
        }
    };
    Coroutine c = MakeHost()->StartCoroutine(loop(&resumedAt));
    Tick(10);
    // Each round takes 3 frames, two for FramesWait(2) and one for NextFrame, so three rounds end
    // at start + 9, within the 10 ticks.
    EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{start + 2, start + 3, start + 5, start + 6,
                                                    start + 8, start + 9}));
}

}  // namespace
