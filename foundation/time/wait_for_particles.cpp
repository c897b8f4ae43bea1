/*
 * Keeps nothing but the reference, so each poll asks the particle system afresh and progress is
 * never cached.
 */
#include "foundation/time/wait_for_particles.h"

namespace Brevik::Util {

WaitForParticles::WaitForParticles(eng::anim::ParticleSystem* particles) : particles_(particles) {}

bool WaitForParticles::keepWaiting() {
    eng::anim::ParticleSystem* particles = particles_.get();
    return particles != nullptr && particles->IsAlive(true);
}

}  // namespace Brevik::Util
