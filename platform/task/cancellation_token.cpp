#include "platform/task/cancellation_token.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/task/cancellation_token_source.h"
#include "platform/task/operation_canceled_exception.h"

namespace eng {

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() {
    if (auto state = state_.lock()) {
        auto& list = state->callbacks;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& e) { return e.first == id_; }),
                   list.end());
    }
    state_.reset();
    id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return {};
    if (state_->canceled) {
        callback();
        return {};
    }
    const int id = ++state_->nextId;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationTokenRegistration(state_, id);
}

void CancellationTokenSource::Cancel() {
    if (state_->canceled) return;
    state_->canceled = true;
    auto keep = state_;  // a call-back may destroy this source
    auto callbacks = std::move(keep->callbacks);
    keep->callbacks.clear();
    for (auto& [id, fn] : callbacks) {
        try {
            fn();
        } catch (const std::exception& e) {
            log::Get("Task")->error("a cancellation call-back failed: {}", e.what());
        } catch (...) {
            log::Get("Task")->error("a cancellation call-back failed: unknown exception");
        }
    }
}

}  // namespace eng
