#pragma once
// The rounding of the game's formulas: to the nearest integer, an exact half to the even
// one (2.5 -> 2, 3.5 -> 4), in the precision of the argument. A value outside int
// saturates and NaN gives 0, so no input is undefined.
#include <cmath>
#include <limits>

namespace Brevik {

inline int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int RoundToInt(float v) {
    return SaturateToInt(static_cast<double>(std::nearbyint(v)));
}

inline int FloorToInt(float v) {
    return SaturateToInt(static_cast<double>(std::floor(v)));
}

}  // namespace Brevik
