#include "platform/runtime/time.h"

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

double Time::realtimeSinceStartupAsDouble() const {
    return runtime_->clock().Monotonic() - runtime_->startMonotonic_;
}

float Time::realtimeSinceStartup() const {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

}  // namespace eng
