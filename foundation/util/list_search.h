#pragma once
// ListSearch: binary searches over a sorted list from a start index. LowerBound gives the
// first index from `start` whose element is not smaller than the value, UpperBound the
// first whose element is greater; a start at or past the count comes back unchanged. The
// midpoint is an integer one, so lists of any length stay inside their bounds.
// std::invalid_argument for a negative start.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevik::Util {

class ListSearch {
  public:
    template <class T, class V>
    static int LowerBound(const std::vector<T>& list, const V& value, int start = 0) {
        return Search(list, value, start, [](const V& v, const T& e) { return !(e < v); });
    }
    template <class T, class V>
    static int UpperBound(const std::vector<T>& list, const V& value, int start = 0) {
        return Search(list, value, start, [](const V& v, const T& e) { return v < e; });
    }

  private:
    // The first index from start where `goesLeft` holds (it holds from some index on).
    template <class T, class V, class GoesLeft>
    static int Search(const std::vector<T>& list, const V& value, int start, GoesLeft goesLeft) {
        if (start < 0)
            throw std::invalid_argument("low must upper than zero : " + std::to_string(start));
        std::size_t low = static_cast<std::size_t>(start);
        std::size_t high = list.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (goesLeft(value, list[mid])) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return static_cast<int>(low);
    }
};

}  // namespace Brevik::Util
