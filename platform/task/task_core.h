#pragma once
// The shared state behind a Task: status, result or exception, and the one coroutine
// waiting for it. Reference-counted (Task objects, completion sources, awaiters and the
// running coroutine body each hold one) and kept apart from the coroutine frame, so a
// Task may outlive its body and a body may outlive every Task. Frame-loop only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

namespace eng {

class TaskScheduler;

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

namespace detail {

struct TaskCoreBase {
    std::uint32_t refs = 0;
    TaskStatus status = TaskStatus::Pending;
    bool observed = false;  // an awaiter took the result or the exception
    std::exception_ptr error;  // Faulted: the failure; Canceled: the cancellation
    std::coroutine_handle<> continuation;
    TaskScheduler* continuationScheduler = nullptr;  // where the waiting coroutine runs
    void (*destroy)(TaskCoreBase*) noexcept = nullptr;
};

template <class T>
struct TaskCore : TaskCoreBase {
    std::optional<T> value;
};

template <>
struct TaskCore<void> : TaskCoreBase {};

// Logs a failure nobody awaited (a cancellation only at debug level).
void ReportUnobserved(TaskCoreBase* core) noexcept;

inline void AddRef(TaskCoreBase* c) noexcept { ++c->refs; }
inline void Release(TaskCoreBase* c) noexcept {
    if (--c->refs != 0) return;
    if (!c->observed && c->status != TaskStatus::Pending && c->status != TaskStatus::Succeeded) ReportUnobserved(c);
    c->destroy(c);
}

// The waiting coroutine, taken out of the core; null when there is none or its Runtime is
// shutting down (such coroutines are destroyed, never resumed).
std::coroutine_handle<> TakeContinuation(TaskCoreBase* c) noexcept;
// Resumes the waiting coroutine in the next tasks phase instead of now.
void DeferContinuation(TaskCoreBase* c) noexcept;

template <class T>
class CoreRef {
public:
    CoreRef() = default;
    explicit CoreRef(TaskCore<T>* c) noexcept : c_(c) {
        if (c_) AddRef(c_);
    }
    CoreRef(const CoreRef& o) noexcept : CoreRef(o.c_) {}
    CoreRef(CoreRef&& o) noexcept : c_(std::exchange(o.c_, nullptr)) {}
    CoreRef& operator=(CoreRef o) noexcept {
        std::swap(c_, o.c_);
        return *this;
    }
    ~CoreRef() {
        if (c_) Release(c_);
    }
    TaskCore<T>* get() const noexcept { return c_; }
    TaskCore<T>* operator->() const noexcept { return c_; }
    explicit operator bool() const noexcept { return c_ != nullptr; }
    void reset() noexcept { CoreRef().swap(*this); }
    void swap(CoreRef& o) noexcept { std::swap(c_, o.c_); }

    static CoreRef Make() {
        auto* c = new TaskCore<T>();
        c->destroy = [](TaskCoreBase* p) noexcept { delete static_cast<TaskCore<T>*>(p); };
        return CoreRef(c);
    }

private:
    TaskCore<T>* c_ = nullptr;
};

}  // namespace detail

}  // namespace eng
