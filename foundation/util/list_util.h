#pragma once
// ListUtil: picks from lists. Random draws a uniform index from the source (a list of one
// gives its element without a draw); std::out_of_range for an empty list. Pop removes the
// last element; std::logic_error for an empty list.
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "player/random_source.h"

namespace Brevik::Util {

class ListUtil {
  public:
    template <class T>
    static const T& Random(const std::vector<T>& list, RandomSource& random) {
        if (list.empty()) throw std::out_of_range("List needs at least one entry to call Random()");
        if (list.size() == 1) return list.front();
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    }
    // nullopt for an empty list, else Random.
    template <class T>
    static std::optional<T> RandomOrDefault(const std::vector<T>& list, RandomSource& random) {
        if (list.empty()) return std::nullopt;
        return Random(list, random);
    }
    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) throw std::logic_error("Pop on an empty list");
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }
};

}  // namespace Brevik::Util
