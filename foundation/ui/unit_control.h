#pragma once
// UnitControl: a keyboard controller for a unit in a test scene. Held left or right it
// walks, and runs once held over 2 s; releasing A, D or an arrow sets "idle_1" and starts
// the count again. W, H, J, K and L set "jump", "skill_1" to "skill_3" and "idle_2".
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"

namespace eng::anim {
class Animator;
}

namespace Brevik::Util {

class UnitControl : public eng::MonoBehaviour {
  public:
    void Start() override;
    void Update() override;
    eng::Routine Evade();
    float RunStartTime() const { return runStart; }

  private:
    eng::Ref<eng::anim::Animator> animator;
    float runStart = 0;
    bool evading = false;
};

}  // namespace Brevik::Util
