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

Vector2 ToWorld(const Shape2D& box, Vector2 local) {
    return box.center + box.axisX * local.x + box.axisY * local.y;
}

Separation2D CircleCircle(const Shape2D& a, const Shape2D& b) {
    Vector2 d = b.center - a.center;
    float len = d.magnitude();
    Separation2D s;
    s.normal = len > 1e-6f ? d / len : Vector2{0, 1};
    s.distance = len - a.radius - b.radius;
    s.point = a.center + s.normal * (a.radius + s.distance * 0.5f);
    return s;
}

// Normal from the box to the circle.
Separation2D BoxCircle(const Shape2D& box, const Shape2D& circle) {
    Vector2 local = ToLocal(box, circle.center);
    Vector2 h = box.halfSize;
    Vector2 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y)};
    Separation2D s;
    bool inside = clamped.x == local.x && clamped.y == local.y;
    if (!inside) {
        Vector2 d = local - clamped;
        float len = d.magnitude();
        Vector2 n = d / len;
        s.normal = box.axisX * n.x + box.axisY * n.y;
        s.distance = len - circle.radius;
        s.point = ToWorld(box, clamped);
        return s;
    }
    // Centre inside the box: out through the nearest face.
    float dx = h.x - std::fabs(local.x), dy = h.y - std::fabs(local.y);
    if (dx < dy) {
        float sign = local.x >= 0 ? 1.0f : -1.0f;
        s.normal = box.axisX * sign;
        s.distance = -(dx + circle.radius);
        s.point = ToWorld(box, {h.x * sign, local.y});
    } else {
        float sign = local.y >= 0 ? 1.0f : -1.0f;
        s.normal = box.axisY * sign;
        s.distance = -(dy + circle.radius);
        s.point = ToWorld(box, {local.x, h.y * sign});
    }
    return s;
}

Separation2D BoxBox(const Shape2D& a, const Shape2D& b) {
    Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    Separation2D best;
    best.distance = -std::numeric_limits<float>::infinity();
    for (Vector2 axis : axes) {
        float dist = std::fabs(Dot(d, axis)) - Radius(a, axis) - Radius(b, axis);
        // Prefer the first axis on ties so aligned boxes get the axis of the first box.
        if (dist > best.distance + 1e-6f) {
            best.distance = dist;
            best.normal = Dot(d, axis) >= 0 ? axis : -axis;
        }
    }
    // The middle of the overlap of the two extents stands for the contact point.
    Vector2 lo{std::max(a.Min().x, b.Min().x), std::max(a.Min().y, b.Min().y)};
    Vector2 hi{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    best.point = (lo + hi) * 0.5f;
    return best;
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

Separation2D Separate(const Shape2D& a, const Shape2D& b) {
    using K = Shape2D::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) return CircleCircle(a, b);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    if (a.kind == K::Box) return BoxCircle(a, b);
    Separation2D s = BoxCircle(b, a);
    s.normal = -s.normal;
    return s;
}

std::optional<RayHit2D> CastRay(const Shape2D& shape, Vector2 origin, Vector2 dir,
                                float maxDistance) {
    if (shape.Contains(origin)) return RayHit2D{0, origin, -dir};
    if (shape.kind == Shape2D::Kind::Circle) {
        Vector2 m = origin - shape.center;
        float b = Dot(m, dir);
        float c = Dot(m, m) - shape.radius * shape.radius;
        if (c > 0 && b > 0) return std::nullopt;
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return std::nullopt;
        Vector2 p = origin + dir * t;
        return RayHit2D{t, p, (p - shape.center).normalized()};
    }
    // Slabs in the box's frame.
    Vector2 o = ToLocal(shape, origin);
    Vector2 d{Dot(dir, shape.axisX), Dot(dir, shape.axisY)};
    float tMin = 0, tMax = maxDistance;
    Vector2 n;
    const float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y},
                hc[2] = {shape.halfSize.x, shape.halfSize.y};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(dc[i]) < 1e-9f) {
            if (std::fabs(oc[i]) > hc[i]) return std::nullopt;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            n = i == 0 ? Vector2{sign, 0} : Vector2{0, sign};
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    Vector2 p = origin + dir * tMin;
    return RayHit2D{tMin, p, shape.axisX * n.x + shape.axisY * n.y};
}

}  // namespace eng::physics2d
