#include "platform/runtime/time.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng {

void Time::BeginFrame(float dt) {
    if (!(dt > 0)) dt = 0;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = std::min(dt, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;
    timeSinceLevelLoad_ += deltaTime_;
}

void Time::SetTimeScale(float scale) {
    // A NaN scale would stick (every sum and wait after it is NaN), so it never gets in.
    if (!std::isfinite(scale) && !(scale < 0)) {
        log::Get("Runtime")->error("time scale {} refused: keeping {}", scale, timeScale_);
        return;
    }
    if (scale < 0) {
        log::Get("Runtime")->warn("time scale {} is negative: using 0", scale);
        scale = 0;
    }
    timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float dt) {
    // A negative cap would run time backwards, a NaN one would stick in every sum.
    if (!(dt > 0)) {
        log::Get("Runtime")->error("maximum delta time {} refused: keeping {}", dt,
                                   maximumDeltaTime_);
        return;
    }
    maximumDeltaTime_ = dt;
}

double Time::realtimeSinceStartupAsDouble() const {
    return runtime_->clock().Monotonic() - runtime_->startMonotonic_;
}

float Time::realtimeSinceStartup() const {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

}  // namespace eng
