/*
 * Hands a query's results to the caller's call-backs until the listener is deactivated or
 * cancelled, under a recursive mutex so that a call-back may deactivate its own listener.
 */
#include "platform/cloud/child_listener.h"

namespace eng::cloud {

ChildListener::ChildListener(Added added, Cancelled cancelled)
    : added_(std::move(added)), cancelled_(std::move(cancelled)) {}

void ChildListener::DeliverAdded(const DataSnapshot& child) {
    std::lock_guard lock(mutex_);
    if (!active_.load() || !added_) return;
    // While this count is above 0, ReleaseIfDone keeps the call-backs, so one that deactivates the
    // listener doesn't destroy itself mid-run.
    ++delivering_;
    try {
        added_(child);
    } catch (...) {
        --delivering_;
        ReleaseIfDone();
        throw;
    }
    --delivering_;
    ReleaseIfDone();
}

void ChildListener::DeliverCancelled(const Error& error) {
    std::lock_guard lock(mutex_);
    // Cleared before the call, so a second cancellation returns here.
    if (!active_.exchange(false)) return;
    if (cancelled_) {
        ++delivering_;
        try {
            cancelled_(error);
        } catch (...) {
            --delivering_;
            ReleaseIfDone();
            throw;
        }
        --delivering_;
    }
    ReleaseIfDone();
}

void ChildListener::Deactivate() {
    std::lock_guard lock(mutex_);
    active_.store(false);
    ReleaseIfDone();
}

// Drops the call-backs (and what they hold) once no call-back of ours is on the stack.
void ChildListener::ReleaseIfDone() {
    if (active_.load() || delivering_ > 0) return;
    added_ = nullptr;
    cancelled_ = nullptr;
}

}  // namespace eng::cloud
