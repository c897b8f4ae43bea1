#pragma once
// EaseValueViewBase: a value shown on screen that eases to each new target. Setting Value
// kills the running change (without completing it) and tweens from the shown value over
// easeDuration seconds of game (scaled) time with the ease; OnComplete fires once per
// change that ends. SetImmediateValue shows a value at once (no completion). The tween
// dies with the object. displayValue gives the current value on subscribe.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/tween/ease.h"
#include "platform/tween/tweener.h"

namespace Brevik::Utility {

class EaseValueViewBase : public eng::Behaviour {
  public:
    EaseValueViewBase() = default;
    // Settings only; a copy shows 0 and runs no change.
    EaseValueViewBase(const EaseValueViewBase& other)
        : eng::Behaviour(other), ease_(other.ease_), easeDuration_(other.easeDuration_) {}
    ~EaseValueViewBase() override;

    void SetEase(eng::tween::Ease ease, float duration) {
        ease_ = ease;
        easeDuration_ = duration;
    }

    float Value() const { return displayValue_.Value(); }
    void SetValue(float value);
    void SetImmediateValue(float value);
    float targetValue() const { return targetValue_; }
    bool isChanging() const { return tween_.IsActive(); }

    eng::rx::Observable<eng::rx::Unit> OnComplete() const { return completed_; }
    const eng::rx::IReadOnlyReactiveProperty<float>& displayValue() const { return displayValue_; }
    // Changes that have ended so far (a waiter compares it with what it saw).
    std::uint64_t completions() const { return completions_; }

    void OnDestroy() override;

  protected:
    void ShowValue(float value);
    // The shown value changed (also at once on SetImmediateValue).
    virtual void OnDisplayValue(float) {}

  private:
    eng::tween::Ease ease_ = eng::tween::Ease::Linear;
    float easeDuration_ = 0.3f;
    float targetValue_ = 0;
    eng::tween::Tweener tween_;
    eng::rx::ReactiveProperty<float> displayValue_{0.0f};
    eng::rx::Subject<eng::rx::Unit> completed_;
    std::uint64_t completions_ = 0;
};

}  // namespace Brevik::Utility
