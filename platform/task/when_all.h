/*
 * Joins tasks by awaiting them one after another, which costs no extra time because they are
 * already running. The void vector form does the joining and picks the exception; the forms with
 * values wrap each task in a collector that stores its result, then join the collectors through
 * it.
 */
#pragma once
// WhenAll: one task for several. It ends when every task has ended; the results come in
// argument (or vector) order. When some failed it rethrows the first failure in that
// order, else the first cancellation, once all have ended.
#include <cstddef>
#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/task/operation_canceled_exception.h"
#include "platform/task/task.h"

namespace eng {

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    // Kept apart so a failure wins over an earlier cancellation: with tasks ending canceled,
    // succeeded, faulted, the third one's exception is rethrown.
    std::exception_ptr fault, cancel;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (const OperationCanceledException&) {
            if (!cancel) cancel = std::current_exception();
        } catch (...) {
            if (!fault) fault = std::current_exception();
        }
    }
    if (fault) std::rethrow_exception(fault);
    if (cancel) std::rethrow_exception(cancel);
}

namespace detail {

// out points into the awaiting coroutine's frame, which stays suspended until the collectors have
// ended, even when one fails.
template <class T>
Task<> CollectInto(Task<T> task, std::optional<T>* out) {
    out->emplace(co_await task);
}

template <class... Ts, std::size_t... I>
Task<std::tuple<Ts...>> WhenAllTuple(std::index_sequence<I...>, Task<Ts>... tasks) {
    std::tuple<std::optional<Ts>...> results;
    std::vector<Task<>> all;
    all.reserve(sizeof...(Ts));
    (all.push_back(CollectInto<Ts>(std::move(tasks), &std::get<I>(results))), ...);
    co_await WhenAll(std::move(all));
    co_return std::tuple<Ts...>(std::move(*std::get<I>(results))...);
}

}  // namespace detail

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    // Sized before any collector starts, as each keeps a pointer to its element and growth would
    // move them. An empty input gives an empty vector without waiting.
    std::vector<std::optional<T>> results(tasks.size());
    std::vector<Task<>> all;
    all.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) all.push_back(detail::CollectInto<T>(std::move(tasks[i]), &results[i]));
    co_await WhenAll(std::move(all));
    std::vector<T> out;
    out.reserve(results.size());
    // Each optional is filled here, because a failed or canceled collector makes the co_await
    // above throw.
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...))
Task<> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<>> all;
    all.reserve(sizeof...(Ts));
    (all.push_back(std::move(tasks)), ...);
    return WhenAll(std::move(all));
}

template <class... Ts>
    requires(sizeof...(Ts) > 0 && (!std::is_void_v<Ts> && ...))
Task<std::tuple<Ts...>> WhenAll(Task<Ts>... tasks) {
    return detail::WhenAllTuple<Ts...>(std::index_sequence_for<Ts...>{}, std::move(tasks)...);
}

}  // namespace eng
