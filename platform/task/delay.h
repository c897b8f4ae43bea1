#pragma once
// Frame waits for tasks, each with an optional cancellation token (a canceled token ends
// the wait with OperationCanceledException, at the co_await or at the next tasks phase).
//  Delay(s)          seconds of scaled time (stops while the time scale is 0)
//  DelayRealtime(s)  seconds of real time
//  DelayFrame(n)     n frames (0 or less: none); Yield() is one frame
//  WaitUntil / WaitWhile (predicate, token): checked at once, then once per frame
//  WithCancellation(x, token): any other frame wait (an AsyncOperation, a routine's
//    Coroutine, a custom wait...) that gives up when the token is canceled
// Time waits always last until a later frame.
#include <concepts>
#include <type_traits>
#include <utility>

#include "platform/routine/waits.h"
#include "platform/task/cancellation_token.h"
#include "platform/task/task.h"

namespace eng {

inline CancelableWait<SecondsWait> Delay(float seconds, CancellationToken token = {}) {
    return {SecondsWait(seconds, false), std::move(token)};
}

inline CancelableWait<SecondsWait> DelayRealtime(float seconds, CancellationToken token = {}) {
    return {SecondsWait(seconds, true), std::move(token)};
}

inline CancelableWait<FramesWait> DelayFrame(int frames, CancellationToken token = {}) {
    return {FramesWait(frames), std::move(token)};
}

inline CancelableWait<FramesWait> Yield(CancellationToken token = {}) { return {FramesWait(1), std::move(token)}; }

template <class P>
    requires std::invocable<std::decay_t<P>&>
CancelableWait<ConditionWait<std::decay_t<P>>> WaitUntil(P&& predicate, CancellationToken token) {
    return {ConditionWait<std::decay_t<P>>(std::forward<P>(predicate), true), std::move(token)};
}

template <class P>
    requires std::invocable<std::decay_t<P>&>
CancelableWait<ConditionWait<std::decay_t<P>>> WaitWhile(P&& predicate, CancellationToken token) {
    return {ConditionWait<std::decay_t<P>>(std::forward<P>(predicate), false), std::move(token)};
}

// A routine that ends Stopped or Faulted throws, as when awaited without a token.
inline CancelableWait<RoutineEndWait> WithCancellation(Coroutine routine, CancellationToken token) {
    return {RoutineEndWait(std::move(routine)), std::move(token)};
}

template <class X>
    requires FrameWaitSource<X> && (!std::same_as<std::remove_cvref_t<X>, Coroutine>)
auto WithCancellation(X&& x, CancellationToken token) {
    using W = std::remove_cvref_t<decltype(ToFrameWait(std::forward<X>(x)))>;
    return CancelableWait<W>{ToFrameWait(std::forward<X>(x)), std::move(token)};
}

}  // namespace eng
