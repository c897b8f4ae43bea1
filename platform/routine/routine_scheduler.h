#pragma once
// RoutineScheduler: the per-run service that resumes routines. It keeps flat lists of
// the routines waiting for the routine phase and for the end of the frame; a wait that
// began in frame N is first looked at in frame N+1. Steady frames allocate nothing.
// When the Runtime goes, every routine still alive is stopped (frames destroyed, locals'
// destructors run), never resumed. Reach it as Runtime::Service<RoutineScheduler>().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/coroutine.h"
#include "platform/routine/wait_clock.h"
#include "platform/runtime/time.h"

namespace eng {

class Runtime;
class RoutineRunner;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of Runtime::Current(); throws std::logic_error without a Runtime.
    static RoutineScheduler& Current();

    // The host for code without a component: not in any scene, lives as long as the run.
    RoutineRunner& global() { return *global_; }

    const Time& time() const { return *time_; }
    bool shuttingDown() const { return shuttingDown_; }
    // Routines waiting for a later frame or the end of the frame (stale entries included).
    std::size_t waitingCount() const { return waiting_.size() + endOfFrame_.size(); }

    // ---- used by routine awaiters and runners ----
    using PollFn = bool (*)(void* awaiter, const WaitClock& clock) noexcept;
    void AwaitNextFrame(detail::RoutineState* s) { Push(waiting_, s, nullptr, nullptr); }
    void AwaitPoll(detail::RoutineState* s, PollFn poll, void* awaiter) { Push(waiting_, s, poll, awaiter); }
    void AwaitEndOfFrame(detail::RoutineState* s) { Push(endOfFrame_, s, nullptr, nullptr); }
    // Runs the routine's code up to its next suspension, then retires it if it ended.
    void Drive(detail::RoutineState* s);
    // Ends the routine: at once, or when it next suspends if its code is running.
    void Stop(detail::RoutineState* s);
    void Attach(RoutineRunner* runner);
    void Detach(RoutineRunner* runner);

private:
    struct Entry {
        detail::RoutineState* state;
        PollFn poll;
        void* awaiter;
        std::int64_t frame;
    };

    void Push(std::vector<Entry>& list, detail::RoutineState* s, PollFn poll, void* awaiter);
    void RunRoutinePhase();
    void RunEndOfFramePhase();
    void Retire(detail::RoutineState* s);
    bool HostAlive(detail::RoutineState* s);

    Runtime* runtime_;
    const Time* time_;
    std::vector<Entry> waiting_, processing_;
    std::vector<Entry> endOfFrame_, endProcessing_;
    std::vector<RoutineRunner*> runners_;
    std::unique_ptr<RoutineRunner> global_;
    int routineHook_ = -1;
    int endOfFrameHook_ = -1;
    bool inRoutinePhase_ = false;
    bool inEndOfFramePhase_ = false;
    bool shuttingDown_ = false;
};

inline void RoutineScheduler::Push(std::vector<Entry>& list, detail::RoutineState* s, PollFn poll, void* awaiter) {
    list.push_back(Entry{s, poll, awaiter, time_->frameCount()});
    detail::AddRef(s);
}

}  // namespace eng
