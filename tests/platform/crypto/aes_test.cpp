/*
 * Checks AES-CBC encryption and decryption against published vectors, then two padding schemes and
 * the errors for bad input. Hex text is decoded by FromHex, passed through AesCbcEncrypt or
 * AesCbcDecrypt, and compared as hex or bytes. Padding::None doubles as a probe: decrypting with
 * it leaves the padding visible, and encrypting with it lets a test choose the padding bytes by
 * hand.
 */
#include "platform/crypto/aes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"

namespace {

using namespace eng::crypto;
using Bytes = std::vector<std::uint8_t>;

// One CBC example, all in hex. `plain` is whole 16-byte blocks, since it is encrypted without
// padding, and `cipher` is in lower case because it is compared as text with ToHex(..., false).
struct Vector {
    const char* name;
    const char* key;
    const char* iv;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C (one block; CBC with a zero IV is the bare cipher) and
// NIST SP 800-38A F.2.1 / F.2.5 (four CBC blocks).
const Vector kVectors[] = {
    {"FIPS-197 C.1 AES-128", "000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.3 AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00000000000000000000000000000000", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {"SP 800-38A F.2.1 CBC-AES128", "2b7e151628aed2a6abf7158809cf4f3c",
     "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"SP 800-38A F.2.5 CBC-AES256",
     "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

// Each direction is compared with the published bytes, because a round trip alone would hide a
// mistake that encryption and decryption share.
TEST(CryptoAes, PublishedVectorsBothWays) {
    for (const auto& v : kVectors) {
        Bytes key = FromHex(v.key), iv = FromHex(v.iv), plain = FromHex(v.plain);
        EXPECT_EQ(ToHex(AesCbcEncrypt(key, iv, plain, Padding::None), false), v.cipher) << v.name;
        EXPECT_EQ(AesCbcDecrypt(key, iv, FromHex(v.cipher), Padding::None), plain) << v.name;
    }
}

// The keys and IV of the SP 800-38A vectors above, decoded once; the tests below only read them.
const Bytes kKey16 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kKey32 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");

TEST(CryptoAes, Pkcs7PadsEveryLengthAndRoundTrips) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 33u}) {
        Bytes plain(n, 0x5A);
        Bytes cipher = AesCbcEncrypt(kKey32, kIv, plain, Padding::Pkcs7);
        // Padding is added even to a full last block: n = 15 gives (0 + 1) * 16 = 16, n = 16 gives
        // 32 and n = 33 gives 48.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(AesCbcDecrypt(kKey32, kIv, cipher, Padding::Pkcs7), plain) << n;
        Bytes raw = AesCbcDecrypt(kKey32, kIv, cipher, Padding::None);
        // n = 15 gives 1 and n = 33 gives 15; n = 0 and n = 16 give a whole block of 16, never 0.
        const std::size_t pad = 16 - n % 16;
        EXPECT_EQ(Bytes(raw.end() - static_cast<std::ptrdiff_t>(pad), raw.end()),
                  Bytes(pad, static_cast<std::uint8_t>(pad)));
    }
    // Deterministic: the same input gives the same output.
    EXPECT_EQ(AesCbcEncrypt(kKey32, kIv, Bytes{1, 2, 3}, Padding::Pkcs7),
              AesCbcEncrypt(kKey32, kIv, Bytes{1, 2, 3}, Padding::Pkcs7));
}

TEST(CryptoAes, Iso10126FillsWithRandomBytesEndingInTheLength) {
    Bytes plain = {'h', 'e', 'l', 'l', 'o'};
    // Key, IV and text are the same in both calls, so only the random filler can make the results
    // differ. Five bytes of data leave 11 to fill: 10 random ones and the length.
    Bytes a = AesCbcEncrypt(kKey16, kIv, plain, Padding::Iso10126);
    Bytes b = AesCbcEncrypt(kKey16, kIv, plain, Padding::Iso10126);
    ASSERT_EQ(a.size(), 16u);
    EXPECT_NE(a, b);  // 10 random filler bytes
    for (const Bytes& c : {a, b}) {
        Bytes raw = AesCbcDecrypt(kKey16, kIv, c, Padding::None);
        EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 5), plain);
        EXPECT_EQ(raw.back(), 11);
        EXPECT_EQ(AesCbcDecrypt(kKey16, kIv, c, Padding::Iso10126), plain);
    }
    // A full block still gets a block of padding. Without it, decryption would take the last data
    // byte, 7 here, for a padding length.
    Bytes full(16, 7);
    Bytes twoBlocks = AesCbcEncrypt(kKey16, kIv, full, Padding::Iso10126);
    ASSERT_EQ(twoBlocks.size(), 32u);
    EXPECT_EQ(AesCbcDecrypt(kKey16, kIv, twoBlocks, Padding::Iso10126), full);
}

// ISO 10126 trusts the last byte alone and drops that many bytes, which leaves 16 - 11 = 5 here.
// PKCS #7 compares every padding byte and so refuses the same block.
TEST(CryptoAes, Iso10126DecryptChecksOnlyTheLastByte) {
    // Hand-padded block: 5 bytes of data, 10 arbitrary filler bytes, then the length 11.
    Bytes block = {'H',  'E',  'L',  'L',  'O',  0xDE, 0xAD, 0xBE,
                   0xEF, 0x00, 0x0B, 0x10, 0xFF, 0x01, 0x42, 0x0B};
    Bytes cipher = AesCbcEncrypt(kKey16, kIv, block, Padding::None);
    EXPECT_EQ(AesCbcDecrypt(kKey16, kIv, cipher, Padding::Iso10126),
              (Bytes{'H', 'E', 'L', 'L', 'O'}));
    // The same block is not PKCS #7: its filler bytes are not all 11.
    EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, cipher, Padding::Pkcs7), CryptoError);
}

TEST(CryptoAes, BadPaddingIsAnError) {
    // Encrypts one block of `rest` bytes ending in `last`, without padding, so that decryption
    // under the right key meets exactly this padding length.
    auto lastByte = [](std::uint8_t last, std::uint8_t rest) {
        Bytes block(16, rest);
        block.back() = last;
        return AesCbcEncrypt(kKey16, kIv, block, Padding::None);
    };
    for (Padding p : {Padding::Pkcs7, Padding::Iso10126}) {
        // A padding length has to lie between 1 and 16, so 0, 17 and 255 are refused under both
        // schemes.
        EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, lastByte(0, 0), p), CryptoError);
        EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, lastByte(17, 17), p), CryptoError);
        EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, lastByte(0xFF, 0xFF), p), CryptoError);
    }
    // 16 is the largest valid length: the whole block is padding and the message is empty.
    EXPECT_EQ(AesCbcDecrypt(kKey16, kIv, lastByte(16, 16), Padding::Pkcs7), Bytes{});
    // The loop above already requires this input to throw; here the text of the message is
    // compared.
    try {
        AesCbcDecrypt(kKey16, kIv, lastByte(0, 0), Padding::Pkcs7);
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "AES padding is invalid (wrong key or damaged data)");
    }
}

TEST(CryptoAes, WrongSizesAreClearErrors) {
    Bytes block(16, 0);
    for (std::size_t keySize : {0u, 15u, 17u, 31u, 33u}) {
        try {
            AesCbcEncrypt(Bytes(keySize, 1), kIv, block, Padding::Pkcs7);
            FAIL() << keySize;
        } catch (const CryptoError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "AES key must be 16, 24 or 32 bytes, got " + std::to_string(keySize));
        }
        EXPECT_THROW(AesCbcDecrypt(Bytes(keySize, 1), kIv, block, Padding::Pkcs7), CryptoError);
    }
    // 24 bytes, AES-192, is accepted too, though no vector above covers its output.
    EXPECT_NO_THROW(AesCbcEncrypt(Bytes(24, 1), kIv, block, Padding::Pkcs7));
    EXPECT_THROW(AesCbcEncrypt(kKey16, Bytes(15, 0), block, Padding::Pkcs7), CryptoError);
    // Without padding the data has to be whole blocks already, so 15 bytes cannot be encrypted.
    EXPECT_THROW(AesCbcEncrypt(kKey16, kIv, Bytes(15, 0), Padding::None), CryptoError);
    EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, Bytes(17, 0), Padding::Pkcs7), CryptoError);
    // PKCS #7 output is at least one block long, so an empty ciphertext is an error there, while
    // without padding it is an empty message.
    EXPECT_THROW(AesCbcDecrypt(kKey16, kIv, Bytes{}, Padding::Pkcs7), CryptoError);
    EXPECT_EQ(AesCbcDecrypt(kKey16, kIv, Bytes{}, Padding::None), Bytes{});
}

}  // namespace
