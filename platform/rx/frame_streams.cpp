/*
 * Turns scheduler steps into streams. Subscribing looks up the current Runtime's scheduler and
 * adds a new task, so each subscription keeps its own elapsed time and tick count. The timer forms
 * all go through MakeTimer, where a negative period marks a one-shot.
 */
#include "platform/rx/frame_streams.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"

namespace eng::rx {

namespace {

// Float frame steps that add up to a due time fire on that frame.
constexpr double kTolerance = 1e-5;

class EveryUpdateTask final : public FrameScheduler::Task {
  public:
    explicit EveryUpdateTask(std::shared_ptr<Observer<std::int64_t>> observer)
        : observer_(std::move(observer)) {}
    void Step(const Time& time) override { observer_->OnNext(time.frameCount()); }

  private:
    std::shared_ptr<Observer<std::int64_t>> observer_;
};

class TimerTask final : public FrameScheduler::Task {
  public:
    // period < 0: once.
    TimerTask(std::shared_ptr<Observer<std::int64_t>> observer, double due, double period,
              TimeMode mode)
        : observer_(std::move(observer)), due_(due), period_(period), mode_(mode) {}

    void Step(const Time& time) override {
        elapsed_ += mode_ == TimeMode::Scaled ? time.deltaTime() : time.unscaledDeltaTime();
        if (elapsed_ + kTolerance < due_) return;
        const std::int64_t tick = ticks_++;
        if (period_ < 0) {
            // Stopped before the observer is called, so the timer can't fire again even if OnNext
            // throws.
            Stop();
            observer_->OnNext(tick);
            observer_->OnCompleted();
            return;
        }
        due_ += period_;
        if (due_ <= elapsed_ + kTolerance) {
            // More than a period behind: drop the missed ticks, keep the phase.
            due_ = period_ > 0
                       ? due_ + (std::floor((elapsed_ + kTolerance - due_) / period_) + 1) * period_
                       : elapsed_;
        }
        // Called last, with due_ and ticks_ already updated, so no state is touched after a
        // subscriber disposes the stream.
        observer_->OnNext(tick);
    }

  private:
    std::shared_ptr<Observer<std::int64_t>> observer_;
    double elapsed_ = 0;
    double due_;
    double period_;
    TimeMode mode_;
    std::int64_t ticks_ = 0;
};

Observable<std::int64_t> MakeTimer(double due, double period, TimeMode mode) {
    return Observable<std::int64_t>::Create(
        [due, period, mode](const std::shared_ptr<Observer<std::int64_t>>& observer) {
            return FrameScheduler::Current().Add(
                std::make_shared<TimerTask>(observer, due, period, mode));
        });
}

}  // namespace

Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>::Create(
        [](const std::shared_ptr<Observer<std::int64_t>>& observer) {
            return FrameScheduler::Current().Add(std::make_shared<EveryUpdateTask>(observer));
        });
}

Observable<std::int64_t> Timer(Seconds due, TimeMode mode) {
    return MakeTimer(std::max(due.count(), 0.0), -1.0, mode);
}

Observable<std::int64_t> Timer(Seconds due, Seconds period, TimeMode mode) {
    // The period is clamped to 0 because a negative one would be taken for a one-shot.
    return MakeTimer(std::max(due.count(), 0.0), std::max(period.count(), 0.0), mode);
}

Observable<std::int64_t> Interval(Seconds period, TimeMode mode) {
    // The first tick waits a full period: Interval of 2 s emits 0 at 2 s and 1 at 4 s.
    return Timer(period, period, mode);
}

}  // namespace eng::rx
