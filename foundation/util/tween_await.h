#pragma once
// TweenAwait: the wait for a tween's end, for routines (co_await the operation). Each call
// adds its own completion handler; the tween's own call-backs stay. The wait also ends when
// the tween is killed first (Completed then says false), so an awaiting routine never hangs
// on a tween that is gone; a dead handle's wait is over at once.
#include <memory>

#include "platform/runtime/async_operation.h"
#include "platform/tween/tween_completion.h"
#include "platform/tween/tween_handle.h"

namespace Brevik::Util {

class TweenAwait {
  public:
    template <class Handle>
    static std::shared_ptr<eng::AsyncOperation> GetAwaiter(const Handle& tween) {
        return tween.AwaitCompletion();
    }
    // Whether a finished wait saw the tween reach its end (false: killed, or still waiting).
    static bool Completed(const std::shared_ptr<eng::AsyncOperation>& wait) {
        auto* c = dynamic_cast<const eng::tween::TweenCompletion*>(wait.get());
        return c && c->isDone() && c->completed();
    }
};

}  // namespace Brevik::Util
