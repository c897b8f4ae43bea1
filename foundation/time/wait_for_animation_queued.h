#pragma once
// A wait object: queues a clip on a legacy animation to play after the clips playing
// now, and keeps the awaiting routine waiting while that clip is queued or playing.
// A destroyed animation ends the wait.
#include <string>

#include "platform/anim/animation.h"
#include "platform/core/ref.h"
#include "platform/routine/custom_yield_instruction.h"

namespace Brevik::Util {

class WaitForAnimationQueued : public eng::CustomYieldInstruction {
  public:
    WaitForAnimationQueued(eng::anim::Animation* animation, std::string clipName);

    bool keepWaiting() override;

  private:
    eng::Ref<eng::anim::Animation> animation_;
    std::string clipName_;
};

}  // namespace Brevik::Util
