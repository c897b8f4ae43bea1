#include "foundation/util/custom_animation_event_trigger.h"

#include "platform/reflect/registry.h"

namespace Brevik::Util {

void CustomAnimationEventTrigger::OnAnimationEvent() {
    // A copy, so a call-back that replaces itself finishes safely.
    if (auto callback = callback_) callback();
}

void CustomAnimationEventTrigger::Reflect(
    eng::reflect::TypeBuilder<CustomAnimationEventTrigger>& t) {
    t.Method("OnAnimationEvent", &CustomAnimationEventTrigger::OnAnimationEvent);
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::CustomAnimationEventTrigger, "CustomAnimationEventTrigger")
