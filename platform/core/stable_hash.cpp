/*
 * Folds values into a running 64-bit state byte by byte, counting the bytes as it goes. value()
 * mixes a copy, so adding can continue after a read. The order and width of what is fed are part
 * of the result.
 */
#include "platform/core/stable_hash.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
constexpr std::uint64_t kPrime = 0x100000001b3ull;
}

StableHash& StableHash::AddByte(std::uint8_t b) {
    state_ = (state_ ^ b) * kPrime;
    ++length_;
    return *this;
}

StableHash& StableHash::AddWord(std::uint64_t w) {
    // Shifting takes the lowest byte first on any machine: 0x0102 feeds 02, 01, then six zeros.
    for (int i = 0; i < 8; ++i) AddByte(static_cast<std::uint8_t>(w >> (8 * i)));
    return *this;
}

StableHash& StableHash::Add(float v) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    // -0 and +0 compare equal but differ in the sign bit, so both feed zero. A float feeds four
    // bytes and a double eight, so 1.0f and 1.0 hash differently.
    if (std::isnan(v))
        bits = 0x7fc00000u;
    else if (v == 0.0f)
        bits = 0;
    for (int i = 0; i < 4; ++i) AddByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
}

StableHash& StableHash::Add(double v) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if (std::isnan(v))
        bits = 0x7ff8000000000000ull;
    else if (v == 0.0)
        bits = 0;
    return AddWord(bits);
}

StableHash& StableHash::Add(std::string_view text) {
    AddWord(static_cast<std::uint64_t>(text.size()));
    for (char c : text) AddByte(static_cast<std::uint8_t>(c));
    return *this;
}

StableHash& StableHash::AddBytes(std::span<const std::uint8_t> bytes) {
    // No length is fed, so splitting the same bytes over several calls gives the same hash.
    for (std::uint8_t b : bytes) AddByte(b);
    return *this;
}

std::uint64_t StableHash::value() const {
    // The length and a final avalanche, so short inputs spread over all 64 bits.
    std::uint64_t h = state_ ^ (length_ * 0x9e3779b97f4a7c15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

std::string StableHash::hex() const {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value()));
    return buf;
}

}  // namespace eng
