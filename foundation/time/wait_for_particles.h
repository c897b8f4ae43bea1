#pragma once
// A wait object: keeps the awaiting routine waiting while the particle system exists and
// it, or any system below it, is still alive (emitting, or with particles living out).
#include "platform/anim/particle_system.h"
#include "platform/core/ref.h"
#include "platform/routine/custom_yield_instruction.h"

namespace Brevik::Util {

class WaitForParticles : public eng::CustomYieldInstruction {
  public:
    explicit WaitForParticles(eng::anim::ParticleSystem* particles);

    bool keepWaiting() override;

  private:
    eng::Ref<eng::anim::ParticleSystem> particles_;
};

}  // namespace Brevik::Util
