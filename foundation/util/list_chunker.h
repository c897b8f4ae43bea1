#pragma once
// Splits a list into consecutive sub-lists of n items (all full except maybe the last).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brevik::Util {

class ListChunker {
  public:
    // An empty list gives no sub-list. std::invalid_argument when n < 1.
    template <class T>
    static std::vector<std::vector<T>> Split(const std::vector<T>& list, int n) {
        if (n < 1) {
            throw std::invalid_argument(
                "ListChunker::Split: the chunk size must be at least 1, got " + std::to_string(n));
        }
        const auto size = static_cast<std::size_t>(n);
        std::vector<std::vector<T>> groups;
        groups.reserve((list.size() + size - 1) / size);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i % size == 0) groups.emplace_back();
            groups.back().push_back(list[i]);
        }
        return groups;
    }
};

}  // namespace Brevik::Util
