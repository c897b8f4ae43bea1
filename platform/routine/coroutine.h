#pragma once
// Coroutine: the handle StartCoroutine gives back, for StopCoroutine and for asking how
// the routine ended. It stays safe to hold after the routine ended, its host died or its
// Runtime went: it then only reports the outcome. Frame-loop only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routine/wait_clock.h"

namespace eng {

class RoutineRunner;
class RoutineScheduler;

enum class RoutineStatus : std::uint8_t {
    Running,    // started, not ended yet
    Completed,  // ran to its end
    Stopped,    // stopped (StopCoroutine, host destroyed or deactivated, Runtime gone)
    Faulted,    // ended by an exception (logged)
};

namespace detail {

// One started routine: its frames and where it waits. Kept alive by references from its
// runner (while running), from the scheduler's wait lists and from Coroutine handles.
struct RoutineState {
    std::uint32_t refs = 0;
    RoutineStatus status = RoutineStatus::Running;
    bool running = false;        // its code is executing right now (or a wait is polled)
    bool stopRequested = false;  // stop as soon as it suspends
    bool bodyDone = false;       // the outermost routine reached its end
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost nested routine, the one to resume
    RoutineRunner* runner = nullptr;
    std::size_t runnerSlot = 0;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr error;
};

inline void AddRef(RoutineState* s) noexcept { ++s->refs; }
inline void Release(RoutineState* s) noexcept {
    if (--s->refs == 0) delete s;
}

// Owning reference to a RoutineState.
class RoutineStateRef {
public:
    RoutineStateRef() = default;
    explicit RoutineStateRef(RoutineState* s) noexcept : s_(s) {
        if (s_) AddRef(s_);
    }
    RoutineStateRef(const RoutineStateRef& o) noexcept : RoutineStateRef(o.s_) {}
    RoutineStateRef(RoutineStateRef&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    RoutineStateRef& operator=(RoutineStateRef o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~RoutineStateRef() {
        if (s_) Release(s_);
    }
    RoutineState* get() const noexcept { return s_; }
    RoutineState* operator->() const noexcept { return s_; }
    explicit operator bool() const noexcept { return s_ != nullptr; }

private:
    RoutineState* s_ = nullptr;
};

}  // namespace detail

class Coroutine {
public:
    Coroutine() = default;

    // False for the empty handle (a routine that could not start).
    explicit operator bool() const { return static_cast<bool>(state_); }
    bool isRunning() const { return state_ && state_->status == RoutineStatus::Running; }
    // Stopped for the empty handle.
    RoutineStatus status() const { return state_ ? state_->status : RoutineStatus::Stopped; }
    // The exception that ended a Faulted routine.
    std::exception_ptr error() const { return state_ ? state_->error : nullptr; }

    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.state_.get() == b.state_.get(); }

private:
    friend class RoutineRunner;
    explicit Coroutine(detail::RoutineState* s) : state_(s) {}
    detail::RoutineStateRef state_;
};

// Awaiting a Coroutine waits until that routine ended, however it ended.
class CoroutineWait {
public:
    explicit CoroutineWait(Coroutine routine) : routine_(std::move(routine)) {}

    bool ReadyNow(const WaitClock&) const { return !routine_.isRunning(); }
    void Begin(const WaitClock&) {}
    bool Done(const WaitClock&) const { return !routine_.isRunning(); }
    const Coroutine& routine() const { return routine_; }

private:
    Coroutine routine_;
};

inline CoroutineWait ToFrameWait(Coroutine routine) { return CoroutineWait(std::move(routine)); }

}  // namespace eng
