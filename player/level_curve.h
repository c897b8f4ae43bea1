#pragma once
// LevelCurve: a cumulative experience value to a level and the progress towards the next
// one, from (level, experience) points ordered by level (equal levels keep their order).
// At or past the last point: its level, progress 1. A negative experience counts as 0.
#include <cstdint>
#include <utility>
#include <vector>

namespace Brevik {

struct LevelPoint {
    int level = 0;
    int experience = 0;
};

class LevelCurve {
  public:
    // std::invalid_argument for an empty list.
    explicit LevelCurve(std::vector<LevelPoint> points);

    // (level, progress in [0, 1]).
    std::pair<int, float> Evaluate(std::int64_t experience) const;

    int GetMaxLevel() const { return maxLevel_; }
    int GetMaxExperience() const { return maxExperience_; }
    const std::vector<LevelPoint>& GetPoints() const { return points_; }

  private:
    int maxLevel_ = 0;
    int maxExperience_ = 0;
    std::vector<LevelPoint> points_;
};

}  // namespace Brevik
