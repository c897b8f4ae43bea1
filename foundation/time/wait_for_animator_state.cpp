/*
 * Records the layer's state hash at construction and compares the live state with it on later
 * polls.
 */
#include "foundation/time/wait_for_animator_state.h"

namespace Brevik::Util {

WaitForAnimatorState::WaitForAnimatorState(eng::anim::Animator* animator, int layer)
    : animator_(animator), layer_(layer) {
    if (animator != nullptr) {
        stateHash_ = animator->GetCurrentAnimatorStateInfo(layer).fullPathHash;
    }
}

bool WaitForAnimatorState::keepWaiting() {
    // This comes before the null check, so even a null animator costs one wait.
    if (!asked_) {
        asked_ = true;
        return true;
    }
    eng::anim::Animator* animator = animator_.get();
    if (animator == nullptr) return false;
    const eng::anim::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer_);
    // Time 0.8 in the recorded state waits; 1.0, or another hash, ends it.
    return info.fullPathHash == stateHash_ && info.normalizedTime < 1.0f;
}

}  // namespace Brevik::Util
