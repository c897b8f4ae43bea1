#pragma once
// Exact conversions between numbers and their text, shared by the codecs: integers never
// pass through double, floating-point text is the shortest form that reads back the same.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng::codec::detail {

// A whole number of either sign, each half exact.
struct IntegerValue {
    bool negative = false;
    std::int64_t signedValue = 0;     // when negative
    std::uint64_t unsignedValue = 0;  // otherwise

    static IntegerValue Of(std::int64_t v) {
        if (v < 0) return {true, v, 0};
        return {false, 0, static_cast<std::uint64_t>(v)};
    }
    static IntegerValue Of(std::uint64_t v) { return {false, 0, v}; }

    template <class V>
    bool FitsIn() const {
        return negative ? std::in_range<V>(signedValue) : std::in_range<V>(unsignedValue);
    }
    template <class V>
    V As() const {
        return negative ? static_cast<V>(signedValue) : static_cast<V>(unsignedValue);
    }
};

// "123", "-45": digits only, no sign "+", no spaces, no fraction.
std::optional<IntegerValue> ParseIntegerText(std::string_view text);
// A finite decimal number ("1.5", "-2e3").
std::optional<double> ParseFloatText(std::string_view text);

std::string FloatText(double v);
std::string FloatText(float v);
// The double whose shortest text is the float's shortest text (0.1f becomes 0.1).
double FloatAsDouble(float v);

template <class V>
std::string IntegerText(V v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class V>
constexpr std::string_view IntegerTypeName() {
    if constexpr (std::is_signed_v<V>) {
        switch (sizeof(V)) {
            case 1:
                return "int8";
            case 2:
                return "int16";
            case 4:
                return "int32";
            default:
                return "int64";
        }
    } else {
        switch (sizeof(V)) {
            case 1:
                return "uint8";
            case 2:
                return "uint16";
            case 4:
                return "uint32";
            default:
                return "uint64";
        }
    }
}

// Integral types read as numbers (bool and the character types are not numbers here).
template <class V>
concept IntegerLike =
    std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char> &&
    !std::is_same_v<V, char8_t> && !std::is_same_v<V, char16_t> && !std::is_same_v<V, char32_t> &&
    !std::is_same_v<V, wchar_t>;

}  // namespace eng::codec::detail
