/*
 * Supplies time from the system or from values moved by hand. The real clock keeps no state but
 * its reader function; the manual one guards both its times with one mutex, so they can be read
 * while another thread advances them.
 */
#include "platform/runtime/clock.h"

#include <algorithm>

namespace eng {

std::chrono::system_clock::time_point RealClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

double RealClock::Monotonic() const {
    // CLOCK_BOOTTIME counts suspended time too; CLOCK_MONOTONIC (the steady clock) does not.
    timespec ts{};
    if (read_(CLOCK_BOOTTIME, &ts) != 0) {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    // Whole seconds plus nanoseconds: 12 s and 500000000 ns give 12.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

namespace {
// 2024-01-01T00:00:00Z: a fixed, recognisable start for tests.
constexpr std::chrono::seconds kDefaultUtc{1704067200};
}  // namespace

ManualClock::ManualClock() : utc_(kDefaultUtc) {}

ManualClock::ManualClock(std::chrono::system_clock::time_point utc, double monotonic)
    : utc_(utc), monotonic_(monotonic) {}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
    std::lock_guard lock(mutex_);
    return utc_;
}

double ManualClock::Monotonic() const {
    std::lock_guard lock(mutex_);
    return monotonic_;
}

void ManualClock::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negatives.
    if (!(seconds > 0)) return;
    // One lock covers both updates, so no reader sees either time half written.
    std::lock_guard lock(mutex_);
    monotonic_ += seconds;
    utc_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// Leaves monotonic_ alone, so intervals measured on it are unaffected by a wall-clock jump.
void ManualClock::SetUtc(std::chrono::system_clock::time_point utc) {
    std::lock_guard lock(mutex_);
    utc_ = utc;
}

}  // namespace eng
