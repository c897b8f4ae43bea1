#include "platform/docdb/equality_key.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace eng::docdb {

namespace {

// A one-letter type tag, then the value's text.
template <class Number>
std::optional<std::string> Tagged(char tag, Number value) {
    char buffer[64];
    buffer[0] = tag;
    auto [end, ec] = std::to_chars(buffer + 1, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer, end);
}

std::optional<std::string> FloatKey(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    // Integral doubles inside the 64-bit ranges take the integer form, so they meet
    // integers of the same value (-0.0 becomes 0).
    constexpr double kTwo63 = 9223372036854775808.0;
    constexpr double kTwo64 = 18446744073709551616.0;
    if (std::trunc(v) == v && v >= -kTwo63 && v < kTwo64) {
        if (v < kTwo63) return Tagged('i', static_cast<std::int64_t>(v));
        return Tagged('i', static_cast<std::uint64_t>(v));
    }
    return Tagged('f', v);  // shortest text that reads back as the same double
}

}  // namespace

std::optional<std::string> EqualityKey(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
        case T::null:
            return std::string("z");
        case T::boolean:
            return std::string(value.get<bool>() ? "b1" : "b0");
        case T::number_integer:
            return Tagged('i', value.get<std::int64_t>());
        case T::number_unsigned:
            return Tagged('i', value.get<std::uint64_t>());
        case T::number_float:
            return FloatKey(value.get<double>());
        case T::string: {
            const auto& text = value.get_ref<const std::string&>();
            std::string key;
            key.reserve(text.size() + 1);
            key.push_back('s');
            key.append(text);
            return key;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace eng::docdb
