/*
 * Turns cumulative experience into a level and a progress fraction by finding the two neighbouring
 * points around it.
 */
#include "player/level_curve.h"

#include <algorithm>
#include <stdexcept>

namespace Brevik {

LevelCurve::LevelCurve(std::vector<LevelPoint> points) : points_(std::move(points)) {
    if (points_.empty()) throw std::invalid_argument("a level curve needs at least one point");
    std::stable_sort(points_.begin(), points_.end(),
                     [](const LevelPoint& a, const LevelPoint& b) { return a.level < b.level; });
    // Safe to read only after the empty check and the sort, which puts the highest level last.
    maxLevel_ = points_.back().level;
    maxExperience_ = points_.back().experience;
}

std::pair<int, float> LevelCurve::Evaluate(std::int64_t experience) const {
    // The formula would give a negative progress below the first point.
    const std::int64_t x = std::max<std::int64_t>(experience, 0);
    // Guarantees that the scan below stops at a valid point, since the last one lies above x.
    if (x >= maxExperience_) return {maxLevel_, 1.0f};
    std::size_t i = 0;
    while (i < points_.size() && points_[i].experience <= x) ++i;
    const std::int64_t lower = i == 0 ? 0 : points_[i - 1].experience;
    const std::int64_t upper = points_[i].experience;
    // With points (1, 0), (2, 100), (3, 300), experience 150 stops at the third: 50 / 200 gives
    // 0.25 at level 2. The divisor is positive because lower <= x < upper.
    const float progress = static_cast<float>(x - lower) / static_cast<float>(upper - lower);
    return {points_[i].level - 1, progress};
}

}  // namespace Brevik
