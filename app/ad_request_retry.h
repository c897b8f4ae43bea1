#pragma once
// AdRequestRetry: when to ask a network again for an advertisement that failed to load.
// The first retry waits `first` seconds, each further failure twice as long, at most
// `max`; a load resets the wait. Times are the caller's clock (real time). Frame-loop only.
namespace Brevik::Core {

class AdRequestRetry {
  public:
    AdRequestRetry() = default;
    AdRequestRetry(double first, double max) { Configure(first, max); }
    void Configure(double first, double max);

    void Loaded();
    // Schedules the next request; returns the wait.
    double Failed(double now);
    // True once when the scheduled request is due.
    bool Due(double now);
    bool scheduled() const { return due_ >= 0; }
    double nextWait() const { return wait_; }

  private:
    double first_ = 5, max_ = 300;
    double wait_ = 5;
    double due_ = -1;
};

}  // namespace Brevik::Core
