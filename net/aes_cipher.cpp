/*
 * Derives an AES key and IV from a password and a salt, then encrypts and decrypts with them in
 * CBC mode. Create with a password alone reads the salt as hexadecimal text from the game
 * settings, decodes it through ParseSalt and passes it to the other Create, which does the
 * derivation. Data can be read back only with the same password and salt.
 */
#include "net/aes_cipher.h"

#include <stdexcept>
#include <string>

#include "data/game_settings.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/pbkdf2.h"

namespace Brevik::Network {

namespace {

// Gives -1 for a character that is no hexadecimal digit, which callers must test before doing
// arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::array<std::uint8_t, AesCipher::kSaltBytes> AesCipher::ParseSalt(std::string_view hex) {
    std::array<std::uint8_t, kSaltBytes> salt{};
    // Checked before the loop, which reads two characters per salt byte without further bounds
    // checks.
    if (hex.size() != kSaltBytes * 2)
        throw std::invalid_argument(std::string("setting ") + kSaltSetting + ": needs exactly " +
                                    std::to_string(kSaltBytes) + " bytes as " +
                                    std::to_string(kSaltBytes * 2) + " hexadecimal digits, has " +
                                    std::to_string(hex.size()) + " characters");
    for (std::size_t i = 0; i < kSaltBytes; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument(std::string("setting ") + kSaltSetting +
                                        ": not hexadecimal");
        // The first digit is the high half: "7f" gives 7 * 16 + 15 = 127.
        salt[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return salt;
}

AesCipher AesCipher::Create(std::string_view password) {
    const std::string hex = GameSettings::Current().settings().GetString(kSaltSetting, "");
    const auto salt = ParseSalt(hex);
    return Create(password, salt);
}

AesCipher AesCipher::Create(std::string_view password, std::span<const std::uint8_t> salt) {
    if (salt.size() != kSaltBytes)
        throw std::invalid_argument("AesCipher: the salt must be " + std::to_string(kSaltBytes) +
                                    " bytes");
    // Key first, then the IV, from one stream.
    const auto stream =
        eng::crypto::Pbkdf2HmacSha1(password, salt, kIterations, kKeyBytes + kIvBytes);
    AesCipher cipher;
    // The split has to stay as it is, as does the iteration count: a change to either gives
    // another key or IV, and existing data no longer decrypts.
    std::copy(stream.begin(), stream.begin() + kKeyBytes, cipher.key_.begin());
    std::copy(stream.begin() + kKeyBytes, stream.end(), cipher.iv_.begin());
    return cipher;
}

AesCipher::~AesCipher() {
    // Key material does not outlive the cipher in memory.
    volatile std::uint8_t* k = key_.data();
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // about to die.
    for (std::size_t i = 0; i < key_.size(); ++i) k[i] = 0;
    volatile std::uint8_t* v = iv_.data();
    for (std::size_t i = 0; i < iv_.size(); ++i) v[i] = 0;
}

// Padding adds 1 to 16 bytes, so the result is always longer than the input: 16 bytes become 32.
std::vector<std::uint8_t> AesCipher::Encrypt(std::span<const std::uint8_t> bytes) const {
    return eng::crypto::AesCbcEncrypt(key_, iv_, bytes, eng::crypto::Padding::Pkcs7);
}

std::vector<std::uint8_t> AesCipher::Decrypt(std::span<const std::uint8_t> bytes) const {
    return eng::crypto::AesCbcDecrypt(key_, iv_, bytes, eng::crypto::Padding::Pkcs7);
}

}  // namespace Brevik::Network
