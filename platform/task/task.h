#pragma once
// Task<T>: an awaitable coroutine on the frame loop. It starts at once (runs up to its
// first real wait inside the call) and ends with a value, an exception (Faulted) or an
// OperationCanceledException (Canceled). Awaiting a Task gives its value or rethrows its
// exception; awaiting one that already ended continues at once, in the same frame. One
// coroutine may await a Task at a time. Dropping a Task (or Forget()) detaches it: the
// body runs on, and a failure nobody awaited is logged. Inside a task, co_await:
// Tasks, Delay/DelayRealtime/DelayFrame/Yield/WaitUntil/WaitWhile (delay.h), frame waits
// (waits.h), AsyncOperations, CustomYieldInstructions, Routines (run on
// Routines::Global()) and Coroutine handles. Routines may co_await a Task too.
// Take parameters by value: the body outlives the caller's frame.
#include <concepts>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/routine/coroutine.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_runner.h"
#include "platform/routine/waits.h"
#include "platform/task/cancellation_token.h"
#include "platform/task/operation_canceled_exception.h"
#include "platform/task/task_core.h"
#include "platform/task/task_scheduler.h"

namespace eng {

template <class T>
class TaskPromise;
template <class T>
class TaskCompletionSource;

template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = TaskPromise<T>;
    using value_type = T;

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // False for a default-made or moved-from Task.
    explicit operator bool() const { return static_cast<bool>(core_); }
    // Canceled for an empty Task.
    TaskStatus status() const { return core_ ? core_->status : TaskStatus::Canceled; }
    bool IsCompleted() const { return status() != TaskStatus::Pending; }

    // Lets the task run on alone; a failure is logged (never silently dropped).
    void Forget() { core_.reset(); }

    static Task FromException(std::exception_ptr error);
    static Task FromCanceled();
    template <class U>
        requires(!std::is_void_v<T> && std::constructible_from<T, U &&>)
    static Task FromResult(U&& value) {
        auto core = detail::CoreRef<T>::Make();
        core->value.emplace(std::forward<U>(value));
        core->status = TaskStatus::Succeeded;
        return Task(std::move(core));
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        auto core = detail::CoreRef<T>::Make();
        core->status = TaskStatus::Succeeded;
        return Task(std::move(core));
    }

    // Internal: the shared state.
    const detail::CoreRef<T>& core() const { return core_; }

private:
    friend class TaskPromise<T>;
    friend class TaskCompletionSource<T>;
    explicit Task(detail::CoreRef<T> core) : core_(std::move(core)) {}
    detail::CoreRef<T> core_;
};

template <class T>
Task<T> Task<T>::FromException(std::exception_ptr error) {
    if (!error) throw std::invalid_argument("Task::FromException needs an exception");
    auto core = detail::CoreRef<T>::Make();
    core->error = std::move(error);
    core->status = TaskStatus::Faulted;
    return Task(std::move(core));
}

template <class T>
Task<T> Task<T>::FromCanceled() {
    auto core = detail::CoreRef<T>::Make();
    core->error = std::make_exception_ptr(OperationCanceledException());
    core->status = TaskStatus::Canceled;
    return Task(std::move(core));
}

template <class X>
inline constexpr bool kIsTask = false;
template <class T>
inline constexpr bool kIsTask<Task<T>> = true;

// A frame wait with a cancellation token: the wait ends with OperationCanceledException
// once the token is canceled (checked at the co_await and at every poll).
template <FrameWait W>
struct CancelableWait {
    W wait;
    CancellationToken token;
};

namespace detail {

// The value (or exception) of an ended task, for its awaiter.
template <class T>
T TakeResult(TaskCore<T>* core) {
    core->observed = true;
    if (core->status == TaskStatus::Faulted || core->status == TaskStatus::Canceled) {
        if (core->error) std::rethrow_exception(core->error);
        throw OperationCanceledException();
    }
    if (core->status == TaskStatus::Pending) throw std::logic_error("the task has not ended");
    if constexpr (!std::is_void_v<T>) {
        // Copies when it can, so a task awaited again (or by a second awaiter) still works.
        if constexpr (std::is_copy_constructible_v<T>)
            return *core->value;
        else
            return std::move(*core->value);
    }
}

// Registry link + core of a task body; the part of the promise that does not depend on T.
class TaskPromiseBase : public TaskBodyLink {
public:
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    TaskScheduler* scheduler() const { return scheduler_; }

protected:
    // Joins the task-body list of the current Runtime, when there is one.
    TaskPromiseBase();
    // A body destroyed before its end (its Runtime went) leaves its task Canceled.
    ~TaskPromiseBase();
    // Takes a reference to the core, released when the body goes.
    void Adopt(TaskCoreBase* core) noexcept {
        core_ = core;
        AddRef(core);
    }
    void Fail() noexcept;

    TaskScheduler* scheduler_ = nullptr;
    TaskCoreBase* core_ = nullptr;
};

template <class P>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        std::coroutine_handle<> next = TakeContinuation(h.promise().baseCore());
        h.destroy();  // the result lives in the core, which outlives the frame
        return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// co_await of a Task from a task.
template <class T>
class TaskAwaiter {
public:
    TaskAwaiter(detail::CoreRef<T> core, TaskScheduler* scheduler) : core_(std::move(core)), scheduler_(scheduler) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (waiting_ && core_->continuation == waiting_) {
            core_->continuation = {};
            core_->continuationScheduler = nullptr;
        }
    }

    bool await_ready() const noexcept { return !core_ || core_->status != TaskStatus::Pending; }
    void await_suspend(std::coroutine_handle<> h) {
        if (core_->continuation) throw std::logic_error("the task is already awaited by another coroutine");
        core_->continuation = h;
        core_->continuationScheduler = scheduler_;
        waiting_ = h;
    }
    T await_resume() {
        waiting_ = {};
        if (!core_) throw std::logic_error("co_await on an empty Task");
        return detail::TakeResult(core_.get());
    }

private:
    detail::CoreRef<T> core_;
    TaskScheduler* scheduler_;
    std::coroutine_handle<> waiting_;
};

// co_await of a frame wait from a task: polled in the tasks phase.
template <FrameWait W>
class TaskPollAwaiter {
public:
    TaskPollAwaiter(W wait, CancellationToken token, TaskScheduler* scheduler)
        : wait_(std::move(wait)), token_(std::move(token)), scheduler_(scheduler) {}
    TaskPollAwaiter(const TaskPollAwaiter&) = delete;
    TaskPollAwaiter& operator=(const TaskPollAwaiter&) = delete;
    ~TaskPollAwaiter() {
        if (node_.registered) scheduler_->RemoveWait(&node_);
    }

    bool await_ready() {
        if (token_.IsCancellationRequested()) {
            canceled_ = true;
            return true;
        }
        if (!scheduler_) throw std::logic_error("this task was started without a Runtime: it cannot wait for frames");
        return wait_.ReadyNow(WaitClock(scheduler_->time()));
    }
    void await_suspend(std::coroutine_handle<> h) {
        wait_.Begin(WaitClock(scheduler_->time()));
        node_.handle = h;
        node_.poll = &TaskPollAwaiter::Poll;
        node_.owner = this;
        scheduler_->AddWait(&node_);
    }
    decltype(auto) await_resume() {
        if (error_) std::rethrow_exception(error_);
        if (canceled_) throw OperationCanceledException();
        return detail::WaitResult(wait_);
    }

private:
    static bool Poll(void* self, const WaitClock& clock) noexcept {
        auto* a = static_cast<TaskPollAwaiter*>(self);
        if (a->token_.IsCancellationRequested()) {
            a->canceled_ = true;
            return true;
        }
        try {
            return a->wait_.Done(clock);
        } catch (...) {
            a->error_ = std::current_exception();
            return true;
        }
    }

    W wait_;
    CancellationToken token_;
    TaskScheduler* scheduler_;
    detail::TaskWaitNode node_;
    std::exception_ptr error_;
    bool canceled_ = false;
};

// A routine awaited from a task: Completed continues, Stopped cancels, Faulted rethrows.
class RoutineEndWait {
public:
    explicit RoutineEndWait(Coroutine routine) : wait_(std::move(routine)) {}
    bool ReadyNow(const WaitClock& c) const { return wait_.ReadyNow(c); }
    void Begin(const WaitClock& c) { wait_.Begin(c); }
    bool Done(const WaitClock& c) const { return wait_.Done(c); }
    void Result() const {
        const Coroutine& r = wait_.routine();
        if (r.status() == RoutineStatus::Faulted && r.error()) std::rethrow_exception(r.error());
        if (r.status() != RoutineStatus::Completed) throw OperationCanceledException("the awaited routine was stopped");
    }

private:
    CoroutineWait wait_;
};

namespace detail {

// await_transform shared by Task<T> and Task<void> promises.
template <class Self>
class TaskAwaitTransforms {
public:
    template <class U>
    TaskAwaiter<U> await_transform(Task<U>&& task) {
        return TaskAwaiter<U>(task.core(), Sched());
    }
    template <class U>
    TaskAwaiter<U> await_transform(Task<U>& task) {
        return TaskAwaiter<U>(task.core(), Sched());
    }
    template <class W>
    TaskPollAwaiter<W> await_transform(CancelableWait<W> w) {
        return TaskPollAwaiter<W>(std::move(w.wait), std::move(w.token), Sched());
    }
    TaskPollAwaiter<FramesWait> await_transform(NextFrameWait) { return {FramesWait(1), {}, Sched()}; }
    TaskPollAwaiter<RoutineEndWait> await_transform(Coroutine routine) {
        return {RoutineEndWait(std::move(routine)), {}, Sched()};
    }
    // Runs on the global host, since a task has none.
    TaskPollAwaiter<RoutineEndWait> await_transform(Routine&& routine);
    template <class X>
        requires FrameWaitSource<X> && (!kIsTask<std::remove_cvref_t<X>>) &&
                 (!std::same_as<std::remove_cvref_t<X>, Coroutine>)
    auto await_transform(X&& x) {
        using W = std::remove_cvref_t<decltype(ToFrameWait(std::forward<X>(x)))>;
        return TaskPollAwaiter<W>(ToFrameWait(std::forward<X>(x)), {}, Sched());
    }

private:
    TaskScheduler* Sched() const { return static_cast<const Self*>(this)->scheduler(); }
};

}  // namespace detail

template <class T>
class TaskPromise : public detail::TaskPromiseBase, public detail::TaskAwaitTransforms<TaskPromise<T>> {
public:
    TaskPromise() {
        auto made = detail::CoreRef<T>::Make();
        core = made.get();
        Adopt(core);
        frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    }

    Task<T> get_return_object() { return Task<T>(detail::CoreRef<T>(core)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    detail::TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void return_value(T value) {
        core->value.emplace(std::move(value));
        core->status = TaskStatus::Succeeded;
    }
    void unhandled_exception() noexcept { Fail(); }

    detail::TaskCoreBase* baseCore() const { return core_; }

private:
    detail::TaskCore<T>* core = nullptr;
};

template <>
class TaskPromise<void> : public detail::TaskPromiseBase, public detail::TaskAwaitTransforms<TaskPromise<void>> {
public:
    TaskPromise() {
        auto made = detail::CoreRef<void>::Make();
        core = made.get();
        Adopt(core);
        frame = std::coroutine_handle<TaskPromise>::from_promise(*this);
    }

    Task<void> get_return_object() { return Task<void>(detail::CoreRef<void>(core)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    detail::TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
    void return_void() noexcept { core->status = TaskStatus::Succeeded; }
    void unhandled_exception() noexcept { Fail(); }

    detail::TaskCoreBase* baseCore() const { return core_; }

private:
    detail::TaskCore<void>* core = nullptr;
};

template <class Self>
TaskPollAwaiter<RoutineEndWait> detail::TaskAwaitTransforms<Self>::await_transform(Routine&& routine) {
    TaskScheduler* scheduler = Sched();
    Coroutine started = RoutineScheduler::Current().global().StartCoroutine(std::move(routine));
    return {RoutineEndWait(std::move(started)), {}, scheduler};
}

// ---- routines awaiting tasks ----

template <class T>
class TaskWait {
public:
    explicit TaskWait(detail::CoreRef<T> core) : core_(std::move(core)) {}
    bool ReadyNow(const WaitClock&) const { return !core_ || core_->status != TaskStatus::Pending; }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) const { return core_->status != TaskStatus::Pending; }
    T Result() {
        if (!core_) throw std::logic_error("co_await on an empty Task");
        return detail::TakeResult(core_.get());
    }

private:
    detail::CoreRef<T> core_;
};

template <class T>
TaskWait<T> ToFrameWait(Task<T>&& task) {
    return TaskWait<T>(task.core());
}
template <class T>
TaskWait<T> ToFrameWait(Task<T>& task) {
    return TaskWait<T>(task.core());
}

}  // namespace eng
