#pragma once
// Modular exponentiation of unsigned big integers given as big-endian bytes (the raw RSA
// operation, no padding scheme). The result is big-endian without leading zero bytes
// (empty for zero). A zero modulus throws CryptoError.
#include <cstdint>
#include <span>
#include <vector>

namespace eng::crypto {

std::vector<std::uint8_t> ModPow(std::span<const std::uint8_t> base,
                                 std::span<const std::uint8_t> exponent,
                                 std::span<const std::uint8_t> modulus);
std::vector<std::uint8_t> ModPow(std::span<const std::uint8_t> base, std::uint64_t exponent,
                                 std::span<const std::uint8_t> modulus);

}  // namespace eng::crypto
