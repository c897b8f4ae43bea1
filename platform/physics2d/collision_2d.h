#pragma once
// Collision2D: what a collision call-back is told, from the receiving side: `collider` is
// the other object's collider, `otherCollider` the receiver's own. The contact normal
// points from the other collider towards the receiver's. Valid during the call only.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::physics2d {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0;  // negative while penetrating
};

struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> rigidbody;       // of `collider`, may be null
    Ref<Rigidbody2D> otherRigidbody;  // of `otherCollider`, may be null
    Vector2 relativeVelocity;  // the other's velocity minus the receiver's, as they met this step
    std::vector<ContactPoint2D> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng::physics2d
