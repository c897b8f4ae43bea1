#pragma once
// AnimatorTrigger: the animator bool "on" follows whether a 2D collider is inside this
// object's trigger. Without an animator nothing happens.
#include "platform/core/ref.h"
#include "platform/physics2d/trigger_receiver_2d.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::anim {
class Animator;
}

namespace Brevik {

class AnimatorTrigger : public eng::MonoBehaviour, public eng::physics2d::TriggerReceiver2D {
  public:
    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<AnimatorTrigger>& t);

    eng::Ref<eng::anim::Animator> animator;

    void OnTriggerEnter2D(eng::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(eng::physics2d::Collider2D& other) override;
};

}  // namespace Brevik
