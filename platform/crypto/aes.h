#pragma once
// AES in CBC mode with a 128-bit block. Keys of 16, 24 or 32 bytes (AES-128/192/256),
// IVs of 16 bytes; both always from the caller.
//   Pkcs7:    every pad byte holds the pad length (1..16); decryption checks them all.
//   Iso10126: random pad bytes, the last holds the pad length; decryption checks only
//             that the last byte is 1..16, as ISO 10126 readers do.
//   None:     the input must be whole blocks.
// A wrong key or IV size, a ciphertext that is not whole blocks, or a bad padding throws
// CryptoError.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng::crypto {

inline constexpr std::size_t kAesBlockSize = 16;

enum class Padding { None, Pkcs7, Iso10126 };

std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> plaintext, Padding padding);

std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext, Padding padding);

}  // namespace eng::crypto
