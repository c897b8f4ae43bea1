#pragma once
// Masked<T>: a value kept in memory combined with a key of its own instance, so that it is
// never stored as itself (a memory scanner finds no plain copy). It is read and written only
// through Get and Set, and gives back exactly what was stored: every bit pattern of the
// integers and floats (INT64_MIN, -0.0f, NaN payloads) and every byte of a text (empty,
// non-ASCII, embedded NULs).
// T: 32- and 64-bit integers (signed or unsigned), float, double, std::string.
// Copies hold the same value under a fresh key; comparison is by value (for floats with
// the float's own ==, so NaN is unequal to itself). This is obfuscation, not cryptography.
// An instance is not thread-safe; distinct instances may be used on distinct threads.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace eng {

namespace protect {
// A new key for a masked value: never 0, different from call to call.
std::uint64_t NextKey() noexcept;
}  // namespace protect

namespace detail {

template <class T>
concept MaskedNumber = (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                        (sizeof(T) == 4 || sizeof(T) == 8)) ||
                       std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
using MaskBits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

}  // namespace detail

template <class T>
class Masked;

template <detail::MaskedNumber T>
class Masked<T> {
  public:
    using Bits = detail::MaskBits<T>;

    Masked() noexcept : Masked(T{}) {}
    Masked(T value) noexcept : key_(NewKey()) { Set(value); }
    Masked(const Masked& other) noexcept : Masked(other.Get()) {}
    Masked& operator=(const Masked& other) noexcept {
        Set(other.Get());
        return *this;
    }
    Masked& operator=(T value) noexcept {
        Set(value);
        return *this;
    }

    T Get() const noexcept { return std::bit_cast<T>(static_cast<Bits>(stored_ ^ key_)); }
    void Set(T value) noexcept { stored_ = std::bit_cast<Bits>(value) ^ key_; }
    operator T() const noexcept { return Get(); }

    // Read-modify-write in T's own arithmetic; the caller keeps within range, as with a T.
    Masked& operator+=(T delta) noexcept {
        Set(static_cast<T>(Get() + delta));
        return *this;
    }
    Masked& operator-=(T delta) noexcept {
        Set(static_cast<T>(Get() - delta));
        return *this;
    }

    friend bool operator==(const Masked& a, const Masked& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Masked& a, T b) noexcept { return a.Get() == b; }

  private:
    static Bits NewKey() noexcept {
        const auto key = static_cast<Bits>(protect::NextKey());
        return key != 0 ? key : static_cast<Bits>(0x9E3779B97F4A7C15ull);
    }

    Bits key_;
    Bits stored_ = 0;
};

template <>
class Masked<std::string> {
  public:
    Masked() : key_(protect::NextKey()) {}
    Masked(std::string_view value) : key_(protect::NextKey()) { Set(value); }
    Masked(const char* value) : Masked(std::string_view(value)) {}
    Masked(const std::string& value) : Masked(std::string_view(value)) {}
    Masked(const Masked& other) : Masked(other.Get()) {}
    Masked(Masked&& other) noexcept : key_(other.key_), stored_(std::move(other.stored_)) {
        other.key_ = protect::NextKey();
        other.stored_.clear();
    }
    Masked& operator=(const Masked& other) {
        if (this != &other) Set(other.Get());
        return *this;
    }
    Masked& operator=(Masked&& other) noexcept {
        if (this != &other) {
            std::swap(key_, other.key_);
            std::swap(stored_, other.stored_);
        }
        return *this;
    }
    Masked& operator=(std::string_view value) {
        Set(value);
        return *this;
    }

    std::string Get() const {
        std::string out(stored_.size(), '\0');
        for (std::size_t i = 0; i < stored_.size(); ++i) out[i] = Apply(stored_[i], i);
        return out;
    }
    void Set(std::string_view value) {
        stored_.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) stored_[i] = Apply(value[i], i);
    }
    operator std::string() const { return Get(); }
    bool empty() const noexcept { return stored_.empty(); }
    std::size_t size() const noexcept { return stored_.size(); }

    friend bool operator==(const Masked& a, const Masked& b) {
        if (a.stored_.size() != b.stored_.size()) return false;
        for (std::size_t i = 0; i < a.stored_.size(); ++i)
            if (a.Apply(a.stored_[i], i) != b.Apply(b.stored_[i], i)) return false;
        return true;
    }
    friend bool operator==(const Masked& a, std::string_view b) {
        if (a.stored_.size() != b.size()) return false;
        for (std::size_t i = 0; i < b.size(); ++i)
            if (a.Apply(a.stored_[i], i) != b[i]) return false;
        return true;
    }
    friend bool operator==(const Masked& a, const std::string& b) {
        return a == std::string_view(b);
    }
    friend bool operator==(const Masked& a, const char* b) { return a == std::string_view(b); }

  private:
    // Each position takes its own byte of the key, turned by the position.
    char Apply(char c, std::size_t i) const noexcept {
        const std::uint64_t k = std::rotl(key_, static_cast<int>((i * 11) & 63));
        return static_cast<char>(static_cast<unsigned char>(c) ^
                                 static_cast<unsigned char>(k ^ (k >> 29) ^ i));
    }

    std::uint64_t key_;
    std::string stored_;
};

}  // namespace eng
