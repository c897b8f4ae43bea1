/*
 * Steps per-frame tasks from a single Routines hook. Add puts a task in a shared live list and
 * returns its Subscription; RunFrame walks that list each frame. A task leaves through Stop,
 * whether it ends itself, is disposed or throws.
 */
#include "platform/rx/frame_scheduler.h"

#include <stdexcept>

#include "platform/runtime/runtime.h"
#include "platform/rx/observer.h"

namespace eng::rx {

void FrameScheduler::Task::Stop() {
    if (!alive) return;
    alive = false;
    // The list is held weakly, so a subscription that outlives the scheduler can still be
    // disposed.
    if (auto list = list_.lock()) list->NodeKilled(*this);
}

FrameScheduler::FrameScheduler(Runtime& runtime)
    : runtime_(runtime), tasks_(std::make_shared<detail::LiveList<Task>>()) {
    hookId_ = runtime_.AddFrameHook(FramePhase::Routines, [this] { RunFrame(); });
}

FrameScheduler::~FrameScheduler() {
    runtime_.RemoveFrameHook(hookId_);
    // Subscribers are dropped, not completed: the run is ending.
    tasks_->KillAll();
}

FrameScheduler& FrameScheduler::Current() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("frame streams need a Runtime on this thread");
    return runtime->Service<FrameScheduler>();
}

Subscription FrameScheduler::Add(std::shared_ptr<Task> task) {
    task->list_ = tasks_;
    task->addedInFrame_ = runtime_.time().frameCount();
    tasks_->Add(task);
    return Subscription(std::move(task));
}

void FrameScheduler::RunFrame() {
    const Time& time = runtime_.time();
    const std::int64_t frame = time.frameCount();
    // A local owner keeps the list alive for the whole walk.
    auto tasks = tasks_;
    tasks->ForEach([&](Task& task) {
        // A task added in frame 10, even by another task's Step, first steps in frame 11.
        if (task.addedInFrame_ >= frame) return;
        try {
            task.Step(time);
        } catch (...) {
            task.Stop();
            ReportUnhandledError(std::current_exception());
        }
    });
}

}  // namespace eng::rx
