/*
 * Keeps typed values in a sorted map and converts them at read time. The setters all end in Set,
 * which replaces the whole entry, and the getters all start at Find, so a missing key is settled
 * before any conversion begins. GetInt and GetLong share ToInteger, which picks a branch by the
 * stored type and hands floats to RoundTo and texts to ParseInteger. A failed conversion travels
 * back as an empty optional, which the getter turns into the caller's default.
 */
#include "foundation/sound/value_store.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace Brevik::Core {

namespace {

// Returns a view into the same characters, so the result is valid only as long as the source text.
// The casts matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A whole number of the target type, rounding halves to even; nullopt out of range.
template <class I>
std::optional<I> RoundTo(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    // The upper bound is written as -min because the largest 64-bit value has no exact double,
    // while 2^63 has one. For int, 2147483647.0 passes and 2147483648.0 is refused, so the cast
    // below cannot overflow.
    if (r < static_cast<double>(std::numeric_limits<I>::min()) ||
        r >= -static_cast<double>(std::numeric_limits<I>::min()))
        return std::nullopt;
    return static_cast<I>(r);
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but no plus, so "+7" needs the sign removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    I out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12.5" stops at the dot and yields nullopt, not 12. A number
    // too large for the type sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return out;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float out = 0;
    // The default format also takes exponents, so "1e3" reads as 1000.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return out;
}

template <class I>
std::optional<I> ToInteger(const ValueStore::Value& v) {
    return std::visit(
        [](const auto& x) -> std::optional<I> {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) {
                return static_cast<I>(x ? 1 : 0);
            } else if constexpr (std::is_same_v<X, float>) {
                return RoundTo<I>(x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                return ParseInteger<I>(x);
            } else {
                // Reached for int and 64-bit values. Read as int, a stored 3000000000 is refused
                // here, not cut down to its low bits.
                if (x < std::numeric_limits<I>::min() || x > std::numeric_limits<I>::max())
                    return std::nullopt;
                return static_cast<I>(x);
            }
        },
        v);
}

}  // namespace

// The map's std::less<> lets find compare the view directly, without building a std::string. The
// pointer goes into the map and sees later changes to that entry.
const ValueStore::Value* ValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

// The new value replaces the old one together with its type: SetInt followed by SetString on one
// key leaves only the text.
bool ValueStore::Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

bool ValueStore::SetBool(std::string_view key, bool value) {
    return Set(key, value);
}
bool ValueStore::SetInt(std::string_view key, int value) {
    return Set(key, value);
}
bool ValueStore::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}
bool ValueStore::SetLong(std::string_view key, std::int64_t value) {
    return Set(key, value);
}
bool ValueStore::SetString(std::string_view key, std::string_view value) {
    // The variant has no string_view alternative, so the text is copied into an owned string.
    return Set(key, std::string(value));
}

bool ValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool ValueStore::GetBool(std::string_view key) const {
    const Value* v = Find(key);
    if (v == nullptr) return false;
    return std::visit(
        [](const auto& x) -> bool {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::string>) {
                const std::string_view t = Trim(x);
                // Only the word counts for texts: " TRUE " is true, but the text "1" is false
                // although the int 1 is true.
                return EqualsNoCase(t, "true");  // "false" and anything else: false
            } else {
                // There is no rounding here, so 0.25f is true even though GetInt reads it as 0.
                return x != 0;
            }
        },
        *v);
}

int ValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    return ToInteger<int>(*v).value_or(defaultValue);
}

std::int64_t ValueStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    return ToInteger<std::int64_t>(*v).value_or(defaultValue);
}

float ValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    return std::visit(
        [defaultValue](const auto& x) -> float {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) {
                return x ? 1.0f : 0.0f;
            } else if constexpr (std::is_same_v<X, std::string>) {
                return ParseFloat(x).value_or(defaultValue);
            } else {
                // Large integers lose precision: 16777217 comes back as 16777216.
                return static_cast<float>(x);
            }
        },
        *v);
}

// The default serves only a missing key; a stored empty text is returned as it is.
std::string ValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    if (v == nullptr) return std::string(defaultValue);
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, bool>) {
                return x ? "True" : "False";
            } else if constexpr (std::is_same_v<X, std::string>) {
                return x;
            } else {
                // 64 characters hold any 64-bit integer and the shortest form of any float.
                char buf[64];
                auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
                return ec == std::errc() ? std::string(buf, end) : std::string();
            }
        },
        *v);
}

}  // namespace Brevik::Core
