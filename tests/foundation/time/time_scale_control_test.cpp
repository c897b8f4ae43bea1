/*
 * Drives the static TimeScaleControl against a live engine runtime and compares the scale the
 * engine then runs at with the expected one. The scale in force is the smallest of one base value
 * and a set of named requests, worked out again when a base or request change is accepted. ResetTo
 * is the exception: it sets the engine scale directly and leaves the base as it was. The class has
 * no instance, so its state belongs to the current runtime, and the fixture gives each test a new
 * one.
 */
#include "foundation/time/time_scale_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"

namespace {

using Brevik::Util::TimeScaleControl;

struct TimeScaleControlTest : ::testing::Test {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    // Members are built in declaration order, so the clock above has to exist before the runtime
    // options take it.
    std::unique_ptr<eng::Runtime> runtime =
        std::make_unique<eng::Runtime>(eng::RuntimeOptions{.clock = clock});

    float EngineScale() const { return runtime->time().timeScale(); }
};

// One step of a script: an action and the engine time scale expected after it.
struct Step {
    std::string what;
    // A plain function pointer, so a script action must be a lambda without captures.
    void (*action)();
    float expected;
};

TEST_F(TimeScaleControlTest, TheSmallestOfBaseAndRequestsWins) {
    // The steps build on each other, so their order matters. The boost of 1.5 has no effect while
    // the base is 1, but it is kept: once the base is 2 and "slow" is gone, min(2.0, 1.5) gives
    // 1.5.
    const std::vector<Step> script = {
        {"pause", [] { TimeScaleControl::SetRequest("pause", 0.0f); }, 0.0f},
        {"unpause", [] { TimeScaleControl::RemoveRequest("pause"); }, 1.0f},
        {"request above base", [] { TimeScaleControl::SetRequest("boost", 1.5f); }, 1.0f},
        {"slow motion", [] { TimeScaleControl::SetRequest("slow", 0.5f); }, 0.5f},
        {"replace slow", [] { TimeScaleControl::SetRequest("slow", 0.25f); }, 0.25f},
        {"battle speed with requests", [] { TimeScaleControl::SetBaseScale(2.0f); }, 0.25f},
        {"drop slow", [] { TimeScaleControl::RemoveRequest("slow"); }, 1.5f},
        {"drop boost", [] { TimeScaleControl::RemoveRequest("boost"); }, 2.0f},
        {"base back to 1", [] { TimeScaleControl::SetBaseScale(1.0f); }, 1.0f},
    };
    for (const Step& step : script) {
        step.action();
        EXPECT_FLOAT_EQ(EngineScale(), step.expected) << step.what;
        EXPECT_FLOAT_EQ(TimeScaleControl::GetTimeScale(), step.expected) << step.what;
    }
}

TEST_F(TimeScaleControlTest, TwoOwnersThatStopTimeDoNotUndoEachOther) {
    TimeScaleControl::SetBaseScale(2.0f);
    TimeScaleControl::SetRequest("pause", 0.0f);
    TimeScaleControl::SetRequest("TutorialButton", 0.0f);
    // Requests are held by name, so removing "pause" leaves the zero of "TutorialButton" in force,
    // and the base of 2 returns only after both are gone.
    TimeScaleControl::RemoveRequest("pause");
    EXPECT_FLOAT_EQ(EngineScale(), 0.0f);
    TimeScaleControl::RemoveRequest("TutorialButton");
    EXPECT_FLOAT_EQ(EngineScale(), 2.0f);
}

TEST_F(TimeScaleControlTest, ClearRequestsDropsThemAllAndRestoresTheBase) {
    TimeScaleControl::SetBaseScale(2.0f);
    TimeScaleControl::SetRequest("pause", 0.0f);
    TimeScaleControl::SetRequest("dlg_shop", 0.0f);
    ASSERT_FLOAT_EQ(EngineScale(), 0.0f);

    TimeScaleControl::ClearRequests();

    EXPECT_FLOAT_EQ(EngineScale(), 2.0f);
    EXPECT_FALSE(TimeScaleControl::HasRequest("pause"));
    EXPECT_FALSE(TimeScaleControl::HasRequest("dlg_shop"));
    // Nothing of the old requests comes back with the next change.
    TimeScaleControl::SetRequest("boost", 3.0f);
    // min(2, 3) is 2; a leftover zero request would show up here as 0.
    EXPECT_FLOAT_EQ(EngineScale(), 2.0f);
}

TEST_F(TimeScaleControlTest, ResetToKeepsTheBaseForTheNextChange) {
    TimeScaleControl::SetBaseScale(2.0f);
    TimeScaleControl::SetRequest("pause", 0.0f);
    TimeScaleControl::ResetTo(1.0f);
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f);
    EXPECT_FALSE(TimeScaleControl::HasRequest("pause"));
    EXPECT_FLOAT_EQ(TimeScaleControl::BaseScale(), 2.0f);
    // This change works the scale out again from the kept base: min(2, 5) is 2, not the 1 that
    // ResetTo had set.
    TimeScaleControl::SetRequest("boost", 5.0f);
    EXPECT_FLOAT_EQ(EngineScale(), 2.0f);

    TimeScaleControl::ResetTo(1.0f);
    // No request is left to drop, yet the call still goes back to the base, so the engine moves
    // from 1 to 2.
    TimeScaleControl::ClearRequests();
    EXPECT_FLOAT_EQ(EngineScale(), 2.0f);
}

TEST_F(TimeScaleControlTest, RemovingAnUnknownNameLeavesTheEngineScaleAlone) {
    TimeScaleControl::ResetTo(0.5f);
    // The base is 1 here, so working the scale out again would turn 0.5 into 1. Removing a name
    // that is not held must therefore change nothing.
    TimeScaleControl::RemoveRequest("nobody");
    EXPECT_FLOAT_EQ(EngineScale(), 0.5f);
}

TEST_F(TimeScaleControlTest, StoppingRequestsAreRefusedWhileASceneChangeRuns) {
    bool changing = true;
    // The probe reads the local through a reference, so flipping the flag below changes its answer
    // without installing it again.
    TimeScaleControl::SetSceneChangeProbe([&changing] { return changing; });

    TimeScaleControl::SetRequest("pause", 0.0f);
    EXPECT_FALSE(TimeScaleControl::HasRequest("pause"));
    EXPECT_FLOAT_EQ(EngineScale(), 1.0f);
    // A request of 1 does not stop time, so it is accepted even during the scene change.
    TimeScaleControl::SetRequest("normal", 1.0f);
    EXPECT_TRUE(TimeScaleControl::HasRequest("normal"));

    changing = false;
    TimeScaleControl::SetRequest("pause", 0.0f);
    EXPECT_FLOAT_EQ(EngineScale(), 0.0f);
}

TEST_F(TimeScaleControlTest, ANewRunStartsWithBaseOneAndNoRequests) {
    TimeScaleControl::SetBaseScale(2.0f);
    TimeScaleControl::SetRequest("pause", 0.0f);
    // The old runtime has to be gone before the new one is made; assigning directly would build
    // the second while the first still lives.
    runtime.reset();
    runtime = std::make_unique<eng::Runtime>(eng::RuntimeOptions{.clock = clock});

    EXPECT_FLOAT_EQ(TimeScaleControl::BaseScale(), 1.0f);
    EXPECT_FALSE(TimeScaleControl::HasRequest("pause"));
    EXPECT_FLOAT_EQ(TimeScaleControl::GetTimeScale(), 1.0f);
}

// Uses no fixture, so there is no current runtime to hold the requests and the call has to throw.
TEST(TimeScaleControlWithoutRuntime, Throws) {
    EXPECT_THROW(TimeScaleControl::SetRequest("pause", 0.0f), std::logic_error);
}

}  // namespace
