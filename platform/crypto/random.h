#pragma once
// Random bytes from OpenSSL's cryptographic generator.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::crypto {

void FillRandom(std::span<std::uint8_t> out);
std::vector<std::uint8_t> RandomBytes(std::size_t count);

}  // namespace eng::crypto
