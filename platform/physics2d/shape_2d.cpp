#include "platform/physics2d/shape_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::physics2d {

namespace {

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Half the extent of a box along a unit axis.
float Radius(const Shape2D& box, Vector2 axis) {
    return box.halfSize.x * std::fabs(Dot(box.axisX, axis)) +
           box.halfSize.y * std::fabs(Dot(box.axisY, axis));
}

Vector2 ToLocal(const Shape2D& box, Vector2 p) {
    Vector2 d = p - box.center;
    return {Dot(d, box.axisX), Dot(d, box.axisY)};
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::max(radius, 0.0f);
    return s;
}

Shape2D Shape2D::Box(Vector2 center, Vector2 size, float angleDegrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float a = angleDegrees * Mathf::Deg2Rad;
    float c = std::cos(a), sn = std::sin(a);
    s.axisX = {c, sn};
    s.axisY = {-sn, c};
    return s;
}

Vector2 Shape2D::Min() const {
    if (kind == Kind::Circle) return {center.x - radius, center.y - radius};
    return {center.x - Radius(*this, {1, 0}), center.y - Radius(*this, {0, 1})};
}

Vector2 Shape2D::Max() const {
    if (kind == Kind::Circle) return {center.x + radius, center.y + radius};
    return {center.x + Radius(*this, {1, 0}), center.y + Radius(*this, {0, 1})};
}

float Shape2D::MinHalfExtent() const {
    return kind == Kind::Circle ? radius : std::min(halfSize.x, halfSize.y);
}

bool Shape2D::Contains(Vector2 p) const {
    if (kind == Kind::Circle) return (p - center).sqrMagnitude() <= radius * radius;
    Vector2 l = ToLocal(*this, p);
    constexpr float kTolerance = 1e-5f;
    return std::fabs(l.x) <= halfSize.x + kTolerance && std::fabs(l.y) <= halfSize.y + kTolerance;
}

}  // namespace eng::physics2d
