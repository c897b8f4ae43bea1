#include "platform/routine/routine_scheduler.h"

#include <stdexcept>
#include <utility>

#include "platform/routine/routine_runner.h"
#include "platform/runtime/runtime.h"

namespace eng {

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(&runtime), time_(&runtime.time()) {
    global_ = std::make_unique<RoutineRunner>(nullptr, "Routines.Global");
    Attach(global_.get());
    routineHook_ = runtime.AddFrameHook(FramePhase::Routines, [this] { RunRoutinePhase(); });
    endOfFrameHook_ = runtime.AddFrameHook(FramePhase::EndOfFrame, [this] { RunEndOfFramePhase(); });
}

RoutineScheduler::~RoutineScheduler() {
    shuttingDown_ = true;
    runtime_->RemoveFrameHook(routineHook_);
    runtime_->RemoveFrameHook(endOfFrameHook_);
    // Stop every routine of every host: frames go (locals' destructors run), nothing
    // resumes. Destructors may start routines; those are refused while shutting down.
    while (!runners_.empty()) {
        RoutineRunner* runner = runners_.back();
        runners_.pop_back();
        runner->Orphan();
    }
    for (auto* list : {&waiting_, &processing_, &endOfFrame_, &endProcessing_}) {
        for (auto& e : *list) detail::Release(e.state);
        list->clear();
    }
    global_.reset();
}

RoutineScheduler& RoutineScheduler::Current() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("routines need a Runtime on this thread");
    return runtime->Service<RoutineScheduler>();
}

void RoutineScheduler::Attach(RoutineRunner* runner) {
    runner->scheduler_ = this;
    runner->schedulerSlot_ = runners_.size();
    runners_.push_back(runner);
}

void RoutineScheduler::Detach(RoutineRunner* runner) {
    const std::size_t slot = runner->schedulerSlot_;
    if (slot >= runners_.size() || runners_[slot] != runner) return;
    RoutineRunner* last = runners_.back();
    runners_[slot] = last;
    last->schedulerSlot_ = slot;
    runners_.pop_back();
    runner->scheduler_ = nullptr;
}

// Callers of Drive, Stop and Retire hold a reference to the state (a handle, a wait
// entry or a runner's copy), so it outlives whatever the routine's code does.
void RoutineScheduler::Drive(detail::RoutineState* s) {
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->bodyDone || s->stopRequested) Retire(s);
}

void RoutineScheduler::Stop(detail::RoutineState* s) {
    if (s->status != RoutineStatus::Running) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    s->stopRequested = true;
    Retire(s);
}

void RoutineScheduler::Retire(detail::RoutineState* s) {
    if (s->status != RoutineStatus::Running) return;
    if (s->stopRequested)
        s->status = RoutineStatus::Stopped;
    else if (s->error)
        s->status = RoutineStatus::Faulted;
    else
        s->status = RoutineStatus::Completed;
    if (s->runner) s->runner->Remove(s);
    s->leaf = {};
    // Destroying the outermost frame destroys the nested ones it awaits.
    if (auto root = std::exchange(s->root, {})) root.destroy();
}

bool RoutineScheduler::HostAlive(detail::RoutineState* s) {
    if (!s->runner || s->runner->hostActive()) return true;
    Stop(s);
    return false;
}

void RoutineScheduler::RunRoutinePhase() {
    if (inRoutinePhase_) return;
    inRoutinePhase_ = true;
    const WaitClock clock(*time_);
    const std::int64_t frame = time_->frameCount();
    processing_.swap(waiting_);
    // Resumed routines that wait again go to waiting_, for a later frame.
    for (std::size_t i = 0; i < processing_.size(); ++i) {
        const Entry e = processing_[i];
        detail::RoutineState* s = e.state;
        if (s->status != RoutineStatus::Running || !HostAlive(s)) {
            detail::Release(s);
            continue;
        }
        if (e.frame >= frame) {
            waiting_.push_back(e);
            continue;
        }
        if (e.poll) {
            // The wait may stop its own routine; the frame must outlive the call.
            s->running = true;
            const bool done = e.poll(e.awaiter, clock);
            s->running = false;
            if (s->stopRequested) {
                Retire(s);
                detail::Release(s);
                continue;
            }
            if (!done) {
                waiting_.push_back(e);
                continue;
            }
        }
        Drive(s);
        detail::Release(s);
    }
    processing_.clear();
    inRoutinePhase_ = false;
}

void RoutineScheduler::RunEndOfFramePhase() {
    if (inEndOfFramePhase_) return;
    inEndOfFramePhase_ = true;
    endProcessing_.swap(endOfFrame_);
    for (std::size_t i = 0; i < endProcessing_.size(); ++i) {
        detail::RoutineState* s = endProcessing_[i].state;
        if (s->status == RoutineStatus::Running && HostAlive(s)) Drive(s);
        detail::Release(s);
    }
    endProcessing_.clear();
    inEndOfFramePhase_ = false;
}

}  // namespace eng
