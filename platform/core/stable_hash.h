#pragma once
// StableHash: a 64-bit hash of recorded state that is the same on every machine, byte
// order and build: values are fed as explicit little-endian bytes of fixed width (every
// integer as 64 bits, so int and long agree; a char as its unsigned byte value, whether
// char is signed or not), floats by their bit pattern with -0 made +0
// and every NaN made the one quiet NaN, texts with their length first (so "ab"+"c" and
// "a"+"bc" differ). The mix is FNV-1a 64 with a final avalanche; the value is part of the
// contract: state hashes kept in committed files stay valid across releases.
//   eng::StableHash h;  h.Add(hp).Add(position).Add(name);  h.value(); h.hex();
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class StableHash {
  public:
    StableHash& Add(bool v) { return AddByte(v ? 1 : 0); }
    // Plain char is signed on some targets and unsigned on others: a byte is 0..255.
    StableHash& Add(char v) { return AddWord(static_cast<unsigned char>(v)); }
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) StableHash& Add(I v) {
        if constexpr (std::is_signed_v<I>)
            return AddWord(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
        else
            return AddWord(static_cast<std::uint64_t>(v));
    }
    template <class E>
    requires std::is_enum_v<E> StableHash& Add(E v) {
        return Add(static_cast<std::underlying_type_t<E>>(v));
    }
    StableHash& Add(float v);
    StableHash& Add(double v);
    StableHash& Add(std::string_view text);
    StableHash& Add(const char* text) { return Add(std::string_view(text)); }
    StableHash& Add(const std::string& text) { return Add(std::string_view(text)); }
    StableHash& Add(const Vector2& v) { return Add(v.x).Add(v.y); }
    StableHash& Add(const Vector3& v) { return Add(v.x).Add(v.y).Add(v.z); }
    StableHash& Add(const Quaternion& q) { return Add(q.x).Add(q.y).Add(q.z).Add(q.w); }
    StableHash& Add(const Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    // A list: its length, then each item.
    template <class T>
    StableHash& Add(const std::vector<T>& items) {
        Add(static_cast<std::uint64_t>(items.size()));
        for (const auto& item : items) Add(item);
        return *this;
    }
    // Raw bytes, as they are (the caller fixes their order).
    StableHash& AddBytes(std::span<const std::uint8_t> bytes);

    std::uint64_t value() const;
    // 16 lower-case hex digits.
    std::string hex() const;

    template <class... T>
    static std::uint64_t Of(const T&... values) {
        StableHash h;
        (h.Add(values), ...);
        return h.value();
    }

  private:
    StableHash& AddByte(std::uint8_t b);
    StableHash& AddWord(std::uint64_t w);

    std::uint64_t state_ = 0xcbf29ce484222325ull;
    std::uint64_t length_ = 0;
};

}  // namespace eng
