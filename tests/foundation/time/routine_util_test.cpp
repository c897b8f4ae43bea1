/*
 * Steps the coroutine helpers of RoutineUtil and WaitUtil one frame at a time, on a clock moved by
 * hand. Tests tick the runtime, start a routine inside that frame, then count the further frames
 * until it ends and compare the values its callbacks recorded. Those counts leave out the starting
 * frame. Time scale goes through TimeScaleControl's static calls, which lets the tests tell scaled
 * waits from real-time ones.
 */
#include "foundation/time/routine_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/time/time_scale_control.h"
#include "foundation/time/wait_util.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"

namespace {

using Brevik::Util::RoutineUtil;
using Brevik::Util::TimeScaleControl;
using Brevik::Util::WaitUtil;

struct RoutineUtilTest : ::testing::Test {
    // Has to stay above the runtime: members are initialized in order, and the runtime's
    // initializer takes this pointer.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<eng::Runtime> runtime = std::make_unique<eng::Runtime>(
        eng::RuntimeOptions{.clock = clock, .maximumDeltaTime = 1.0f});

    // Runs one frame of `dt`, then starts the routine in it (as an Update would), so its
    // first step sees that frame's time.
    eng::Coroutine StartInFrame(eng::Routine routine, float dt) {
        runtime->Tick(dt);
        return eng::Routines::Start(std::move(routine));
    }
    // Frames of `dt` until the routine ends (at most `limit`); the frames it took after the
    // one it started in.
    int FramesUntilDone(const eng::Coroutine& routine, float dt, int limit = 1000) {
        int frames = 0;
        // The limit turns a routine that never ends into a wrong count instead of a hung test. A
        // routine that is already over gives 0.
        while (routine.isRunning() && frames < limit) {
            runtime->Tick(dt);
            ++frames;
        }
        return frames;
    }
};

using Reports = std::vector<float>;

TEST_F(RoutineUtilTest, ProgressReportsTheOvershootAndThenExactlyOne) {
    Reports reports;
    auto routine =
        StartInFrame(RoutineUtil::Progress([&](float p) { reports.push_back(p); }, 1.0f), 0.4f);
    EXPECT_EQ(reports, (Reports{0.4f}));
    runtime->Tick(0.4f);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports[1], 0.8f);
    // Three frames of 0.4 pass the duration of 1, so this one reports twice: the raw 1.2, then the
    // closing 1.
    runtime->Tick(0.4f);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_FLOAT_EQ(reports[2], 1.2f);
    EXPECT_EQ(reports[3], 1.0f);
    EXPECT_FALSE(routine.isRunning());
}

TEST_F(RoutineUtilTest, ProgressWithoutDurationReportsOneOnceInItsFirstFrame) {
    for (float duration : {0.0f, -2.0f}) {
        Reports reports;
        auto routine = StartInFrame(
            RoutineUtil::Progress([&](float p) { reports.push_back(p); }, duration), 0.1f);
        EXPECT_EQ(reports, (Reports{1.0f})) << duration;
        EXPECT_FALSE(routine.isRunning()) << duration;
    }
}

TEST_F(RoutineUtilTest, ProgressFixedStepsByTheFixedStepWhateverTheFrameAndTheScale) {
    runtime->time().SetFixedDeltaTime(0.25f);
    TimeScaleControl::SetRequest("pause", 0.0f);
    Reports reports;
    auto routine = StartInFrame(
        RoutineUtil::ProgressFixed([&](float p) { reports.push_back(p); }, 1.0f), 0.7f);
    // The 0.7 starting frame, the 0.01 frames and the scale of 0 leave no trace, as each step adds
    // 0.25. The start reports 0.25 and three more frames reach 1.0, which is then reported again
    // as the closing value. Quarters are exact in binary, so no tolerance is needed.
    EXPECT_EQ(FramesUntilDone(routine, 0.01f), 3);
    EXPECT_EQ(reports, (Reports{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
}

TEST_F(RoutineUtilTest, TweenReportsUpToTheEndAndThenCallsOnDone) {
    Reports reports;
    int done = 0;
    std::vector<int> doneAt;  // number of reports when onDone ran
    auto routine = StartInFrame(RoutineUtil::Tween(
                                    2.0f, 0.0f, 1.0f, [&](float v) { reports.push_back(v); },
                                    [&] {
                                        ++done;
                                        doneAt.push_back(static_cast<int>(reports.size()));
                                    }),
                                0.25f);
    // A rate of 2 per second at 0.25 s a frame moves 0.5 per frame. The first step reports the
    // start value itself, so 0, 0.5 and 1 take the starting frame and two more.
    EXPECT_EQ(FramesUntilDone(routine, 0.25f), 2);
    EXPECT_EQ(reports, (Reports{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneAt, (std::vector<int>{3}));
}

TEST_F(RoutineUtilTest, TweenOverAnEmptyOrFallingRangeSetsTheEndAndCallsOnDone) {
    struct Case {
        float from, to;
    };
    for (const Case c : {Case{5.0f, 5.0f}, Case{3.0f, 1.0f}}) {
        Reports reports;
        int done = 0;
        auto routine = StartInFrame(
            RoutineUtil::Tween(
                2.0f, c.from, c.to, [&](float v) { reports.push_back(v); }, [&] { ++done; }),
            0.25f);
        // With nothing to climb, the start value is skipped: 3 to 1 reports 1 and never 3.
        EXPECT_EQ(reports, (Reports{c.to})) << c.from << " to " << c.to;
        EXPECT_EQ(done, 1) << c.from << " to " << c.to;
        EXPECT_FALSE(routine.isRunning());
    }
}

TEST_F(RoutineUtilTest, TweenEndsWhereFromPlusTheRangeRoundsBelowTheEnd) {
    // In single precision 0.02 + (0.1 - 0.02) is just below 0.1.
    const float from = 0.02f, to = 0.1f;
    // The test proves something only if the sum really falls short on this platform, so the
    // premise is asserted first.
    ASSERT_LT(from + (to - from), to);
    Reports reports;
    int done = 0;
    auto routine =
        StartInFrame(RoutineUtil::Tween(
                         4.0f, from, to, [&](float v) { reports.push_back(v); }, [&] { ++done; }),
                     0.25f);
    // One step of 4 * 0.25 covers the whole range. A tween that waited for the rounded sum to
    // reach `to` would never end, hence the small limit.
    EXPECT_EQ(FramesUntilDone(routine, 0.25f, 10), 1);
    EXPECT_EQ(done, 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), to);
}

TEST_F(RoutineUtilTest, ScaledWaitsStopAtTimeScaleZeroWhileRealTimeWaitsRun) {
    TimeScaleControl::SetRequest("pause", 0.0f);
    bool delayed = false;
    auto scaled = StartInFrame(RoutineUtil::WaitSeconds(1.0f), 0.25f);
    auto delay = eng::Routines::Start(RoutineUtil::Delay([&] { delayed = true; }, 1.0f));
    auto real = eng::Routines::Start(WaitUtil::WaitUnscaled(1.0f));

    EXPECT_EQ(FramesUntilDone(real, 0.25f), 4);
    for (int i = 0; i < 40; ++i) runtime->Tick(0.25f);
    EXPECT_TRUE(scaled.isRunning());
    EXPECT_TRUE(delay.isRunning());
    EXPECT_FALSE(delayed);

    // Time runs again: the scaled waits now count.
    TimeScaleControl::RemoveRequest("pause");
    // Both scaled waits have the same length and started in the same frame, so waiting for the
    // delay covers the other one too.
    FramesUntilDone(delay, 0.25f);
    EXPECT_TRUE(delayed);
    EXPECT_FALSE(scaled.isRunning());
}

TEST_F(RoutineUtilTest, WaitSecondsCountsTheFrameItStartsIn) {
    auto routine = StartInFrame(RoutineUtil::WaitSeconds(1.0f), 0.25f);
    EXPECT_EQ(FramesUntilDone(routine, 0.25f), 4);
    // A wait of zero never yields, so it is over before Start returns.
    auto none = eng::Routines::Start(RoutineUtil::WaitSeconds(0.0f));
    EXPECT_FALSE(none.isRunning());
}

TEST_F(RoutineUtilTest, WaitWhileEndsInTheFirstFrameTheConditionIsFalse) {
    // The condition changes its own counter: true at 3, 2 and 1, false at 0. Its first call falls
    // in the starting frame, so the result of 3 holds only if it is asked once per frame.
    int left = 3;
    auto routine = StartInFrame(RoutineUtil::WaitWhile([&] { return left-- > 0; }), 0.1f);
    EXPECT_EQ(FramesUntilDone(routine, 0.1f), 3);
}

TEST_F(RoutineUtilTest, WaitUntilOrTimeoutEndsOnTheConditionOrAfterTheTimeout) {
    // Already true: over in its first step.
    auto ready = StartInFrame(RoutineUtil::WaitUntilOrTimeout([] { return true; }, 1.0f), 0.4f);
    EXPECT_FALSE(ready.isRunning());

    // Timeout 1 s at 0.4 s frames: elapsed 0.4, 0.8, 1.2 (> 1) ends in the third frame.
    auto timed = StartInFrame(RoutineUtil::WaitUntilOrTimeout([] { return false; }, 1.0f), 0.4f);
    EXPECT_EQ(FramesUntilDone(timed, 0.4f), 2);

    // No timeout: the condition alone.
    bool go = false;
    auto untimed = StartInFrame(RoutineUtil::WaitUntilOrTimeout([&] { return go; }, 0.0f), 0.4f);
    // Twenty seconds of frames: a timeout of 0 means no limit, not one that has already run out.
    for (int i = 0; i < 50; ++i) runtime->Tick(0.4f);
    EXPECT_TRUE(untimed.isRunning());
    go = true;
    EXPECT_EQ(FramesUntilDone(untimed, 0.4f), 1);
}

TEST_F(RoutineUtilTest, WaitUnscaledRunsTheSameAtAnyScale) {
    for (float scale : {0.0f, 1.0f, 3.0f}) {
        // If the scale leaked in, 0 would run into the limit of 1000 frames and 3 would end after
        // about four.
        TimeScaleControl::ResetTo(scale);
        auto routine = StartInFrame(WaitUtil::WaitUnscaled(1.0f), 0.1f);
        // 1 s of real time at 0.1 s frames: ten frames (give one for rounding).
        const int frames = FramesUntilDone(routine, 0.1f);
        EXPECT_GE(frames, 10) << scale;
        EXPECT_LE(frames, 11) << scale;
    }
}

}  // namespace
