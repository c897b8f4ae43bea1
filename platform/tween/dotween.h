/*
 * Forwards tween creation, control and queries to whichever manager is current, keeping no state
 * of its own. The manager is looked up anew on each call, so changing the current one also changes
 * which tweens and settings these functions reach. Creation hands back a handle, while the control
 * calls select by target or id, or take all tweens, and pass on the manager's result unchanged.
 */
#pragma once
// DOTween: the engine-style entry points, on TweenManager::Current().
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweener.h"

namespace eng {
// Declared only, as targets are just passed on by reference or pointer here.
class Object;
}

namespace eng::tween {

struct DOTween {
    static TweenManager& Manager() { return TweenManager::Current(); }
    static TweenSettings& Settings() { return Manager().settings(); }
    // Global options of the current manager (tweens are never recycled).
    static void Init(bool useSafeMode = true, LogBehaviour logBehaviour = LogBehaviour::ErrorsOnly);

    // T cannot be deduced, since type_identity_t blocks it for endValue, so the caller names it:
    // To<float>(get, set, 1, 0.5f) turns the int 1 into 1.0f.
    template <class T, class Getter, class Setter>
    static Tweener To(Getter&& getter, Setter&& setter, std::type_identity_t<T> endValue,
                      float duration) {
        return Manager().To<T>(std::forward<Getter>(getter), std::forward<Setter>(setter),
                               endValue, duration);
    }
    static tween::Sequence Sequence() { return Manager().CreateSequence(); }

    static int Kill(const Object& target, bool complete = false) {
        return Manager().Kill(target, complete);
    }
    static int Kill(const Object* target, bool complete = false) {
        return Manager().Kill(target, complete);
    }
    static int KillById(int id, bool complete = false) { return Manager().KillById(id, complete); }
    static int KillById(std::string_view id, bool complete = false) {
        return Manager().KillById(id, complete);
    }
    static int KillAll(bool complete = false) { return Manager().KillAll(complete); }
    static int Complete(const Object& target, bool withCallbacks = false) {
        return Manager().Complete(target, withCallbacks);
    }
    static int Pause(const Object& target) { return Manager().Pause(target); }
    static int Play(const Object& target) { return Manager().Play(target); }
    static int PauseAll() { return Manager().PauseAll(); }
    static int PlayAll() { return Manager().PlayAll(); }
    static bool IsTweening(const Object& target, bool alsoCheckIfIsPlaying = false) {
        return Manager().IsTweening(target, alsoCheckIfIsPlaying);
    }
    static int TotalPlayingTweens() { return Manager().TotalPlayingTweens(); }
    static int TotalActiveTweens() { return Manager().TotalActiveTweens(); }
};

}  // namespace eng::tween
