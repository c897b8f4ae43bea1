#pragma once
// TaskCompletionSource<T>: a Task completed by hand. SetResult / SetException /
// SetCanceled complete it once (the Set forms throw std::logic_error when it already
// ended, the TrySet forms return false); the awaiting coroutine resumes inside that call.
// A source destroyed before completing cancels its task; the awaiter then resumes in the
// next tasks phase. Not thread-safe: complete it on the frame loop (from another thread,
// through Runtime::Post).
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/task/operation_canceled_exception.h"
#include "platform/task/task.h"
#include "platform/task/task_core.h"

namespace eng {

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core_(detail::CoreRef<T>::Make()) {}
    TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        if (this != &other) {
            Abandon();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    ~TaskCompletionSource() { Abandon(); }

    // The task; may be asked for any number of times (one awaiter at a time).
    ::eng::Task<T> Task() const { return ::eng::Task<T>(core_); }
    TaskStatus status() const { return core_ ? core_->status : TaskStatus::Canceled; }

    template <class U = T>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    bool TrySetResult(U&& value) {
        if (!Pending()) return false;
        core_->value.emplace(std::forward<U>(value));
        return Finish(TaskStatus::Succeeded, nullptr);
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return Pending() && Finish(TaskStatus::Succeeded, nullptr);
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("TaskCompletionSource::SetException needs an exception");
        return Pending() && Finish(TaskStatus::Faulted, std::move(error));
    }
    bool TrySetCanceled() {
        return Pending() && Finish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
    }

    template <class U = T>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    void SetResult(U&& value) {
        Check(TrySetResult(std::forward<U>(value)));
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        Check(TrySetResult());
    }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    void SetCanceled() { Check(TrySetCanceled()); }

private:
    bool Pending() const { return core_ && core_->status == TaskStatus::Pending; }
    static void Check(bool done) {
        if (!done) throw std::logic_error("the task of this completion source has already ended");
    }
    bool Finish(TaskStatus status, std::exception_ptr error) {
        detail::CoreRef<T> keep = core_;  // the continuation may destroy this source
        keep->status = status;
        keep->error = std::move(error);
        if (auto next = detail::TakeContinuation(keep.get())) next.resume();
        return true;
    }
    void Abandon() noexcept {
        if (!Pending()) return;
        core_->status = TaskStatus::Canceled;
        core_->error = std::make_exception_ptr(
            OperationCanceledException("the completion source was destroyed before completing its task"));
        detail::DeferContinuation(core_.get());
    }

    detail::CoreRef<T> core_;
};

}  // namespace eng
