/*
 * Works out a circle's world shape from its local radius, offset and transform; both shape methods
 * share ScaledRadius, so their radii agree.
 */
#include "platform/physics2d/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics2d/limits_2d.h"

namespace eng::physics2d {

void CircleCollider2D::SetRadius(float r) {
    if (!IsSound(r)) return LogRefused(name(), "circle radius", r);
    radius_ = std::max(r, 0.0f);
}

float CircleCollider2D::ScaledRadius(const Transform& t) const {
    Vector3 scale = t.lossyScale();
    // The larger magnitude wins, as a circle cannot stretch into an ellipse: radius 0.5 under
    // scale (2, -3) becomes 1.5.
    return radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Shape2D CircleCollider2D::WorldShape() const {
    const Transform* t = transform();
    if (!t) return Shape2D::Circle(offset(), radius_);
    Vector3 center = t->TransformPoint(Vector3(offset()));
    return Shape2D::Circle(center, ScaledRadius(*t));
}

Shape2D CircleCollider2D::ScaledShape() const {
    const Transform* t = transform();
    return Shape2D::Circle({}, t ? ScaledRadius(*t) : radius_);
}

}  // namespace eng::physics2d
