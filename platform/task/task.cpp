#include "platform/task/task.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::detail {


void ReportUnobserved(TaskCoreBase* core) noexcept {
    try {
        if (core->status == TaskStatus::Faulted)
            log::Get("Task")->error("a task nobody awaited failed: {}", log::Describe(core->error, "canceled"));
        else
            log::Get("Task")->debug("a task nobody awaited was canceled: {}", log::Describe(core->error, "canceled"));
    } catch (...) {
        // Logging must not take the frame down.
    }
}

std::coroutine_handle<> TakeContinuation(TaskCoreBase* c) noexcept {
    std::coroutine_handle<> h = std::exchange(c->continuation, {});
    TaskScheduler* scheduler = std::exchange(c->continuationScheduler, nullptr);
    if (h && scheduler && scheduler->shuttingDown()) return {};
    return h;
}

void DeferContinuation(TaskCoreBase* c) noexcept {
    TaskScheduler* scheduler = c->continuationScheduler;
    std::coroutine_handle<> h = TakeContinuation(c);
    if (!h) return;
    try {
        if (scheduler) {
            scheduler->Defer(h);
            return;
        }
    } catch (...) {
    }
    // A waiter from a run without a scheduler: nothing can resume it later.
    h.resume();
}

TaskPromiseBase::TaskPromiseBase() {
    if (Runtime* runtime = Runtime::Current()) {
        try {
            scheduler_ = &runtime->Service<TaskScheduler>();
        } catch (const std::logic_error&) {
            scheduler_ = nullptr;  // the Runtime is shutting down
        }
        if (scheduler_ && scheduler_->shuttingDown()) scheduler_ = nullptr;
    }
    if (scheduler_) scheduler_->AddBody(this);
}

TaskPromiseBase::~TaskPromiseBase() {
    if (scheduler_) scheduler_->RemoveBody(this);
    if (core_->status == TaskStatus::Pending) {
        core_->status = TaskStatus::Canceled;
        core_->error = std::make_exception_ptr(
            OperationCanceledException("the task was destroyed before it ended (its Runtime went away)"));
        core_->observed = true;  // nothing to report: the run is over
        core_->continuation = {};
        core_->continuationScheduler = nullptr;
    }
    Release(core_);
}

void TaskPromiseBase::Fail() noexcept {
    core_->error = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledException&) {
        core_->status = TaskStatus::Canceled;
    } catch (...) {
        core_->status = TaskStatus::Faulted;
    }
}

}  // namespace eng::detail
