#pragma once
// Tweener: handle to a value tween (see tween_handle.h for the common part).
#include "platform/tween/tween_handle.h"
#include "platform/tween/value_tween_core.h"

namespace eng::tween {

class Tweener : public detail::TweenHandle<Tweener> {
  public:
    using TweenHandle::TweenHandle;

    operator Tween() const { return Tween(lockCore()); }  // NOLINT: any tween

    // The given end value becomes the start: the target jumps there now and tweens back
    // to its current value (current + value when relative). Before the tween starts only.
    Tweener& From(bool isRelative = false) {
        if (auto* c = Tweener::Unstarted()) static_cast<detail::TweenerCore*>(c)->From(isRelative);
        return *this;
    }
    // The end value is an offset from the start value read at startup.
    Tweener& SetRelative(bool relative = true) {
        if (auto* c = Tweener::Unstarted()) {
            auto* t = static_cast<detail::TweenerCore*>(c);
            if (!t->isFrom) t->relative = relative;
        }
        return *this;
    }
    // Rounds every value to whole numbers (floats and vectors).
    Tweener& SetSnapping(bool snapping = true) {
        if (auto* c = Live()) static_cast<detail::TweenerCore*>(c)->snapping = snapping;
        return *this;
    }
};

}  // namespace eng::tween
