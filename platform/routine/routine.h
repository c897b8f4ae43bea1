#pragma once
// Routine: the return type of a frame-stepped coroutine. A Routine does nothing until it
// is started on a host (StartCoroutine) or awaited by another routine; inside, it
// co_awaits waits (waits.h), AsyncOperations, Coroutine handles, custom waits and nested
// routines. A nested routine runs at once, on the same host, and its exception reaches
// the awaiting routine. Take parameters by value: the routine outlives the caller's frame.
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/routine/coroutine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/routine/waits.h"

namespace eng {

struct RoutinePromise;

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is destroyed with its parameters, never run.
    ~Routine() { Reset(); }

    // False once started, awaited or moved from.
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend struct RoutinePromise;
    friend class RoutineRunner;
    friend class RoutineNestedAwaiter;
    explicit Routine(std::coroutine_handle<RoutinePromise> h) : handle_(h) {}
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    std::coroutine_handle<RoutinePromise> handle_;
};

// ---- awaiters (made by RoutinePromise::await_transform) ----

class RoutineNextFrameAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

class RoutineEndOfFrameAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

class RoutineNestedAwaiter {
public:
    explicit RoutineNestedAwaiter(Routine child) : child_(std::move(child)) {}
    bool await_ready() const noexcept { return !child_.handle_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
    void await_resume();

private:
    Routine child_;
};

template <FrameWait W>
class RoutinePollAwaiter {
public:
    RoutinePollAwaiter(W wait, RoutineScheduler* scheduler) : wait_(std::move(wait)), scheduler_(scheduler) {}

    bool await_ready() { return wait_.ReadyNow(WaitClock(scheduler_->time())); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    decltype(auto) await_resume() {
        if (error_) std::rethrow_exception(error_);
        return detail::WaitResult(wait_);
    }

private:
    // A throwing wait resumes the routine, which then gets the exception.
    static bool Poll(void* self, const WaitClock& clock) noexcept {
        auto* a = static_cast<RoutinePollAwaiter*>(self);
        try {
            return a->wait_.Done(clock);
        } catch (...) {
            a->error_ = std::current_exception();
            return true;
        }
    }

    W wait_;
    RoutineScheduler* scheduler_;
    std::exception_ptr error_;
};

struct RoutinePromise {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<RoutinePromise> parent;  // set while nested
    std::exception_ptr error;                      // a nested routine's failure

    Routine get_return_object() noexcept {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
            RoutinePromise& p = h.promise();
            detail::RoutineState* s = p.state;
            if (p.parent) {
                s->leaf = p.parent;
                if (s->stopRequested) return std::noop_coroutine();
                return p.parent;
            }
            s->bodyDone = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    RoutineNextFrameAwaiter await_transform(NextFrameWait) noexcept { return {}; }
    RoutineEndOfFrameAwaiter await_transform(EndOfFrameWait) noexcept { return {}; }
    RoutineNestedAwaiter await_transform(Routine&& child) noexcept { return RoutineNestedAwaiter(std::move(child)); }
    template <class X>
        requires FrameWaitSource<X>
    auto await_transform(X&& x) {
        using W = std::remove_cvref_t<decltype(ToFrameWait(std::forward<X>(x)))>;
        return RoutinePollAwaiter<W>(ToFrameWait(std::forward<X>(x)), state->scheduler);
    }
};

inline void RoutineNextFrameAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    detail::RoutineState* s = h.promise().state;
    if (!s->stopRequested) s->scheduler->AwaitNextFrame(s);
}

inline void RoutineEndOfFrameAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    detail::RoutineState* s = h.promise().state;
    if (!s->stopRequested) s->scheduler->AwaitEndOfFrame(s);
}

inline std::coroutine_handle<> RoutineNestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
    detail::RoutineState* s = parent.promise().state;
    if (s->stopRequested) return std::noop_coroutine();
    RoutinePromise& child = child_.handle_.promise();
    child.state = s;
    child.parent = parent;
    s->leaf = child_.handle_;
    return child_.handle_;
}

inline void RoutineNestedAwaiter::await_resume() {
    if (child_.handle_ && child_.handle_.promise().error) std::rethrow_exception(child_.handle_.promise().error);
}

template <FrameWait W>
void RoutinePollAwaiter<W>::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    detail::RoutineState* s = h.promise().state;
    if (s->stopRequested) return;
    wait_.Begin(WaitClock(scheduler_->time()));
    s->scheduler->AwaitPoll(s, &RoutinePollAwaiter::Poll, this);
}

}  // namespace eng
