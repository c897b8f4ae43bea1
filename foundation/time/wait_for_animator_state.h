#pragma once
// A wait object: waits until an animator's layer has finished the state it is in when
// the wait is made. It always waits one frame; afterwards it keeps waiting while the
// layer is still in that state (same full path hash) with a normalised time below 1.
// A destroyed animator ends the wait.
#include "platform/anim/animator.h"
#include "platform/core/ref.h"
#include "platform/routine/custom_yield_instruction.h"

namespace Brevik::Util {

class WaitForAnimatorState : public eng::CustomYieldInstruction {
  public:
    WaitForAnimatorState(eng::anim::Animator* animator, int layer);

    bool keepWaiting() override;

  private:
    eng::Ref<eng::anim::Animator> animator_;
    int layer_;
    int stateHash_ = 0;
    bool asked_ = false;
};

}  // namespace Brevik::Util
