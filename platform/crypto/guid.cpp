/*
 * Makes a GUID from 16 random bytes by fixing the version and variant bits and cutting the hex
 * text into groups.
 */
#include "platform/crypto/guid.h"

#include <array>

#include "platform/crypto/hex.h"
#include "platform/crypto/random.h"

namespace eng::crypto {

std::string NewGuid() {
    std::array<std::uint8_t, 16> b{};
    FillRandom(b);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    // For example, 0xE5 becomes 0x25, then 0xA5.
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // variant 10xx
    std::string hex = ToHex(b, false);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace eng::crypto
