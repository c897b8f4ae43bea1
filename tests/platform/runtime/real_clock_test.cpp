#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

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

// On a machine that never slept the boot-time and steady clocks agree, so the test above
// cannot tell them apart: this one watches which clock is asked for.
std::vector<clockid_t> gAsked;
int gResult = 0;
int FakeRead(clockid_t id, timespec* ts) {
    gAsked.push_back(id);
    ts->tv_sec = 1234;
    ts->tv_nsec = 500000000;
    return gResult;
}

TEST(RealClockTest, MonotonicAsksForTheClockThatCountsSuspendedTime) {
    gAsked.clear();
    gResult = 0;
    RealClock clock(&FakeRead);
    EXPECT_DOUBLE_EQ(clock.Monotonic(), 1234.5);
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0], CLOCK_BOOTTIME) << "the steady clock stops while the device sleeps";

    // A kernel without it: the steady clock instead.
    gResult = -1;
    using namespace std::chrono;
    const double steady = duration<double>(steady_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.Monotonic(), steady, 1.0);
}

}  // namespace
}  // namespace eng
