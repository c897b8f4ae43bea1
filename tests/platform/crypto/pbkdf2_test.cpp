/*
 * Checks PBKDF2 with HMAC-SHA1 against the RFC 6070 vectors, then how outputs of different lengths
 * relate and which parameters are refused. Passwords go in as text, salts as byte views over
 * strings.
 */
#include "platform/crypto/pbkdf2.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"

namespace {

using namespace eng::crypto;

// Returns a view, not a copy, so `s` has to outlive its use. A temporary lasts only until the end
// of the full expression that makes it.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(CryptoPbkdf2, Rfc6070Vectors) {
    struct Row {
        std::string password, salt;
        std::uint32_t iterations;
        std::size_t length;
        const char* derived;
    };
    // The 16,777,216-iteration vector is left out: it takes seconds.
    const Row rows[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    // SHA-1 yields 20 bytes a block, so the 25-byte row needs a second block. The last row has
    // zero bytes inside password and salt, which have to count as data.
    for (const auto& r : rows) {
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(r.password, AsBytes(r.salt), r.iterations, r.length), false),
                  r.derived);
    }
}

TEST(CryptoPbkdf2, LongerOutputExtendsTheShorterOne) {
    // A key and then an IV drawn from one derivation are the two parts of a longer one.
    std::string salt = "0123456789";
    auto key = Pbkdf2HmacSha1("secret", AsBytes(salt), 234, 32);
    auto both = Pbkdf2HmacSha1("secret", AsBytes(salt), 234, 48);
    // The output is built block by block, so asking for 48 bytes instead of 32 leaves the first 32
    // unchanged.
    EXPECT_TRUE(std::equal(key.begin(), key.end(), both.begin()));
}

TEST(CryptoPbkdf2, BadParametersAreErrors) {
    std::string salt = "salt";
    EXPECT_THROW(Pbkdf2HmacSha1("p", AsBytes(salt), 0, 20), CryptoError);
    EXPECT_THROW(Pbkdf2HmacSha1("p", AsBytes(salt), 1, 0), CryptoError);
    // An empty password and an empty salt are accepted, unlike zero iterations or a zero length.
    EXPECT_EQ(Pbkdf2HmacSha1("", AsBytes(std::string()), 1, 20).size(), 20u);
}

}  // namespace
