/*
 * Turns a duration into an end time on the real-time clock and yields frame by frame until then.
 */
#include "foundation/time/wait_util.h"

#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

double RealTime() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("WaitUtil needs a running Runtime");
    return runtime->time().realtimeSinceStartupAsDouble();
}

}  // namespace

eng::Routine WaitUtil::WaitUnscaled(float seconds) {
    // Zero or negative seconds finish without yielding a frame.
    const double end = RealTime() + seconds;
    while (RealTime() < end) co_await eng::NextFrame();
}

}  // namespace Brevik::Util
