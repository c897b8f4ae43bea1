/*
 * Turns plain values and delays into tweens of the current manager. For the value tweens the
 * getter simply returns the captured start value, so the running value goes nowhere but to the
 * caller's call-back. The delayed call is an otherwise empty sequence as long as the delay, and
 * the eased lookups compute their result directly without creating a tween.
 */
#include "platform/tween/do_virtual.h"

#include "platform/tween/tween_manager.h"

namespace eng::tween {

Tweener DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return TweenManager::Current().To<float>([from] { return from; }, std::move(onValue), to,
                                             duration);
}

Tweener DOVirtual::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    return TweenManager::Current().To<int>([from] { return from; }, std::move(onValue), to,
                                           duration);
}

Tweener DOVirtual::Vector3(eng::Vector3 from, eng::Vector3 to, float duration,
                           std::function<void(eng::Vector3)> onValue) {
    return TweenManager::Current().To<eng::Vector3>([from] { return from; }, std::move(onValue), to,
                                                    duration);
}

Tweener DOVirtual::Color(eng::Color from, eng::Color to, float duration,
                         std::function<void(eng::Color)> onValue) {
    return TweenManager::Current().To<eng::Color>([from] { return from; }, std::move(onValue), to,
                                                  duration);
}

tween::Sequence DOVirtual::DelayedCall(float delay, std::function<void()> callback,
                                       bool ignoreTimeScale) {
    // The interval alone gives the sequence its length: a delay of 2 completes the step at 2
    // seconds, and a negative delay counts as 0.
    return TweenManager::Current()
        .CreateSequence()
        .AppendInterval(delay)
        .OnStepComplete(std::move(callback))
        .SetUpdate(UpdateType::Normal, ignoreTimeScale);
}

float DOVirtual::EasedValue(float from, float to, float lifetimePercentage, Ease ease) {
    // Unclamped because Back and Elastic ratios leave 0..1: from 10 to 20, a ratio of 1.1 must
    // give 21.
    return Mathf::LerpUnclamped(from, to, Evaluate(ease, lifetimePercentage));
}

float DOVirtual::EasedValue(float from, float to, float lifetimePercentage, Ease ease,
                            float overshoot) {
    EaseParams p;
    p.overshoot = overshoot;
    return Mathf::LerpUnclamped(from, to, Evaluate(ease, lifetimePercentage, p));
}

}  // namespace eng::tween
