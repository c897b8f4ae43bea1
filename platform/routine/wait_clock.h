#pragma once
// WaitClock: what a wait reads to decide whether it is over. Scaled time and the frame
// number come straight from Time; the real-time clock is read once, on first use, since
// reading a clock may take a lock.
#include <cstdint>

#include "platform/runtime/time.h"

namespace eng {

class WaitClock {
public:
    explicit WaitClock(const Time& time) : time_(&time) {}

    double time() const { return time_->timeAsDouble(); }
    std::int64_t frame() const { return time_->frameCount(); }
    double realtime() const {
        if (!realtimeRead_) {
            realtime_ = time_->realtimeSinceStartupAsDouble();
            realtimeRead_ = true;
        }
        return realtime_;
    }

private:
    const Time* time_;
    mutable double realtime_ = 0;
    mutable bool realtimeRead_ = false;
};

}  // namespace eng
