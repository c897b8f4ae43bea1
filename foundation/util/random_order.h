#pragma once
// A shuffle that orders the items by a fresh random 128-bit key each.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Brevik::Util {

class RandomOrder {
  public:
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> items) {
        const auto keys = DrawKeys(items.size());
        std::vector<std::size_t> order(items.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<T> out;
        out.reserve(items.size());
        for (std::size_t i : order) out.push_back(std::move(items[i]));
        return out;
    }

    // The first item in a fresh shuffled order; nullopt for no items.
    template <class T>
    static std::optional<T> Random(std::vector<T> items) {
        if (items.empty()) return std::nullopt;
        return std::move(Shuffle(std::move(items)).front());
    }

  private:
    using Key = std::array<std::uint8_t, 16>;
    static std::vector<Key> DrawKeys(std::size_t count);
};

}  // namespace Brevik::Util
