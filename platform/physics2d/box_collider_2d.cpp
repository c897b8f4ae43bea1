/*
 * Works out a rectangle's world shape from its local size, offset and transform. WorldShape gives
 * centre and angle too, ScaledShape only kind and half size; both go through ScaledSize, so their
 * sizes agree.
 */
#include "platform/physics2d/box_collider_2d.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics2d/limits_2d.h"

namespace eng::physics2d {

void BoxCollider2D::SetSize(Vector2 s) {
    if (!IsSound(s)) return LogRefused(name(), "box size", s);
    size_ = {std::fabs(s.x), std::fabs(s.y)};
}

Vector2 BoxCollider2D::ScaledSize(const Transform& t) const {
    // Magnitudes, so a mirroring scale of -2 turns a width of 3 into 6.
    Vector3 scale = t.lossyScale();
    return {size_.x * std::fabs(scale.x), size_.y * std::fabs(scale.y)};
}

Shape2D BoxCollider2D::WorldShape() const {
    const Transform* t = transform();
    if (!t) return Shape2D::Box(offset(), size_);
    Vector3 center = t->TransformPoint(Vector3(offset()));
    // The turn about z is read off the rotated x axis: (0, 1, 0) gives atan2(1, 0), 90 degrees.
    Vector3 right = t->rotation() * Vector3::right();
    float angle = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    return Shape2D::Box(center, ScaledSize(*t), angle);
}

Shape2D BoxCollider2D::ScaledShape() const {
    const Transform* t = transform();
    const Vector2 size = t ? ScaledSize(*t) : size_;
    Shape2D s;
    s.kind = Shape2D::Kind::Box;
    s.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};  // as Shape2D::Box
    return s;
}

}  // namespace eng::physics2d
