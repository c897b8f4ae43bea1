#pragma once
// RaycastHit2D: the result of a 2D ray cast; false (no collider) when nothing was hit.
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {
class Transform;
}

namespace eng::physics2d {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance over the cast's length (0 for an unbounded cast)

    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider.get() != nullptr; }
};

}  // namespace eng::physics2d
