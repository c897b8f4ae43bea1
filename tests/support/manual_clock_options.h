#pragma once
// Runtime options on a manual clock: the test moves time itself, frame by frame.
#include <memory>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace testing {

inline eng::RuntimeOptions ManualClockOptions() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    return o;
}

}  // namespace testing
