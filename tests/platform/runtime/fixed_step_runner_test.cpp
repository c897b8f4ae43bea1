/*
 * Drives a FixedStepRunner over a runtime on a manual clock and checks how many frames it runs,
 * when it stops and which setups it refuses. A Ticker counts the callbacks it gets, so the
 * runner's report can be compared with what a behaviour saw. The runtime is made before any
 * object, and the runner ticks that same runtime.
 */
#include "platform/runtime/fixed_step_runner.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"

namespace eng {
namespace {

class Ticker : public Behaviour {
  public:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    int fixed = 0;
    int updates = 0;
};

std::unique_ptr<Runtime> ManualRuntime() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return std::make_unique<Runtime>(std::move(o));
}

TEST(FixedStepRunnerTest, RunsFramesAtTheFixedStepAndReportsPhases) {
    auto runtime = ManualRuntime();
    auto* t = GameObject::Create("t")->AddComponent<Ticker>();
    FixedStepRunner runner(*runtime, 0.02f);
    RunReport report = runner.Run(100);
    EXPECT_EQ(report.frames, 100);
    EXPECT_TRUE(report.reached);
    EXPECT_EQ(report.profile.frames, 100);
    EXPECT_EQ(runtime->time().frameCount(), 100);
    // 100 frames of 0.02 s make 2 s; the tolerance is needed because 0.02f is not exact in binary.
    EXPECT_NEAR(runtime->time().realtimeSinceStartupAsDouble(), 2.0, 1e-4) << "on the manual clock";
    EXPECT_EQ(t->updates, 100);
    EXPECT_EQ(t->fixed, 99) << "its first frame starts it after that frame's fixed step";
    EXPECT_GT(report.profile.total(), 0.0);
    EXPECT_NE(report.profile.Table().find("fixed steps"), std::string::npos);
    // The profile is detached afterwards.
    runtime->Tick(0.02f);
    EXPECT_EQ(report.profile.frames, 100);
}

TEST(FixedStepRunnerTest, RunsUntilThePredicateHoldsOrTheLimit) {
    auto runtime = ManualRuntime();
    auto* t = GameObject::Create("t")->AddComponent<Ticker>();
    FixedStepRunner runner(*runtime, 0.05f);
    RunReport held = runner.RunUntil([&] { return t->updates >= 10; }, 1000);
    EXPECT_TRUE(held.reached);
    EXPECT_EQ(held.frames, 10);
    RunReport missed = runner.RunUntil([] { return false; }, 5);
    EXPECT_FALSE(missed.reached);
    EXPECT_EQ(missed.frames, 5);
    // The predicate is asked before the first frame, so one that already holds costs no frame.
    RunReport already = runner.RunUntil([] { return true; }, 5);
    EXPECT_TRUE(already.reached);
    EXPECT_EQ(already.frames, 0);
}

TEST(FixedStepRunnerTest, NeedsAManualClockAndAPositiveStep) {
    {
        // The block ends this runtime before the next is made, since two cannot exist at once.
        Runtime real;
        EXPECT_THROW(FixedStepRunner(real, 0.02f), std::logic_error);
    }
    auto runtime = ManualRuntime();
    EXPECT_THROW(FixedStepRunner(*runtime, 0.0f), std::logic_error);
    // NaN fails every ordered comparison, so a plain test for step <= 0 would let it through.
    EXPECT_THROW(FixedStepRunner(*runtime, std::nanf("")), std::logic_error);
}

}  // namespace
}  // namespace eng
