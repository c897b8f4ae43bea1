#pragma once
// TweenPath: a path through points, walked at constant speed by a percentage of its
// length. Linear: straight segments. CatmullRom: a curve through every point (the end
// points are doubled as their own outer control points); `resolution` samples per
// segment measure its length. The path passes exactly through each point.
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween_types.h"

namespace eng::tween {

class TweenPath {
  public:
    TweenPath() = default;
    // `points` includes the start. Fewer than two points make a path that stays put.
    TweenPath(std::vector<Vector3> points, PathType type, int resolution = 10);
    // The path from `start` through `waypoints`, reusing this path's storage.
    void Assign(Vector3 start, std::span<const Vector3> waypoints, PathType type, int resolution);

    // The point at `percentage` (clamped to [0, 1]) of the length.
    Vector3 PointAt(float percentage) const;
    float length() const { return length_; }
    const std::vector<Vector3>& points() const { return points_; }
    PathType type() const { return type_; }
    // Share of the length at which the path reaches points()[index].
    float PercentageAtPoint(size_t index) const;

  private:
    Vector3 CurvePoint(size_t segment, float t) const;
    void Measure();

    std::vector<Vector3> points_;
    PathType type_ = PathType::Linear;
    int resolution_ = 10;
    // Samples along the path: distance from the start and curve parameter (segment + t).
    std::vector<float> sampleDistance_;
    std::vector<float> sampleParam_;
    float length_ = 0;
};

}  // namespace eng::tween
