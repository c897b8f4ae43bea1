/*
 * Keeps time as a stored total plus, while running, the span since the last start. A handle starts
 * the stopwatch when made and stops it when disposed, sharing ownership of it.
 */
#include "foundation/util/stopwatch_scope.h"

#include <utility>

namespace Brevik::Util {

void StopwatchScope::Start(std::string name) {
    name_ = std::move(name);
    elapsed_ = std::chrono::nanoseconds(0);
    started_ = Clock::now();
    running_ = true;
}

void StopwatchScope::Stop() {
    // A second Stop must not add the time since started_ again.
    if (!running_) return;
    elapsed_ += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started_);
    running_ = false;
}

std::chrono::nanoseconds StopwatchScope::elapsed() const {
    if (!running_) return elapsed_;
    // Reads the running time without changing any state, so it can be called repeatedly.
    return elapsed_ + std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started_);
}

StopwatchScopeHandle StopwatchScope::Measure(std::string name) {
    return StopwatchScopeHandle(std::make_shared<StopwatchScope>(), std::move(name));
}

StopwatchScopeHandle::StopwatchScopeHandle(std::shared_ptr<StopwatchScope> scope, std::string name)
    : scope_(std::move(scope)) {
    if (scope_) scope_->Start(std::move(name));
}

StopwatchScopeHandle& StopwatchScopeHandle::operator=(StopwatchScopeHandle&& other) noexcept {
    if (this != &other) {
        // The stopwatch held so far is stopped before it is replaced, as another owner may still
        // read it.
        Dispose();
        scope_ = std::move(other.scope_);
    }
    return *this;
}

void StopwatchScopeHandle::Dispose() {
    if (!scope_) return;
    scope_->Stop();
    scope_.reset();
}

}  // namespace Brevik::Util
