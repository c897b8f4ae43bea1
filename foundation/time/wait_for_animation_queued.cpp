/*
 * Starts the clip once, in the constructor, and afterwards answers each poll from the animation
 * itself.
 */
#include "foundation/time/wait_for_animation_queued.h"

#include <utility>

namespace Brevik::Util {

WaitForAnimationQueued::WaitForAnimationQueued(eng::anim::Animation* animation,
                                               std::string clipName)
    : animation_(animation), clipName_(std::move(clipName)) {
    // The parameter was moved from in the initialiser list, so the member is what holds the name.
    if (animation != nullptr) animation->PlayQueued(clipName_);
}

bool WaitForAnimationQueued::keepWaiting() {
    eng::anim::Animation* animation = animation_.get();
    return animation != nullptr && animation->IsPlaying(clipName_);
}

}  // namespace Brevik::Util
