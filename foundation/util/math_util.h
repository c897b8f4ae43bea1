#pragma once
// MathUtil: a remainder that never goes negative and the decimal digits of a number.
#include <vector>

namespace Brevik {

class MathUtil {
  public:
    MathUtil() = delete;

    // In 0..n-1, also for negative a; std::invalid_argument for n <= 0.
    static int PositiveMod(int a, int n);
    // Most significant first (1203: 1, 2, 0, 3); 0 gives none; std::domain_error for v < 0.
    static std::vector<int> GetDigits(int v);
};

}  // namespace Brevik
