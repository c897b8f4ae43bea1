#pragma once
// Streams driven by the frame loop of Runtime::Current() (looked up at subscribe time):
//  EveryUpdate()        the frame count, once per frame from the next frame on.
//  Timer(due)           0 once, at the first frame where the time since subscribing
//                       reaches `due`; then completes.
//  Timer(due, period)   0 at `due`, then 1, 2, ... every `period` (0: every frame).
//                       At most one tick per frame; ticks missed by a long frame are
//                       dropped, the schedule does not drift.
//  Interval(period)     Timer(period, period).
//  ObserveEveryValueChanged(getter)  the getter's value at once, then each frame it
//                       differs; the Ref form completes when the target is destroyed.
// Time is the scaled frame time (stops at timeScale 0) unless TimeMode::Unscaled.
// A subscriber's exception stops its stream and is logged.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"
#include "platform/rx/frame_scheduler.h"
#include "platform/rx/observable.h"

namespace eng::rx {

using Seconds = std::chrono::duration<double>;

enum class TimeMode { Scaled, Unscaled };

Observable<std::int64_t> EveryUpdate();
Observable<std::int64_t> Timer(Seconds due, TimeMode mode = TimeMode::Scaled);
Observable<std::int64_t> Timer(Seconds due, Seconds period, TimeMode mode = TimeMode::Scaled);
Observable<std::int64_t> Interval(Seconds period, TimeMode mode = TimeMode::Scaled);

namespace detail {

template <class T, class G>
class ValueWatchTask final : public FrameScheduler::Task {
  public:
    ValueWatchTask(std::shared_ptr<Observer<T>> observer, G getter, T first)
        : observer_(std::move(observer)), getter_(std::move(getter)), last_(std::move(first)) {}

    void Step(const Time&) override {
        std::optional<T> value;
        try {
            value = getter_();
        } catch (...) {
            Stop();
            observer_->OnError(std::current_exception());
            return;
        }
        if (!value) {
            Stop();
            observer_->OnCompleted();
            return;
        }
        if (*value == last_) return;
        last_ = std::move(*value);
        observer_->OnNext(last_);
    }

  private:
    std::shared_ptr<Observer<T>> observer_;
    G getter_;
    T last_;
};

// G returns std::optional<T>; nullopt ends the stream.
template <class T, class G>
Observable<T> WatchValue(G getter) {
    return Observable<T>::Create(
        [getter = std::move(getter)](const std::shared_ptr<Observer<T>>& observer) {
            FrameScheduler& scheduler = FrameScheduler::Current();
            G mine = getter;
            std::optional<T> first;
            try {
                first = mine();
            } catch (...) {
                observer->OnError(std::current_exception());
                return Subscription();
            }
            if (!first) {
                observer->OnCompleted();
                return Subscription();
            }
            auto task = std::make_shared<ValueWatchTask<T, G>>(observer, std::move(mine), *first);
            Subscription subscription = scheduler.Add(task);
            observer->OnNext(*first);
            return subscription;
        });
}

}  // namespace detail

template <class F>
requires std::invocable<F&>
auto ObserveEveryValueChanged(F getter) {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    static_assert(std::equality_comparable<T>,
                  "ObserveEveryValueChanged needs operator== on the value");
    return detail::WatchValue<T>(
        [getter = std::move(getter)]() mutable { return std::optional<T>(getter()); });
}

template <class U, class F>
requires std::invocable<F&, U&>
auto ObserveEveryValueChanged(Ref<U> target, F getter) {
    using T = std::decay_t<std::invoke_result_t<F&, U&>>;
    static_assert(std::equality_comparable<T>,
                  "ObserveEveryValueChanged needs operator== on the value");
    return detail::WatchValue<T>(
        [target = std::move(target), getter = std::move(getter)]() mutable {
            U* object = target.get();
            return object ? std::optional<T>(getter(*object)) : std::nullopt;
        });
}

template <class U, class F>
requires std::derived_from<U, Object> && std::invocable<F&, U&>
auto ObserveEveryValueChanged(U* target, F getter) {
    return ObserveEveryValueChanged(Ref<U>(target), std::move(getter));
}

}  // namespace eng::rx
