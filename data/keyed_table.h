#pragma once
// A map that keeps its entries in insertion order, as the master-data caches are read
// ("all monsters" come in table order). Replacing a value keeps the entry's place.
// Text keys can be looked up by std::string_view without making a string.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brevik {

namespace detail {

template <class K>
struct KeyHash : std::hash<K> {};

template <>
struct KeyHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class K>
using KeyEqual =
    std::conditional_t<std::is_same_v<K, std::string>, std::equal_to<>, std::equal_to<K>>;

}  // namespace detail

template <class K, class V>
class KeyedTable {
  public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Adds unless the key is present (the first entry of a key wins); true when added.
    bool TryAdd(K key, V value) {
        if (index_.contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Adds, or replaces the value of a present key in its place.
    void Set(K key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }
    // The value of the key, added default-made when missing.
    V& GetOrAdd(const K& key) {
        if (auto it = index_.find(key); it != index_.end()) return entries_[it->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }
    // std::out_of_range when missing.
    template <class Q>
    const V& at(const Q& key) const {
        if (const V* value = Find(key)) return *value;
        throw std::out_of_range("no entry for the key");
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    void clear() noexcept {
        entries_.clear();
        index_.clear();
    }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t, detail::KeyHash<K>, detail::KeyEqual<K>> index_;
};

}  // namespace Brevik
