#pragma once
// Clocks the Runtime reads: wall-clock UTC and a monotonic seconds counter. The game runs
// on RealClock; tests inject a ManualClock (a Runtime ticking a ManualClock advances it by
// each frame's dt). Both are safe to read from any thread.
#include <time.h>

#include <chrono>
#include <mutex>

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // Seconds from an arbitrary origin; never goes back.
    virtual double Monotonic() const = 0;
};

class RealClock final : public Clock {
  public:
    // How the clock is read (clock_gettime; a test passes its own to see which clock is
    // asked for).
    using Reader = int (*)(clockid_t, timespec*);
    explicit RealClock(Reader read = &::clock_gettime) : read_(read) {}

    std::chrono::system_clock::time_point UtcNow() const override;
    // Seconds since boot on the boot-time clock (CLOCK_BOOTTIME): it keeps counting while
    // the device sleeps (CLOCK_MONOTONIC, the steady clock, stops then), so waits and
    // cool-downs measured across a suspended device see the time that passed. Where it
    // cannot be read, the steady clock. Never goes back.
    double Monotonic() const override;

  private:
    Reader read_;
};

class ManualClock final : public Clock {
  public:
    // Starts at 2024-01-01T00:00:00Z and monotonic 0 unless told otherwise.
    ManualClock();
    explicit ManualClock(std::chrono::system_clock::time_point utc, double monotonic = 0.0);

    std::chrono::system_clock::time_point UtcNow() const override;
    double Monotonic() const override;

    // Moves both wall-clock and monotonic time forward (negative values are ignored).
    void Advance(double seconds);
    // Sets the wall clock only (it may jump back, as a device clock can).
    void SetUtc(std::chrono::system_clock::time_point utc);

  private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point utc_;
    double monotonic_ = 0.0;
};

}  // namespace eng
