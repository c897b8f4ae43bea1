/*
 * Moves a factor between 0 and 1 each Update and places the object by linear interpolation. Play
 * sets only direction and state, so a tween resumes from the current factor.
 */
#include "platform/widgets/tween_position.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"

namespace eng::widgets {

void TweenPosition::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    playing_ = true;
    if (duration <= 0) Update();
}

void TweenPosition::ResetToBeginning() {
    playing_ = false;
    Sample(direction_ > 0 ? 0.f : 1.f);
}

void TweenPosition::Sample(float factor) {
    factor_ = std::clamp(factor, 0.f, 1.f);
    if (Transform* t = transform()) t->SetLocalPosition(from + (to - from) * factor_);
}

// With duration 0.5 and a frame of 0.1, the factor moves by 0.2.
void TweenPosition::Update() {
    if (!playing_) return;
    float step = 1;
    if (duration > 0) {
        Runtime* rt = Runtime::Current();
        const float dt =
            rt ? (ignoreTimeScale ? rt->time().unscaledDeltaTime() : rt->time().deltaTime()) : 0;
        step = dt / duration;
    }
    Sample(factor_ + step * static_cast<float>(direction_));
    const bool done = direction_ > 0 ? factor_ >= 1 : factor_ <= 0;
    if (!done) return;
    // Cleared before the delegates run, so one of them may call Play again.
    playing_ = false;
    onFinished_.Execute();
}

}  // namespace eng::widgets
