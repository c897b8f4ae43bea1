#pragma once
// Hexadecimal text of bytes: two digits per byte, upper case unless asked otherwise.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase = true);
// Either case; an odd length or a non-hex character throws CryptoError.
std::vector<std::uint8_t> FromHex(std::string_view text);

}  // namespace eng::crypto
