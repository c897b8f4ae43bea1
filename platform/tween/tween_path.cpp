/*
 * Turns a share of a path's length into a point on it. Each change of points runs Measure, which
 * tabulates distance against curve parameter, and PointAt searches that table and evaluates the
 * curve there. Both tables run in parallel, with a fixed number of samples per segment, so a
 * point's own sample can be found by index.
 */
#include "platform/tween/tween_path.h"

#include <algorithm>
#include <cmath>

namespace eng::tween {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(resolution, 1)) {
    Measure();
}

// The waypoints must not view this path's own points, which are cleared before they are read.
void TweenPath::Assign(Vector3 start, std::span<const Vector3> waypoints, PathType type,
                       int resolution) {
    points_.clear();
    points_.push_back(start);
    points_.insert(points_.end(), waypoints.begin(), waypoints.end());
    type_ = type;
    resolution_ = std::max(resolution, 1);
    Measure();
}

// Three points at resolution 10 give 21 samples, with the middle point at sample 10 and parameter
// 1. Fewer than two points leave the tables empty and the length 0.
void TweenPath::Measure() {
    sampleDistance_.clear();
    sampleParam_.clear();
    length_ = 0;
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    const int perSegment = type_ == PathType::Linear ? 1 : resolution_;
    sampleDistance_.reserve(segments * static_cast<size_t>(perSegment) + 1);
    sampleParam_.reserve(sampleDistance_.capacity());
    sampleDistance_.push_back(0);
    sampleParam_.push_back(0);
    Vector3 previous = points_.front();
    float distance = 0;
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= perSegment; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(perSegment);
            // The segment's last sample takes the point itself, free of the polynomial's rounding.
            Vector3 p = k == perSegment ? points_[s + 1] : CurvePoint(s, t);
            distance += Vector3::Distance(previous, p);
            previous = p;
            sampleDistance_.push_back(distance);
            sampleParam_.push_back(static_cast<float>(s) + t);
        }
    }
    length_ = distance;
}

Vector3 TweenPath::CurvePoint(size_t segment, float t) const {
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[segment + 1];
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    // With x values 0, 10, 20, segment 0 uses 0, 0, 10, 20 and gives 4.375 at t = 0.5.
    const Vector3& p0 = segment == 0 ? p1 : points_[segment - 1];
    const Vector3& p3 = segment + 2 < points_.size() ? points_[segment + 2] : p2;
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 TweenPath::PointAt(float percentage) const {
    if (points_.empty()) return {};
    if (points_.size() < 2 || length_ <= 0) return points_.front();
    percentage = Mathf::Clamp01(percentage);
    if (percentage >= 1.0f) return points_.back();
    const float target = percentage * length_;
    // For x values 0, 4, 10 on a linear path, 0.7 gives target 7, between samples 1 and 2. The
    // parameter is 1.5, so segment 1 at t = 0.5 yields 7. The first sample is 0, so hi is at least
    // 1.
    auto it = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), target);
    size_t hi = static_cast<size_t>(it - sampleDistance_.begin());
    if (hi >= sampleDistance_.size()) return points_.back();
    size_t lo = hi - 1;
    float span = sampleDistance_[hi] - sampleDistance_[lo];
    float f = span > 0 ? (target - sampleDistance_[lo]) / span : 0.0f;
    float param = sampleParam_[lo] + (sampleParam_[hi] - sampleParam_[lo]) * f;
    // Keeps a parameter equal to the segment count in the last segment, with t = 1.
    size_t segment = std::min(static_cast<size_t>(param), points_.size() - 2);
    float t = param - static_cast<float>(segment);
    if (t <= 0.0f) return points_[segment];
    return CurvePoint(segment, t);
}

// On that same path, index 1 gives 4 / 10 = 0.4. An index past the end gives 1, but a path without
// length gives 0 for any index.
float TweenPath::PercentageAtPoint(size_t index) const {
    if (points_.size() < 2 || length_ <= 0 || index == 0) return 0.0f;
    if (index >= points_.size() - 1) return 1.0f;
    const int perSegment = type_ == PathType::Linear ? 1 : resolution_;
    return sampleDistance_[index * static_cast<size_t>(perSegment)] / length_;
}

}  // namespace eng::tween
