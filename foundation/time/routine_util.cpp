/*
 * Coroutines that move forward once per frame: each step reads the frame time of the current
 * Runtime, adds it to a local counter and suspends until the next frame. The counters live in the
 * coroutines themselves, so calls that run side by side do not affect each other. Both progress
 * variants share one loop, and the delayed action awaits the plain time wait first.
 */
#include "foundation/time/routine_util.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

// Called again for each step, so no routine relies on a reference taken before a suspension.
const eng::Time& FrameTime() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("RoutineUtil needs a running Runtime");
    return runtime->time();
}

eng::Routine ProgressBy(std::function<void(float)> onProgress, float duration, bool fixedStep) {
    // Starting at 1 skips the loop, and with it the division by a zero duration.
    float p = duration <= 0.0f ? 1.0f : 0.0f;
    while (p < 1.0f) {
        const eng::Time& time = FrameTime();
        // With duration 0.5 and a frame time of 0.2 the reports are 0.4, 0.8, 1.2 and then 1.
        p += (fixedStep ? time.fixedDeltaTime() : time.deltaTime()) / duration;
        if (onProgress) onProgress(p);
        if (p >= 1.0f) {
            p = 1.0f;
            break;
        }
        co_await eng::NextFrame();
    }
    if (onProgress) onProgress(p);
}

}  // namespace

eng::Routine RoutineUtil::Progress(std::function<void(float)> onProgress, float duration) {
    return ProgressBy(std::move(onProgress), duration, false);
}

eng::Routine RoutineUtil::ProgressFixed(std::function<void(float)> onProgress, float duration) {
    return ProgressBy(std::move(onProgress), duration, true);
}

eng::Routine RoutineUtil::Tween(float speed, float from, float to,
                                std::function<void(float)> onValue, std::function<void()> onDone) {
    // Written as a negation so that a NaN bound ends here too.
    if (!(from < to)) {
        // Nothing to run through: land on the end value and finish, so callers waiting
        // for onDone are not left hanging.
        if (onValue) onValue(to);
        if (onDone) onDone();
        co_return;
    }
    float t = 0.0f;
    for (;;) {
        // At t >= 1 report `to` itself: from + (to - from) can round below `to`, and the
        // tween would then never end.
        const float value = t >= 1.0f ? to : from + (to - from) * std::clamp(t, 0.0f, 1.0f);
        if (onValue) onValue(value);
        // Advanced after the report, so the first value is `from`. From 0 to 10 at speed 2 with
        // frames of 0.25 s, the reports are 0, 5 and 10.
        t += FrameTime().deltaTime() * speed;
        if (value >= to) {
            if (onDone) onDone();
            co_return;
        }
        co_await eng::NextFrame();
    }
}

eng::Routine RoutineUtil::WaitSeconds(float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        // The starting frame's time counts too: 0.5 s at 0.2 s per frame takes three suspensions.
        elapsed += FrameTime().deltaTime();
        co_await eng::NextFrame();
    }
}

eng::Routine RoutineUtil::WaitWhile(std::function<bool()> condition) {
    while (condition && condition()) co_await eng::NextFrame();
}

eng::Routine RoutineUtil::WaitUntilOrTimeout(std::function<bool()> condition, float timeout) {
    float elapsed = 0.0f;
    for (;;) {
        // An empty condition ends the wait at once. The routine ends the same way on a timeout, so
        // a caller that must tell them apart has to test the condition itself.
        if (!condition || condition()) co_return;
        elapsed += FrameTime().deltaTime();
        if (timeout > 0.0f && elapsed > timeout) co_return;
        co_await eng::NextFrame();
    }
}

eng::Routine RoutineUtil::Delay(std::function<void()> action, float seconds) {
    co_await WaitSeconds(seconds);
    if (action) action();
}

}  // namespace Brevik::Util
