#pragma once
// What a routine (or a task) can wait on, besides a nested routine. A wait is a small
// value; the awaiting coroutine's promise turns it into an awaiter that the per-run
// scheduler polls once per frame, so waiting allocates nothing.
//
// The polling protocol (concept FrameWait), for waits of one's own:
//   bool ReadyNow(const WaitClock&)  asked at the co_await: true continues at once
//   void Begin(const WaitClock&)     when the coroutine suspends
//   bool Done(const WaitClock&)      once per later frame, until true
//   Result()                         optional: the value of the co_await (may throw)
// Conditions (WaitUntil, WaitWhile, custom waits, operations) are checked at the
// co_await too; time waits always last until a later frame.
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/routine/custom_yield_instruction.h"
#include "platform/routine/wait_clock.h"
#include "platform/runtime/async_operation.h"

namespace eng {

template <class W>
concept FrameWait = requires(W& w, const WaitClock& clock) {
    { w.ReadyNow(clock) } -> std::convertible_to<bool>;
    w.Begin(clock);
    { w.Done(clock) } -> std::convertible_to<bool>;
};

// Resumes in the next frame's routine phase (the engine's "yield return null").
struct NextFrameWait {};
// Resumes in this frame's end-of-frame phase (routines only).
struct EndOfFrameWait {};

inline NextFrameWait NextFrame() { return {}; }
inline EndOfFrameWait EndOfFrame() { return {}; }

// Seconds of scaled game time (stops while the time scale is 0) or of real time.
class SecondsWait {
public:
    SecondsWait(double seconds, bool realtime) : seconds_(seconds), realtime_(realtime) {}

    bool ReadyNow(const WaitClock&) const { return false; }
    void Begin(const WaitClock& clock) { deadline_ = Now(clock) + seconds_; }
    // The slack absorbs float frame steps summing to just under the target.
    bool Done(const WaitClock& clock) const { return Now(clock) + 1e-6 >= deadline_; }

    double seconds() const { return seconds_; }
    bool realtime() const { return realtime_; }

private:
    double Now(const WaitClock& clock) const { return realtime_ ? clock.realtime() : clock.time(); }
    double seconds_;
    bool realtime_;
    double deadline_ = 0;
};

inline SecondsWait WaitForSeconds(float seconds) { return {seconds, false}; }
inline SecondsWait WaitForSecondsRealtime(float seconds) { return {seconds, true}; }

// A number of frames: 0 or less is over at once, 1 is the next frame.
class FramesWait {
public:
    explicit FramesWait(int frames) : frames_(frames) {}

    bool ReadyNow(const WaitClock&) const { return frames_ <= 0; }
    void Begin(const WaitClock& clock) { target_ = clock.frame() + frames_; }
    bool Done(const WaitClock& clock) const { return clock.frame() >= target_; }

private:
    int frames_;
    std::int64_t target_ = 0;
};

// Waits while the predicate gives `!until`: WaitUntil(p) ends when p() is true,
// WaitWhile(p) when it is false.
template <class P>
class ConditionWait {
public:
    ConditionWait(P predicate, bool until) : predicate_(std::move(predicate)), until_(until) {}

    bool ReadyNow(const WaitClock&) { return Check(); }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) { return Check(); }

private:
    bool Check() { return static_cast<bool>(predicate_()) == until_; }
    P predicate_;
    bool until_;
};

template <class P>
    requires std::invocable<std::decay_t<P>&>
ConditionWait<std::decay_t<P>> WaitUntil(P&& predicate) {
    return {std::forward<P>(predicate), true};
}

template <class P>
    requires std::invocable<std::decay_t<P>&>
ConditionWait<std::decay_t<P>> WaitWhile(P&& predicate) {
    return {std::forward<P>(predicate), false};
}

// An AsyncOperation (scene load, resource load, web request, ...); the co_await gives
// the operation back.
template <class T>
    requires std::derived_from<T, AsyncOperation>
class OperationWait {
public:
    explicit OperationWait(std::shared_ptr<T> op) : op_(std::move(op)) {}

    bool ReadyNow(const WaitClock&) const { return !op_ || op_->isDone(); }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) const { return op_->isDone(); }
    std::shared_ptr<T> Result() { return std::move(op_); }

private:
    std::shared_ptr<T> op_;
};

// A CustomYieldInstruction, borrowed (it outlives the co_await expression) or shared.
template <class Holder>
class CustomWait {
public:
    explicit CustomWait(Holder holder) : holder_(std::move(holder)) {}

    bool ReadyNow(const WaitClock&) { return !holder_ || !holder_->keepWaiting(); }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) { return !holder_->keepWaiting(); }

private:
    Holder holder_;
};

// ToFrameWait: how the awaitable things turn into waits. Other kits add overloads for
// their own types (found by argument-dependent lookup).
template <FrameWait W>
W ToFrameWait(W wait) {
    return wait;
}

template <class T>
    requires std::derived_from<T, AsyncOperation>
OperationWait<T> ToFrameWait(std::shared_ptr<T> op) {
    return OperationWait<T>(std::move(op));
}

template <class T>
    requires std::derived_from<T, CustomYieldInstruction>
CustomWait<std::shared_ptr<T>> ToFrameWait(std::shared_ptr<T> wait) {
    return CustomWait<std::shared_ptr<T>>(std::move(wait));
}

// Borrowed: a temporary lives until the end of the co_await's full expression, which
// spans the wait.
template <class T>
    requires std::derived_from<std::remove_cvref_t<T>, CustomYieldInstruction> &&
             (!std::is_const_v<std::remove_reference_t<T>>)
CustomWait<CustomYieldInstruction*> ToFrameWait(T&& wait) {
    return CustomWait<CustomYieldInstruction*>(&wait);
}

template <class X>
concept FrameWaitSource = requires(X&& x) {
    { ToFrameWait(std::forward<X>(x)) } -> FrameWait;
};

namespace detail {
// The co_await value of a wait: its Result() when it has one.
template <class W>
decltype(auto) WaitResult(W& wait) {
    if constexpr (requires { wait.Result(); }) {
        return wait.Result();
    }
}
}  // namespace detail

}  // namespace eng
