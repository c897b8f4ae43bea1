/*
 * Checks ModPow, modular exponentiation on big-endian byte vectors, with results that can be
 * worked out by hand or follow from a theorem. The exponent is given as a plain integer or as
 * bytes. Results carry no leading zeros, so zero is an empty vector.
 */
#include "platform/crypto/big_integer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"

namespace {

using namespace eng::crypto;
using Bytes = std::vector<std::uint8_t>;

TEST(CryptoBigInteger, SmallValues) {
    EXPECT_EQ(ModPow(Bytes{4}, 13, Bytes{0x01, 0xF1}), (Bytes{0x01, 0xBD}));  // 4^13 mod 497 = 445
    EXPECT_EQ(ModPow(Bytes{0}, 5, Bytes{7}), Bytes{});                        // zero has no bytes
    EXPECT_EQ(ModPow(Bytes{9}, 0, Bytes{7}), Bytes{1});
    // Every number is 0 modulo 1.
    EXPECT_EQ(ModPow(Bytes{9}, 3, Bytes{1}), Bytes{});
    EXPECT_EQ(ModPow(Bytes{0x00, 0x00, 0x0C}, 1, Bytes{7}),
              Bytes{5});  // leading zeros, base >= modulus
}

TEST(CryptoBigInteger, TextbookRsaRoundTrip) {
    // n = 61 * 53 = 3233, e = 17, d = 2753.
    Bytes n = {0x0C, 0xA1};
    Bytes c = ModPow(Bytes{65}, 17, n);
    EXPECT_EQ(c, (Bytes{0x0A, 0xE6}));  // 2790
    // 0x0AC1 is d = 2753, passed as bytes; raising 2790 to it gives back 65.
    EXPECT_EQ(ModPow(c, Bytes{0x0A, 0xC1}, n), Bytes{65});
}

TEST(CryptoBigInteger, LargeOperandsFollowFermat) {
    // p = 2^127 - 1 is prime, so 3^(p-1) mod p = 1 and 3^p mod p = 3.
    Bytes p = FromHex("7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    Bytes pMinus1 = FromHex("7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE");
    EXPECT_EQ(ModPow(Bytes{3}, pMinus1, p), Bytes{1});
    EXPECT_EQ(ModPow(Bytes{3}, p, p), Bytes{3});
    // 1024-bit operands: (2^1023)^1 mod (2^1024 - 1) is 2^1023 itself.
    Bytes modulus(128, 0xFF);
    Bytes base(128, 0x00);
    // Sets only the top bit of the 128 bytes, which makes 2^1023.
    base[0] = 0x80;
    EXPECT_EQ(ModPow(base, 1, modulus), base);
}

TEST(CryptoBigInteger, ZeroModulusIsAnError) {
    EXPECT_THROW(ModPow(Bytes{2}, 3, Bytes{}), CryptoError);
    // Bytes that are all zero make a zero modulus just as an empty vector does.
    EXPECT_THROW(ModPow(Bytes{2}, 3, Bytes{0, 0}), CryptoError);
}

}  // namespace
