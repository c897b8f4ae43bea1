// AesCipher against an independent vector (PBKDF2 and AES-256-CBC computed outside the
// program), its determinism, the empty input, a wrong password and the salt setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_settings.h"
#include "net/aes_cipher.h"
#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace Brevik::Network {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Twenty hex digits make the ten bytes of salt. The tests share this value, so changing it
// invalidates the fixed ciphertexts below.
const auto kSalt = AesCipher::ParseSalt("4b7e1f90a35c62d8e01b");

TEST(AesCipher, MatchesAnIndependentVectorAndRoundTrips) {
    const auto cipher = AesCipher::Create("correct horse", kSalt);
    const auto plain = Bytes("The quick brown fox jumps over the lazy dog");
    // The 43 bytes of text are padded to 48, three cipher blocks, which is why the expected hex
    // has 96 digits.
    const auto encrypted = cipher.Encrypt(plain);
    EXPECT_EQ(eng::crypto::ToHex(encrypted, false),
              "e6d7f8b02ad31450f073a2f081b25b7e2d3da563588feed59742c3de5f5ff6d8"
              "bd552d53446c8d6e4c82e79b11bdb3c2");
    EXPECT_EQ(cipher.Decrypt(encrypted), plain);
    // Deterministic: a second cipher of the same password gives the same bytes.
    EXPECT_EQ(AesCipher::Create("correct horse", kSalt).Encrypt(plain), encrypted);

    // Padding adds at least one byte, so even an empty input becomes one full block of 16 bytes,
    // or 32 hex digits.
    const auto empty = cipher.Encrypt({});
    EXPECT_EQ(eng::crypto::ToHex(empty, false), "578e7f172046c8e7a696a332c6b654fa");
    EXPECT_TRUE(cipher.Decrypt(empty).empty());
}

TEST(AesCipher, AWrongPasswordOrDamagedBytesRaiseCryptoError) {
    const auto encrypted =
        AesCipher::Create("correct horse", kSalt).Encrypt(Bytes("The quick brown fox"));
    // The wrong password gives another key, and the garbled last block then fails the padding
    // check. Password, salt and text are fixed, so the outcome is the same on each run.
    EXPECT_THROW(AesCipher::Create("wrong horse", kSalt).Decrypt(encrypted),
                 eng::crypto::CryptoError);
    auto cut = encrypted;
    // The 19 bytes of text encrypt to 32, and dropping one leaves 31, which is not a whole number
    // of blocks.
    cut.pop_back();
    EXPECT_THROW(AesCipher::Create("correct horse", kSalt).Decrypt(cut), eng::crypto::CryptoError);
}

TEST(AesCipher, TheSaltComesFromTheSettingsAndMustBeTenBytesOfHex) {
    eng::Runtime runtime{eng::RuntimeOptions{}};
    const auto plain = Bytes("abc");
    const auto expected = AesCipher::Create("pw", kSalt).Encrypt(plain);
    // The same salt in upper case must parse to the same bytes, so hex case does not affect the
    // ciphertext.
    GameSettings::Current().Use(
        eng::Settings(nlohmann::json{{"crypto", {{"aesCipherSalt", "4B7E1F90A35C62D8E01B"}}}}));
    EXPECT_EQ(AesCipher::Create("pw").Encrypt(plain), expected);
    // Besides the empty text, these are nine bytes, eleven bytes, and the right length ending in
    // characters that are not hex digits.
    for (const char* bad : {"", "4b7e1f90a35c62d8e0", "4b7e1f90a35c62d8e01b00", "4b7e1f90a35c62d8e0zz"}) {
        GameSettings::Current().Use(eng::Settings(nlohmann::json{{"crypto", {{"aesCipherSalt", bad}}}}));
        // The exception is caught by hand because its message is checked too: it must name the
        // setting, so that whoever configures the program can find the wrong value.
        try {
            (void)AesCipher::Create("pw");
            ADD_FAILURE() << "salt '" << bad << "' taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("crypto.aesCipherSalt"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace Brevik::Network
