/*
 * Expires requests whose deadline has passed: Poll takes the due entries out under the lock, then
 * runs their call-backs.
 */
#include "platform/cloud/time_limit.h"

#include <cstdio>

namespace eng::cloud {

TimeLimits::TimeLimits(std::function<double()> monotonicSeconds)
    : now_(std::move(monotonicSeconds)) {}

Error TimeLimits::TimeoutError(double seconds, const std::string& what) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return Error(ErrorCode::Timeout, what + " got no answer within " + buf + " s");
}

std::size_t TimeLimits::Poll() {
    const double now = now_();
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](Entry& e) {
            if (e.settled->load()) return true;
            if (e.deadline > now) return false;
            due.push_back(std::move(e));
            return true;
        });
    }
    std::size_t fired = 0;
    // Runs without the lock, so a call-back may start a new limit without deadlocking. An answer
    // can still arrive in between, hence the second look at `settled`.
    for (auto& e : due) {
        if (e.settled->load()) continue;
        e.fire();
        ++fired;
    }
    return fired;
}

std::size_t TimeLimits::pendingCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    // Answered entries stay listed until the next Poll, so they are skipped here.
    for (const auto& e : entries_) n += e.settled->load() ? 0 : 1;
    return n;
}

}  // namespace eng::cloud
