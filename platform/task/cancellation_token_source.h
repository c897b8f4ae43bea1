#pragma once
// CancellationTokenSource: cancels the tokens it hands out. Cancel runs the registered
// call-backs once, in registration order; one that throws is logged and the others
// still run. Waits given a token end with OperationCanceledException at the next tasks
// phase after Cancel. Frame-loop only.
#include <memory>

#include "platform/task/cancellation_token.h"

namespace eng {

class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->canceled; }
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace eng
