#pragma once
// Null-safe invokers for call-backs: an empty action is skipped, a missing list is
// nothing to do. LerpNow runs a whole lerp at once, stepping by the frame time.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Brevik::Util {

class ActionUtil {
  public:
    template <class... Args, class... Given>
    static void SafeInvoke(const std::function<void(Args...)>& action, Given&&... args) {
        if (action) action(std::forward<Given>(args)...);
    }

    // Every non-empty action of the list, in list order, with the same arguments.
    template <class... Args, class... Given>
    static void InvokeAll(const std::vector<std::function<void(Args...)>>* actions,
                          const Given&... args) {
        if (actions == nullptr) return;
        for (const auto& action : *actions) {
            if (action) action(args...);
        }
    }
    template <class... Args, class... Given>
    static void InvokeAll(const std::vector<std::function<void(Args...)>>& actions,
                          const Given&... args) {
        InvokeAll(&actions, args...);
    }

    static constexpr int kMaxLerpSteps = 10000;
    // Calls the action with from + (to - from) x t for t = 0, then t growing by
    // frameTime x speed while t <= 1, all inside the call. A step that is not above 0 (or
    // NaN) would never end: one call with `to`. Past kMaxLerpSteps calls the last is `to`.
    static void LerpNow(float speed, float from, float to, const std::function<void(float)>& action,
                        float frameTime) {
        const float step = frameTime * speed;
        if (!(step > 0) || !std::isfinite(step)) {
            SafeInvoke(action, to);
            return;
        }
        float t = 0;
        for (int n = 1;; ++n) {
            if (n == kMaxLerpSteps) {
                SafeInvoke(action, to);
                return;
            }
            SafeInvoke(action, from + (to - from) * t);
            t += step;
            if (!(t <= 1)) return;
        }
    }
    // The same with the current frame's time.
    static void LerpNow(float speed, float from, float to,
                        const std::function<void(float)>& action);
};

}  // namespace Brevik::Util
