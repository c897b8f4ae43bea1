/*
 * Runs suspended task bodies from one frame hook and destroys the leftovers at shutdown. A wait
 * enters waiting_ through AddWait, and RunTaskPhase polls it there, then either puts it back or
 * resumes its coroutine. Each queue has a second vector that is swapped in for the pass, so a
 * resumed body can add entries without disturbing the loop.
 */
#include "platform/task/task_scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/runtime/runtime.h"

namespace eng {

TaskScheduler::TaskScheduler(Runtime& runtime) : runtime_(&runtime), time_(&runtime.time()) {
    hook_ = runtime.AddFrameHook(FramePhase::Tasks, [this] { RunTaskPhase(); });
}

TaskScheduler::~TaskScheduler() {
    shuttingDown_ = true;
    runtime_->RemoveFrameHook(hook_);
    auto forget = [this] {
        // With registered cleared, an awaiter destroyed along with its frame no longer calls
        // RemoveWait.
        for (auto* list : {&waiting_, &processing_})
            for (auto* n : *list)
                if (n) n->registered = false;
        waiting_.clear();
        processing_.clear();
        deferred_.clear();
        deferredProcessing_.clear();
    };
    forget();
    // Destroying a body unlinks it; its destructors may start more tasks, which join the
    // list and go the same way.
    while (head_) head_->frame.destroy();
    forget();
}

TaskScheduler& TaskScheduler::Current() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("tasks that wait for frames need a Runtime on this thread");
    return runtime->Service<TaskScheduler>();
}

void TaskScheduler::AddWait(detail::TaskWaitNode* node) {
    node->frame = time_->frameCount();
    if (shuttingDown_) return;  // the body is about to be destroyed
    waiting_.push_back(node);
    node->registered = true;
}

void TaskScheduler::RemoveWait(detail::TaskWaitNode* node) noexcept {
    if (!node->registered) return;
    node->registered = false;
    auto it = std::find(waiting_.begin(), waiting_.end(), node);
    if (it != waiting_.end()) waiting_.erase(it);
    // The slot is nulled, not erased, because RunTaskPhase may be walking processing_ by index.
    std::replace(processing_.begin(), processing_.end(), node, static_cast<detail::TaskWaitNode*>(nullptr));
}

void TaskScheduler::AddBody(detail::TaskBodyLink* link) noexcept {
    link->prev = nullptr;
    link->next = head_;
    if (head_) head_->prev = link;
    head_ = link;
    ++bodies_;
}

void TaskScheduler::RemoveBody(detail::TaskBodyLink* link) noexcept {
    if (link->prev)
        link->prev->next = link->next;
    else if (head_ == link)
        head_ = link->next;
    if (link->next) link->next->prev = link->prev;
    link->prev = link->next = nullptr;
    --bodies_;
}

void TaskScheduler::Defer(std::coroutine_handle<> h) {
    if (!shuttingDown_) deferred_.push_back(h);
}

void TaskScheduler::RunTaskPhase() {
    // A body resumed below could reach this phase again; a nested pass would swap the vectors
    // being walked.
    if (inPhase_) return;
    inPhase_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inPhase_};

    deferredProcessing_.swap(deferred_);
    for (std::size_t i = 0; i < deferredProcessing_.size(); ++i) deferredProcessing_[i].resume();
    deferredProcessing_.clear();

    const WaitClock clock(*time_);
    const std::int64_t frame = time_->frameCount();
    processing_.swap(waiting_);
    // Resumed tasks that wait again go to waiting_, for a later frame.
    for (std::size_t i = 0; i < processing_.size(); ++i) {
        detail::TaskWaitNode* n = processing_[i];
        if (!n || !n->registered) continue;
        // A wait begun by a deferred continuation above carries this frame's number: stamped 7 in
        // frame 7 it is put back, and in frame 8 it is polled.
        if (n->frame >= frame || !n->poll(n->owner, clock)) {
            waiting_.push_back(n);
            continue;
        }
        // Cleared before resuming, since the resumed body destroys the awaiter holding this node;
        // n must not be touched afterwards.
        n->registered = false;
        n->handle.resume();
    }
    processing_.clear();
}

}  // namespace eng
