#pragma once
// DOVirtual: tweens of values that live nowhere but in a call-back, and delayed calls.
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tweener.h"

namespace eng::tween {

struct DOVirtual {
    // `onValue` gets every value from `from` to `to` (do not replace it with OnUpdate).
    static Tweener Float(float from, float to, float duration, std::function<void(float)> onValue);
    static Tweener Int(int from, int to, float duration, std::function<void(int)> onValue);
    static Tweener Vector3(eng::Vector3 from, eng::Vector3 to, float duration,
                           std::function<void(eng::Vector3)> onValue);
    static Tweener Color(eng::Color from, eng::Color to, float duration,
                         std::function<void(eng::Color)> onValue);
    // Calls `callback` after `delay` seconds (real time unless ignoreTimeScale is false).
    // The call is the sequence's step completion, so loops call it once per loop.
    static tween::Sequence DelayedCall(float delay, std::function<void()> callback,
                                       bool ignoreTimeScale = true);
    // The value `lifetimePercentage` (0..1) of the way from `from` to `to` under `ease`.
    static float EasedValue(float from, float to, float lifetimePercentage, Ease ease);
    static float EasedValue(float from, float to, float lifetimePercentage, Ease ease,
                            float overshoot);
};

}  // namespace eng::tween
