#pragma once
// Shape2D: a collider's shape in world space (a circle, or a box that may be rotated),
// with its extent and a point test. The simulation and the queries build their own
// shapes from it.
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
    // Smallest half-extent.
    float MinHalfExtent() const;
    // Closed test: points on the outline are inside.
    bool Contains(Vector2 point) const;
};

}  // namespace eng::physics2d
