#pragma once
// The awaitable end of a tween: done when the tween completes or dies; completed() tells
// which (false for a kill, a target that died, or a handle already dead).
#include <memory>

#include "platform/runtime/async_operation.h"

namespace eng::tween {

namespace detail {
class TweenCore;
}

class TweenCompletion final : public AsyncOperation {
  public:
    explicit TweenCompletion(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    // The tween's elapsed share (loops included) while it runs.
    float progress() const override;
    void Finish(bool completed) {
        core_.reset();
        completed_ = completed;
        Complete();
    }
    // True when the tween reached its end, false when it was killed first.
    bool completed() const { return completed_; }

  private:
    std::weak_ptr<detail::TweenCore> core_;
    bool completed_ = false;
};

}  // namespace eng::tween
