#pragma once
// Composite formatting in the manner of .NET's String.Format, culture-invariant.
//
//   Format("{0} has {1:N0} gold", name, gold)      -> "Aya has 12,345 gold"
//   Format("week_{0:D3}", 7)                       -> "week_007"
//   Format("[{0,5}|{1,-5}]", 42, "ab")             -> "[   42|ab   ]"
//
// Items are "{index[,alignment][:format]}"; "{{" and "}}" stand for braces. Numbers take
// the standard formats D[n] (integers), X[n] (integers), N[n], F[n], P[n] (times 100,
// with " %"), E[n], G[n], R, and custom formats built of 0 # . , % ; and quoted literals.
// Text and bool arguments ignore the format part. An index past the arguments, a brace
// out of place or a format the argument does not take throws FormatStringError.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/codec/codec_error.h"
#include "platform/codec/number_text.h"

namespace eng::codec {

// One argument of Format; refers to, does not copy, a text argument.
class FormatArg {
  public:
    enum class Kind { Bool, Signed, Unsigned, Float, Double, Text };

    FormatArg(bool v) : kind_(Kind::Bool), bool_(v) {}
    template <class I>
    requires detail::IntegerLike<I> FormatArg(I v) : bits_(static_cast<int>(sizeof(I) * 8)) {
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Signed;
            signed_ = v;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = v;
        }
    }
    FormatArg(float v) : kind_(Kind::Float), double_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const char* v)
        : kind_(Kind::Text), text_(v ? std::string_view(v) : std::string_view()) {}
    // Characters and enums have no single obvious text: convert them explicitly.
    FormatArg(char) = delete;
    template <class E>
    requires std::is_enum_v<E> FormatArg(E)
    = delete;

    Kind kind() const { return kind_; }
    bool boolValue() const { return bool_; }
    std::int64_t signedValue() const { return signed_; }
    std::uint64_t unsignedValue() const { return unsigned_; }
    double doubleValue() const { return double_; }
    std::string_view text() const { return text_; }
    int bits() const { return bits_; }

  private:
    Kind kind_ = Kind::Text;
    bool bool_ = false;
    int bits_ = 64;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0;
    std::string_view text_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

// One value with one format specifier, as "{0:spec}" would give it.
std::string FormatValue(const FormatArg& value, std::string_view spec = {});

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(format, list);
}

}  // namespace eng::codec
