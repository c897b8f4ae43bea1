#pragma once
// Observable<T>: a type-erased stream source, cheap to copy. Subscribe gives the
// Subscription that owns the subscription; operators build new observables that keep
// their source alive. Delivery is synchronous: values arrive inside the call that
// produced them, on the frame loop. A disposed subscription never gets another value,
// even when disposed from inside a call-back of the same delivery.
//
// Operators catch exceptions thrown by the functions given to them and end the stream
// with OnError; an exception thrown by a subscriber's own handler propagates to the
// code that produced the value.
#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/observer.h"
#include "platform/rx/subscription.h"

namespace eng::rx {

template <class T>
class Observable;

// The error First gives when its stream completes without a value.
class NoValueError : public std::runtime_error {
  public:
    NoValueError() : std::runtime_error("the stream completed without a value") {}
};

namespace detail {

template <class T>
class Source {
  public:
    virtual ~Source() = default;
    virtual Subscription Subscribe(const std::shared_ptr<Observer<T>>& observer) = 0;
};

}  // namespace detail

// Value handler: takes the value, or nothing.
template <class F, class T>
concept NextHandler = std::invocable<F&, const T&> || std::invocable<F&>;
template <class F>
concept ErrorHandler = std::invocable<F&, std::exception_ptr>;
template <class F>
concept CompletedHandler = std::invocable<F&>;
template <class F>
concept ErrorOrCompletedHandler = ErrorHandler<F> || CompletedHandler<F>;

template <class T>
class Observable {
  public:
    using value_type = T;

    // An observable that never sends anything.
    Observable() = default;
    explicit Observable(std::shared_ptr<detail::Source<T>> source) : source_(std::move(source)) {}

    // A stream from a function Subscription(const std::shared_ptr<Observer<T>>&), run
    // for every subscriber.
    template <class F>
    static Observable Create(F subscribe);

    Subscription Subscribe(const std::shared_ptr<Observer<T>>& observer) const;
    // Unhandled errors go to ReportUnhandledError.
    template <NextHandler<T> N>
    Subscription Subscribe(N onNext) const;
    // Second handler: an error handler, or a completion handler.
    template <NextHandler<T> N, ErrorOrCompletedHandler X>
    Subscription Subscribe(N onNext, X onErrorOrCompleted) const;
    template <NextHandler<T> N, ErrorHandler E, CompletedHandler C>
    Subscription Subscribe(N onNext, E onError, C onCompleted) const;

    template <class F>
    auto Select(F selector) const;
    template <class P>
    Observable Where(P predicate) const;
    // The first value, then completion; NoValueError if the stream completes first.
    Observable First() const;
    Observable Take(int count) const;
    Observable Skip(int count) const;
    // Values while the predicate holds; completes at the first that fails it.
    template <class P>
    Observable TakeWhile(P predicate) const;
    Observable DistinctUntilChanged() const;
    // Lists of `count` values, a new list starting every `skip` values; on completion
    // the unfilled lists that hold anything follow.
    Observable<std::vector<T>> Buffer(int count, int skip) const;
    Observable<std::vector<T>> Buffer(int count) const { return Buffer(count, count); }
    Observable StartWith(T value) const;
    Observable Merge(Observable other) const;
    Observable<Unit> AsUnitObservable() const;
    Observable AsObservable() const { return *this; }

  private:
    std::shared_ptr<detail::Source<T>> source_;
};

// Values of all the sources as they come; completes when all have completed.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources);
template <class T, std::convertible_to<Observable<T>>... Rest>
Observable<T> Merge(const Observable<T>& first, const Rest&... rest) {
    return Merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

}  // namespace eng::rx

#include "platform/rx/operators.h"
