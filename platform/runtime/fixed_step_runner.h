#pragma once
// FixedStepRunner: plays a Runtime that runs on a ManualClock at a fixed frame step, for
// harnesses, benchmarks and scripted sessions: N frames, or until a predicate holds (tested
// before each frame, with a frame limit). Each run reports how many frames it played,
// whether the predicate held, and the time spent per frame segment (FrameProfile).
// Throws std::logic_error when the Runtime is not on a ManualClock or dt is not positive.
#include <cstdint>
#include <functional>

#include "platform/runtime/frame_profile.h"

namespace eng {

class Runtime;

struct RunReport {
    std::int64_t frames = 0;
    bool reached = false;  // RunUntil: the predicate held; Run: always true
    FrameProfile profile;
};

class FixedStepRunner {
  public:
    explicit FixedStepRunner(Runtime& runtime, float dt = 1.0f / 60.0f);

    float dt() const { return dt_; }
    RunReport Run(std::int64_t frames);
    RunReport RunUntil(const std::function<bool()>& predicate, std::int64_t maxFrames);

  private:
    Runtime& runtime_;
    float dt_;
};

}  // namespace eng
