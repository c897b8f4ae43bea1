/*
 * Keeps a behaviour's enabled flag and its World registrations in step, telling the World when the
 * flag flips or a registered behaviour is destroyed.
 */
#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace eng {

Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), frameCallbacks_(other.frameCallbacks_) {}

// A slot of -1 means not listed, so only a behaviour still holding a slot has to be forgotten.
Behaviour::~Behaviour() {
    if ((startSlot_ >= 0 || updateSlot_ >= 0 || lateSlot_ >= 0 || fixedSlot_ >= 0) && gameObject())
        gameObject()->world().ForgetBehaviour(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject()) gameObject()->world().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace eng
