/*
 * Converts numbers to and from text with the standard charconv functions, which ignore the locale.
 * The parsers report failure as an empty optional and accept text only when the conversion
 * consumes all of it.
 */
#include "platform/codec/number_text.h"

#include <cmath>

namespace eng::codec::detail {

std::optional<IntegerValue> ParseIntegerText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The sign picks the type, so both halves keep their full range: "18446744073709551615" parses
    // as unsigned, and "-0" ends up as a non-negative zero.
    if (text.front() == '-') {
        std::int64_t s = 0;
        auto r = std::from_chars(first, last, s);
        if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
        return IntegerValue::Of(s);
    }
    std::uint64_t u = 0;
    auto r = std::from_chars(first, last, u);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return IntegerValue::Of(u);
}

std::optional<double> ParseFloatText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double d = 0;
    auto r = std::from_chars(first, last, d, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the finite check.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string FloatText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FloatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Widening 0.1f directly would give 0.10000000149011612; going through its shortest text gives
// 0.1.
double FloatAsDouble(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

}  // namespace eng::codec::detail
