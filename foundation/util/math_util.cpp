/*
 * Integer helpers that reject arguments outside their range by throwing.
 */
#include "foundation/util/math_util.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Brevik {

int MathUtil::PositiveMod(int a, int n) {
    if (n <= 0)
        throw std::invalid_argument("PositiveMod needs a positive count, not " + std::to_string(n));
    // In C++ the remainder takes the sign of a: -7 % 5 is -2, and adding 5 gives 3. For 7 it is 2
    // + 5 = 7, which the last % brings back to 2.
    return ((a % n) + n) % n;
}

std::vector<int> MathUtil::GetDigits(int v) {
    if (v < 0) throw std::domain_error("GetDigits of a negative number");
    std::vector<int> digits;
    for (; v > 0; v /= 10) digits.push_back(v % 10);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace Brevik
