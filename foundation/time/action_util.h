#pragma once
// Null-safe invokers for call-backs: an empty action is skipped, a missing list is
// nothing to do.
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
};

}  // namespace Brevik::Util
