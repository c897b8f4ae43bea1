#pragma once
// PBKDF2 with HMAC-SHA1 (RFC 2898): `length` bytes derived from a password and a salt.
// Drawing n bytes and then m more from a .NET Rfc2898DeriveBytes gives the first n and
// the next m of one length n + m derivation here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace eng::crypto {

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt,
                                         std::uint32_t iterations, std::size_t length);
// The password's bytes as given (UTF-8 text).
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password,
                                         std::span<const std::uint8_t> salt,
                                         std::uint32_t iterations, std::size_t length);

}  // namespace eng::crypto
