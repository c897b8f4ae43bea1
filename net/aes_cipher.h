#pragma once
// AesCipher: AES-256-CBC with PKCS #7 padding under a key and IV drawn from one
// PBKDF2-HMAC-SHA1 stream (234 iterations) over a password and a 10-byte salt (the
// setting crypto.aesCipherSalt, 20 hexadecimal digits). The cipher is deterministic (the
// same password and bytes always give the same output) and unauthenticated: it hides
// bytes, it proves nothing about who made them, and a tampered ciphertext may decrypt to
// garbage without an error. Decrypting with the wrong password usually fails the padding
// check (eng::crypto::CryptoError); nothing is caught here.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Brevik::Network {

class AesCipher {
  public:
    static constexpr std::size_t kSaltBytes = 10;
    static constexpr std::uint32_t kIterations = 234;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kIvBytes = 16;
    static constexpr const char* kSaltSetting = "crypto.aesCipherSalt";

    // The salt from the settings; std::invalid_argument naming the setting when it is
    // missing or not exactly 10 bytes of hexadecimal.
    static AesCipher Create(std::string_view password);
    static AesCipher Create(std::string_view password, std::span<const std::uint8_t> salt);
    // 20 hexadecimal digits to 10 bytes; std::invalid_argument naming the setting otherwise.
    static std::array<std::uint8_t, kSaltBytes> ParseSalt(std::string_view hex);

    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> bytes) const;

    ~AesCipher();
    AesCipher(AesCipher&&) = default;
    AesCipher& operator=(AesCipher&&) = default;
    AesCipher(const AesCipher&) = delete;
    AesCipher& operator=(const AesCipher&) = delete;

  private:
    AesCipher() = default;
    std::array<std::uint8_t, kKeyBytes> key_{};
    std::array<std::uint8_t, kIvBytes> iv_{};
};

}  // namespace Brevik::Network
