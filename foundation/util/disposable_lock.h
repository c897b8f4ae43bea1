#pragma once
// DisposableLock: keeps the network-loading overlay up for a stretch of work. Made with
// the overlay (any indicator with Show() and Hide(), the game's NetworkLoadingIndicator),
// it shows it at once; Dispose (or the destructor) hides it and forgets it, once. The
// indicator must outlive the lock (the game's lives for the whole run). Move-only.
// Frame-loop only.
#include <functional>
#include <utility>

namespace Brevik::Util {

class DisposableLock {
  public:
    template <class Indicator>
    explicit DisposableLock(Indicator& indicator) : hide_([&indicator] { indicator.Hide(); }) {
        indicator.Show();
    }
    DisposableLock(DisposableLock&& other) noexcept : hide_(std::exchange(other.hide_, {})) {}
    DisposableLock& operator=(DisposableLock&& other) noexcept;
    DisposableLock(const DisposableLock&) = delete;
    DisposableLock& operator=(const DisposableLock&) = delete;
    // Disposes; a failure to hide is logged, not thrown.
    ~DisposableLock();

    // Hides the overlay the first time; later calls do nothing. Passes on the
    // indicator's error when hiding fails (the lock is released all the same).
    void Dispose();
    bool isHeld() const { return static_cast<bool>(hide_); }

  private:
    std::function<void()> hide_;
};

}  // namespace Brevik::Util
