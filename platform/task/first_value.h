#pragma once
// FirstValue(stream): awaits the first value a stream gives. A stream is anything with
// Subscribe(callback) returning an RAII subscription (the callback takes const T&); the
// subscription is dropped once the value is in, or when the wait ends otherwise. A value
// given during Subscribe (a property giving its current value) ends the wait at once;
// a later one resumes the task in the next tasks phase, never inside the stream's call.
// A stream that ends without a value keeps the wait pending: pass a token to give up.
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/routine/wait_clock.h"
#include "platform/task/cancellation_token.h"
#include "platform/task/task.h"

namespace eng {

namespace detail {
template <class T>
struct ValueSink {
    void* self;
    void (*fn)(void* self, const T& value);
    void operator()(const T& value) const { fn(self, value); }
};
}  // namespace detail

template <class S, class T>
concept ValueStream = requires(S& stream, detail::ValueSink<T> sink) {
    { stream.Subscribe(sink) };
    requires !std::is_void_v<decltype(stream.Subscribe(sink))>;
};

template <class T, class S>
    requires ValueStream<S, T>
class FirstValueWait {
public:
    explicit FirstValueWait(S& stream) : stream_(&stream) {}
    // Movable only before the wait starts (it subscribes at the co_await).
    FirstValueWait(FirstValueWait&& other) noexcept : stream_(other.stream_) {}
    FirstValueWait& operator=(FirstValueWait&&) = delete;

    bool ReadyNow(const WaitClock&) {
        if (!subscription_ && !value_) subscription_.emplace(stream_->Subscribe(detail::ValueSink<T>{this, &Take}));
        return value_.has_value();
    }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) const { return value_.has_value(); }
    T Result() {
        subscription_.reset();
        return std::move(*value_);
    }

private:
    using Subscription = std::remove_cvref_t<decltype(std::declval<S&>().Subscribe(std::declval<detail::ValueSink<T>>()))>;
    static void Take(void* self, const T& value) {
        auto* w = static_cast<FirstValueWait*>(self);
        if (!w->value_) w->value_.emplace(value);
    }

    S* stream_;
    std::optional<T> value_;
    std::optional<Subscription> subscription_;  // last: unsubscribes before the rest goes
};

template <class T, class S>
    requires ValueStream<S, T>
CancelableWait<FirstValueWait<T, S>> FirstValue(S& stream, CancellationToken token = {}) {
    return {FirstValueWait<T, S>(stream), std::move(token)};
}

// T from the stream's value_type.
template <class S>
    requires requires { typename S::value_type; } && ValueStream<S, typename S::value_type>
CancelableWait<FirstValueWait<typename S::value_type, S>> FirstValue(S& stream, CancellationToken token = {}) {
    return {FirstValueWait<typename S::value_type, S>(stream), std::move(token)};
}

}  // namespace eng
