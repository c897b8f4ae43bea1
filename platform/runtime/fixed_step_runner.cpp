/*
 * Ticks a Runtime by a constant step, with both kinds of run sharing one loop in RunUntil. While
 * it runs, the Runtime's profile points into the report being built, and the earlier profile is
 * put back afterwards.
 */
#include "platform/runtime/fixed_step_runner.h"

#include <cmath>
#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace eng {

FixedStepRunner::FixedStepRunner(Runtime& runtime, float dt) : runtime_(runtime), dt_(dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        throw std::logic_error("a fixed-step run needs a positive frame step");
    if (!runtime.usesManualClock())
        throw std::logic_error("a fixed-step run needs a Runtime on a ManualClock");
}

RunReport FixedStepRunner::Run(std::int64_t frames) {
    // The predicate never holds, so the frame limit alone ends the loop; reached is then set by
    // hand.
    RunReport report = RunUntil([] { return false; }, frames);
    report.reached = true;
    return report;
}

RunReport FixedStepRunner::RunUntil(const std::function<bool()>& predicate,
                                    std::int64_t maxFrames) {
    RunReport report;
    FrameProfile* previous = runtime_.SetProfile(&report.profile);
    // A destructor does the restoring, so the Runtime does not keep a pointer to this local report
    // even when a tick or the predicate throws.
    struct Restore {
        Runtime& rt;
        FrameProfile* p;
        ~Restore() { rt.SetProfile(p); }
    } restore{runtime_, previous};
    while (report.frames < maxFrames) {
        if (predicate && predicate()) {
            report.reached = true;
            break;
        }
        runtime_.Tick(dt_);
        ++report.frames;
    }
    // The loop tests before each tick, so the last frame's effect needs one more test: with
    // maxFrames 3, the predicate may run four times.
    if (!report.reached && predicate && report.frames >= maxFrames) report.reached = predicate();
    return report;
}

}  // namespace eng
