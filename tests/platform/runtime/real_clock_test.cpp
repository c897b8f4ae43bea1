#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/clock.h"

namespace eng {
namespace {

// /proc/uptime is the boot-time clock: it includes the time the machine slept.
TEST(RealClockTest, MonotonicIsTheBootTimeClock) {
    std::ifstream in("/proc/uptime");
    double uptime = -1;
    in >> uptime;
    if (uptime < 0) GTEST_SKIP() << "no /proc/uptime here";
    RealClock clock;
    const double monotonic = clock.Monotonic();
    EXPECT_NEAR(monotonic, uptime, 1.0);
    EXPECT_GE(clock.Monotonic(), monotonic);
}

}  // namespace
}  // namespace eng
