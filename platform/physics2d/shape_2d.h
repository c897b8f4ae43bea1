#pragma once
// Shape2D: a collider's shape in world space (a circle, or a box that may be rotated),
// and the geometry the simulation and the queries share: point tests, signed separation
// with a contact normal, and ray casts. Separation is negative when the shapes overlap
// (its magnitude is the penetration depth) and the normal points from the first shape
// to the second.
#include <optional>

#include "platform/core/math.h"

namespace eng::physics2d {

struct Shape2D {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vector2 center;
    float radius = 0;     // circles
    Vector2 halfSize;     // boxes, along axisX and axisY
    Vector2 axisX{1, 0};  // boxes: unit axes (rotation)
    Vector2 axisY{0, 1};

    static Shape2D Circle(Vector2 center, float radius);
    static Shape2D Box(Vector2 center, Vector2 size, float angleDegrees = 0);

    // Axis-aligned extent.
    Vector2 Min() const;
    Vector2 Max() const;
    // Smallest half-extent: how far the shape may move in one sub-step without skipping.
    float MinHalfExtent() const;
    // Closed test: points on the outline are inside.
    bool Contains(Vector2 point) const;
};

struct Separation2D {
    float distance = 0;  // negative: penetration depth
    Vector2 normal{0, 1};
    Vector2 point;  // a representative contact point
};

Separation2D Separate(const Shape2D& a, const Shape2D& b);

struct RayHit2D {
    float distance = 0;
    Vector2 point;
    Vector2 normal;
};

// The first hit of a ray (unit direction) within maxDistance; a ray starting inside the
// shape hits at distance 0 with the normal against the direction.
std::optional<RayHit2D> CastRay(const Shape2D& shape, Vector2 origin, Vector2 direction,
                                float maxDistance);

}  // namespace eng::physics2d
