#pragma once
// A weighted random draw over items with integer weights: an item of weight w out of a
// total T wins with probability w / T; an item of weight 0 never wins. Items compare with
// ==, so pointers to rows compare by identity and enumeration values by value. The table
// keeps insertion order. Frame-loop only, like its random source.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util/list_search.h"
#include "player/random_source.h"

namespace Brevik::Util {

template <class T>
class WeightedPicker {
  public:
    // The source is shared with the caller and must outlive the picker.
    explicit WeightedPicker(RandomSource& random) : random_(&random) {}

    int Count() const { return static_cast<int>(table_.size()); }

    // std::invalid_argument for an item already in the table (the table is unchanged) or
    // a negative weight.
    void Add(T item, int weight) {
        RequireWeight(weight);
        if (Find(item) != table_.end()) {
            throw std::invalid_argument(
                "WeightedPicker::Add: an item with the same key has already been added");
        }
        table_.emplace_back(std::move(item), weight);
    }
    void Add(std::pair<T, int> entry) { Add(std::move(entry.first), entry.second); }

    // Replaces the weight of an item in the table; an absent item is ignored.
    void SetWeight(const T& item, int weight) {
        RequireWeight(weight);
        if (auto it = Find(item); it != table_.end()) it->second = weight;
    }

    // std::overflow_error when the weights sum past the 32-bit range.
    int TotalWeight() const {
        std::int64_t total = 0;
        for (const auto& entry : table_) total += entry.second;
        if (total > std::numeric_limits<std::int32_t>::max()) {
            throw std::overflow_error("WeightedPicker::TotalWeight: the weights sum to " +
                                      std::to_string(total) + ", past the 32-bit range");
        }
        return static_cast<int>(total);
    }

    // One weighted draw; the table is unchanged. std::out_of_range when no item has a
    // positive weight (an empty table included); std::overflow_error as TotalWeight.
    std::pair<T, int> Draw() const { return table_[DrawIndex()]; }

    // Draw, then the drawn item leaves the table.
    std::pair<T, int> DrawAndRemove() {
        const std::size_t index = DrawIndex();
        std::pair<T, int> drawn = std::move(table_[index]);
        table_.erase(table_.begin() + static_cast<std::ptrdiff_t>(index));
        return drawn;
    }

  private:
    using Table = std::vector<std::pair<T, int>>;

    static void RequireWeight(int weight) {
        if (weight < 0) {
            throw std::invalid_argument("WeightedPicker: a weight must not be negative, got " +
                                        std::to_string(weight));
        }
    }

    typename Table::iterator Find(const T& item) {
        for (auto it = table_.begin(); it != table_.end(); ++it)
            if (it->first == item) return it;
        return table_.end();
    }

    std::size_t DrawIndex() const {
        const int total = TotalWeight();
        if (total <= 0) {
            throw std::out_of_range(
                "WeightedPicker::Draw: nothing to draw (no item with a positive weight)");
        }
        // Running sums C[i] = W[0] + ... + W[i]; item i wins for C[i-1] <= v < C[i].
        std::vector<int> sums;
        sums.reserve(table_.size());
        int running = 0;
        for (const auto& entry : table_) sums.push_back(running += entry.second);

        const float r = random_->Range(0.0f, 1.0f);
        auto v = static_cast<std::int64_t>(r * static_cast<float>(total));
        // A source that gives 1, or single-precision rounding of r * total above 2^24,
        // would reach the total, past every item: keep v inside the table.
        if (v >= total) v = total - 1;
        if (v < 0) v = 0;
        return static_cast<std::size_t>(ListSearch::UpperBound(sums, static_cast<int>(v)));
    }

    RandomSource* random_;
    Table table_;
};

}  // namespace Brevik::Util
