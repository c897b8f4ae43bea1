/*
 * Passes work from posting threads to the frame loop through one mutex-guarded vector, swapped out
 * whole so that callables run outside the lock.
 */
#include "platform/runtime/post_queue.h"

namespace eng {

bool PostQueue::Post(std::function<void()> work) {
    if (!work) return false;
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    work_.push_back(std::move(work));
    return true;
}

void PostQueue::TakeAll(std::vector<std::function<void()>>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(work_);
}

void PostQueue::Close() {
    // Declared outside the locked block: dropped callables are destroyed after the unlock, so
    // their destructors may post without deadlocking.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(work_);
    }
}

bool PostQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace eng
