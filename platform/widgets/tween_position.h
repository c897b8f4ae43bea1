#pragma once
// TweenPosition: the older widget kit's position tweener. It moves its object's local
// position from `from` to `to` over `duration` seconds (real time unless
// ignoreTimeScale is off), forward or in reverse, and runs onFinished when it reaches
// the end it was heading for. ResetToBeginning puts it at the start of the current
// direction without playing. A duration of 0 or less lands at once. Frame-loop only.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/widgets/delegate_list.h"

namespace eng::widgets {

class TweenPosition : public Behaviour {
  public:
    TweenPosition() = default;
    TweenPosition(const TweenPosition&) = default;

    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    float duration = 1;
    bool ignoreTimeScale = true;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void ResetToBeginning();
    // Places the object at the given fraction (0 = from, 1 = to).
    void Sample(float factor);

    bool isPlaying() const { return playing_; }
    bool forward() const { return direction_ > 0; }
    float factor() const { return factor_; }
    DelegateList& onFinished() { return onFinished_; }

    void Update() override;

  private:
    float factor_ = 0;
    int direction_ = 1;
    bool playing_ = false;
    DelegateList onFinished_;
};

}  // namespace eng::widgets
