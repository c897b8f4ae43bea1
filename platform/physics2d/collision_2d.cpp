/*
 * Reaches the other side's object and transform through the collider reference, giving null when
 * that reference yields no collider.
 */
#include "platform/physics2d/collision_2d.h"

#include "platform/core/game_object.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace eng::physics2d {

GameObject* Collision2D::gameObject() const {
    Collider2D* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace eng::physics2d
