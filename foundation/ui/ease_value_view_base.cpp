/*
 * Shows a float that eases to its target: tween steps and immediate sets both pass through
 * ShowValue, which stores the value and then calls the OnDisplayValue hook.
 */
#include "foundation/ui/ease_value_view_base.h"

#include "platform/tween/dotween.h"

namespace Brevik::Utility {

EaseValueViewBase::~EaseValueViewBase() {
    // The tween's lambdas capture this, so it must not outlive the object.
    tween_.Kill(false);
}

void EaseValueViewBase::OnDestroy() {
    tween_.Kill(false);
}

void EaseValueViewBase::ShowValue(float value) {
    displayValue_.SetValue(value);
    OnDisplayValue(value);
}

void EaseValueViewBase::SetValue(float value) {
    targetValue_ = value;
    tween_.Kill(false);
    tween_ = eng::tween::DOTween::To<float>([this] { return displayValue_.Value(); },
                                            [this](float v) { ShowValue(v); }, value, easeDuration_)
                 .SetEase(ease_)
                 .SetTarget(*this)
                 .OnComplete([this] {
                     // Counted before the event goes out, so a subscriber already reads the new
                     // count.
                     ++completions_;
                     completed_.OnNext(eng::rx::Unit{});
                 });
}

void EaseValueViewBase::SetImmediateValue(float value) {
    tween_.Kill(false);
    ShowValue(value);
}

}  // namespace Brevik::Utility
