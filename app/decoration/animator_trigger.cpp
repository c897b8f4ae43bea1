/*
 * Switches an animator's bool "on" at 2D trigger entry and off at exit; the animator comes in
 * through the reflected field and is tested at each event, since it may be unset.
 */
#include "app/decoration/animator_trigger.h"

#include "platform/anim/animator.h"
#include "platform/reflect/registry.h"

namespace Brevik {

void AnimatorTrigger::RegisterType() {
    eng::reflect::Registry::Register<AnimatorTrigger>("AnimatorTrigger");
}

void AnimatorTrigger::Reflect(eng::reflect::TypeBuilder<AnimatorTrigger>& t) {
    t.Field("animator", &AnimatorTrigger::animator);
}

void AnimatorTrigger::OnTriggerEnter2D(eng::physics2d::Collider2D&) {
    if (animator) animator->SetBool("on", true);
}

void AnimatorTrigger::OnTriggerExit2D(eng::physics2d::Collider2D&) {
    if (animator) animator->SetBool("on", false);
}

}  // namespace Brevik
