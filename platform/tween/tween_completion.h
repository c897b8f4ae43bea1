#pragma once
// The awaitable end of a tween: done when the tween completes or dies.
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
    void Finish() {
        core_.reset();
        Complete();
    }

  private:
    std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace eng::tween
