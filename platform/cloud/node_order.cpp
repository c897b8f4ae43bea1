/*
 * Sorts, bounds and limits the children of one node in memory. EvaluateQuery collects pointers to
 * the children, sorts them by the value the query names and then by key, drops those outside the
 * bounds and applies the limit last. Sorting and bounds share SortValue and the two compare
 * functions, so changing a rule there moves both together. Child values are not copied, so the
 * node must stay unchanged while the returned children are in use.
 */
#include "platform/cloud/node_order.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/cloud/node_tree.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

// Gives the number of a key that sorts as an integer, or nullopt for one that sorts as text.
// Eleven characters fit the longest case, "-2147483648", so the 64-bit parse cannot overflow and
// the range check after it decides. "007", "-0" and "+5" stay texts; with one spelling per number,
// two different keys never parse to the same value.
std::optional<std::int32_t> Int32Key(std::string_view key) {
    if (key.empty() || key.size() > 11) return std::nullopt;
    std::string_view digits = key[0] == '-' ? key.substr(1) : key;
    if (digits.empty()) return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;  // canonical form only
    if (key[0] == '-' && digits == "0") return std::nullopt;
    std::int64_t value = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

int Rank(const json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return 1;
    if (v.is_number()) return 2;
    if (v.is_string()) return 3;
    return 4;
}

int CompareNumbers(const json& a, const json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        // Signs go first because an unsigned value above the int64 range would wrap if read as
        // signed, and a negative one would turn huge if read as unsigned.
        const bool aNeg = a.is_number_unsigned() ? false : a.get<std::int64_t>() < 0;
        const bool bNeg = b.is_number_unsigned() ? false : b.get<std::int64_t>() < 0;
        if (aNeg != bNeg) return aNeg ? -1 : 1;
        if (aNeg) {
            const auto x = a.get<std::int64_t>(), y = b.get<std::int64_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const auto x = a.get<std::uint64_t>(), y = b.get<std::uint64_t>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // long double holds every 64-bit integer exactly on the targets we build for.
    auto wide = [](const json& v) -> long double {
        if (v.is_number_unsigned()) return static_cast<long double>(v.get<std::uint64_t>());
        if (v.is_number_integer()) return static_cast<long double>(v.get<std::int64_t>());
        return static_cast<long double>(v.get<double>());
    };
    const long double x = wide(a), y = wide(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// SortValue returns a reference, so the null it gives for a missing child needs static lifetime.
const json& NullValue() {
    static const json kNull;
    return kNull;
}

const json& SortValue(const QuerySpec& q, const json& child) {
    if (q.orderBy == OrderBy::Value) return child;
    const json* found = tree::Find(child, q.childPath);
    return found ? *found : NullValue();
}

// Where `child` stands against `bound` in the query's order.
int CompareToBound(const QuerySpec& q, const OrderedChild& child, const QueryBound& bound) {
    if (q.orderBy == OrderBy::Key || q.orderBy == OrderBy::None) {
        return CompareKeys(
            child.key, bound.value.is_string() ? bound.value.get<std::string>() : std::string());
    }
    // Without a bound key, a child whose value equals the bound gives 0 and stays in. With a start
    // of value 10 and key "b", a child "a" of value 10 gives -1 and is dropped.
    const int c = CompareValues(SortValue(q, *child.value), bound.value);
    if (c != 0 || !bound.key) return c;
    return CompareKeys(child.key, *bound.key);
}

}  // namespace

int CompareKeys(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const auto ia = Int32Key(a), ib = Int32Key(b);
    // Equal keys have returned already, so two integers here differ: "9" comes before "10", and
    // both before "a".
    if (ia && ib) return *ia < *ib ? -1 : 1;
    if (ia) return -1;
    if (ib) return 1;
    return a.compare(b) < 0 ? -1 : 1;
}

int CompareValues(const json& a, const json& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
        case 1:
            return a.get<bool>() == b.get<bool>() ? 0 : (a.get<bool>() ? 1 : -1);
        case 2:
            return CompareNumbers(a, b);
        case 3: {
            const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            return 0;
    }
}

std::vector<std::string> SortedKeys(const json& object) {
    std::vector<std::string> keys;
    if (!object.is_object()) return keys;
    keys.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    // The object iterates in byte order, which would put "10" before "9".
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return CompareKeys(a, b) < 0; });
    return keys;
}

std::vector<OrderedChild> EvaluateQuery(const json* node, const QuerySpec& q) {
    std::vector<OrderedChild> children;
    if (!node || !node->is_object()) return children;
    children.reserve(node->size());
    for (auto it = node->begin(); it != node->end(); ++it) children.push_back({it.key(), &*it});

    const bool byKey = q.orderBy == OrderBy::Key || q.orderBy == OrderBy::None;
    std::sort(children.begin(), children.end(), [&](const OrderedChild& a, const OrderedChild& b) {
        if (!byKey) {
            const int c = CompareValues(SortValue(q, *a.value), SortValue(q, *b.value));
            if (c != 0) return c < 0;
        }
        // std::sort is not stable, so this tie-break is what makes the order of equal values
        // predictable; keys are unique within an object.
        return CompareKeys(a.key, b.key) < 0;
    });

    std::erase_if(children, [&](const OrderedChild& c) {
        if (q.start && CompareToBound(q, c, *q.start) < 0) return true;
        if (q.end && CompareToBound(q, c, *q.end) > 0) return true;
        return false;
    });

    // The limit counts only what the bounds left. With 5 children and limitLast 2, the first 3 are
    // erased and the rest keep their ascending order.
    if (q.limitFirst && children.size() > q.limitFirst) {
        children.resize(q.limitFirst);
    } else if (q.limitLast && children.size() > q.limitLast) {
        children.erase(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(
                                                                children.size() - q.limitLast));
    }
    return children;
}

}  // namespace eng::cloud
