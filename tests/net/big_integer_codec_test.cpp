// BigIntegerCodec with a test key pair: the test signs blocks with the private half
// (PKCS #1 v1.5 signature padding, or a broken form of it) and the codec reads them with
// the public half. The built-in key's private half is not in the repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/big_integer_codec.h"
#include "platform/crypto/big_integer.h"
#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"

namespace Brevik::Network {
namespace {

using BigIntegerCodecBytes = std::vector<std::uint8_t>;

// Most significant byte first, the order ModPow works in here. The leading byte ab is above 00, so
// each padded block, which starts with 00, is below the modulus and can be signed.
const BigIntegerCodecBytes kModulus = eng::crypto::FromHex(
    "ab7a2ecb476cb8077eb8a740bc697a50d63169b708efd34aef0c30e0393177d7a0ef5c51e1d382812efe5643e096de"
    "bdc01f42ee3ed8a951fb4a68e31451db58436f4ac9c8d5fd8b9fe8ce26ed60a32e01af4c6dc86438539bf393a18eb7"
    "b8baad276c1030b459d9c15bea95e02f3f4631e4f6101b457b417d08e5aba5e98c69");
// The private exponent matching kModulus, in the same byte order. Only Sign uses it; the codec is
// given the public half alone.
const BigIntegerCodecBytes kPrivate = eng::crypto::FromHex(
    "8b520f38ec0422153cd94c52a5825175e2416d71e019f2a31c4bdc5e2139d6f3e3f6f61c350dc327b085c69309a3aa"
    "bfa29c03a64c7b7e3e749c0552124d5b972af5b992de3188770c9ccce595e9aad75fa3d9fefdd68bca588f3926751c"
    "ef549e1582231b9f421c8aed432b644494ae58e43568ab0c7644d080627bc0dfa17d");

// Builds the public key as the codec's constructor takes it: a zeroed header with the exponent at
// offset 16, then the modulus. Both numbers are stored least significant byte first, hence the
// reverse iterators.
BigIntegerCodecBytes Blob() {
    BigIntegerCodecBytes blob(BigIntegerCodec::kHeaderBytes, 0);
    blob[16] = 0x01;  // 65537, least significant byte first
    blob[17] = 0x00;
    blob[18] = 0x01;
    blob.insert(blob.end(), kModulus.rbegin(), kModulus.rend());
    return blob;
}

// A 128-byte plaintext block: 00 01, `ffs` FF, 00, text (FF fill up to the block when
// ffs is negative: the proper form).
BigIntegerCodecBytes Padded(std::string_view text, int ffs = -1, std::uint8_t second = 0x01,
                            std::uint8_t separator = 0x00) {
    // Two leading bytes and the separator take 3 of the 128. For "hello" the fill is 128 - 3 - 5 =
    // 120, so the text ends exactly at the block's end. In this form the text can be at most 125
    // bytes.
    const int fill = ffs < 0 ? static_cast<int>(128 - 3 - text.size()) : ffs;
    BigIntegerCodecBytes block{0x00, second};
    block.insert(block.end(), static_cast<std::size_t>(fill), 0xFF);
    block.push_back(separator);
    block.insert(block.end(), text.begin(), text.end());
    // Matters only for an explicit `ffs`: with 7 the block is 2 + 7 + 1 + 5 = 15 bytes, and 113
    // zeros follow the text.
    block.resize(128, 0x00);
    return block;
}

BigIntegerCodecBytes Sign(const BigIntegerCodecBytes& plain) {
    auto raw = eng::crypto::ModPow(plain, kPrivate, kModulus);
    // A result with leading zero bytes may come back shorter than a block; the zeros go in front,
    // since the value is big-endian and the codec splits its input every 128 bytes.
    BigIntegerCodecBytes block(128 - raw.size(), 0);
    block.insert(block.end(), raw.begin(), raw.end());
    return block;
}

BigIntegerCodecBytes Join(std::initializer_list<BigIntegerCodecBytes> parts) {
    BigIntegerCodecBytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(BigIntegerCodec, ATableOfSignedInputs) {
    const BigIntegerCodec codec(Blob());
    const BigIntegerCodecBytes hello = Sign(Padded("hello"));
    const BigIntegerCodecBytes world = Sign(Padded(" world"));
    // "é" split across two blocks: C3 ends one, A9 starts the next.
    const BigIntegerCodecBytes splitA = Sign(Padded("caf\xC3"));
    // Neither half is valid UTF-8 by itself, so the text may only be checked after the blocks are
    // joined.
    const BigIntegerCodecBytes splitB = Sign(Padded("\xA9!"));
    struct Case {
        const char* what;
        BigIntegerCodecBytes input;
        bool strip;
        const char* text;  // null: an error
    };
    BigIntegerCodecBytes unsigned_(128, 0x5A);
    // A first byte of 01 keeps this block below the modulus, so it gets past the range check and
    // must be caught by its padding. The all-FF block next to it is the one that fails on range.
    unsigned_[0] = 0x01;
    BigIntegerCodecBytes aboveModulus(128, 0xFF);
    BigIntegerCodecBytes tooShort(hello.begin(), hello.begin() + 100);
    BigIntegerCodecBytes extra = hello;
    extra.push_back(0);
    extra.push_back(0);
    // Strip removes one code point at each end, not one byte: 2 bytes of é and 3 of € in the
    // multi-byte row, and a single character leaves nothing. PKCS #1 v1.5 asks for at least eight
    // FF bytes, so seven fail. The row with separator 7F does hold zeros after its text, but the
    // 00 must follow the FF run directly.
    const Case cases[] = {
        {"one whole block", hello, false, "hello"},
        {"two blocks joined", Join({hello, world}), false, "hello world"},
        {"a character across blocks", Join({splitA, splitB}), false, "caf\xC3\xA9!"},
        {"strip drops the outer code points", Sign(Padded("\"quoted\"")), true, "quoted"},
        {"strip of multi-byte ends", Sign(Padded("\xC3\xA9mid\xE2\x82\xAC")), true, "mid"},
        {"strip of one character", Sign(Padded("x")), true, ""},
        {"an empty text", Sign(Padded("")), false, ""},
        {"130 bytes: no whole number of blocks", extra, false, nullptr},
        {"shorter than a block", tooShort, false, nullptr},
        {"empty input", BigIntegerCodecBytes{}, false, nullptr},
        {"a block never signed", unsigned_, false, nullptr},
        {"a block at or above the modulus", aboveModulus, false, nullptr},
        {"encryption padding 00 02", Sign(Padded("hello", -1, 0x02)), false, nullptr},
        {"seven FF bytes only", Sign(Padded("hello", 7)), false, nullptr},
        {"no 00 after the FF run", Sign(Padded("hello", 8, 0x01, 0x7F)), false, nullptr},
        {"not UTF-8", Sign(Padded("ab\xC3\x28")), false, nullptr},
        {"a lone continuation byte", Sign(Padded("\x80")), false, nullptr},
        {"good block then a bad one", Join({hello, unsigned_}), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            EXPECT_EQ(codec.DecodeWith(c.input, c.strip), c.text);
        } else {
            // A bad block anywhere fails the whole input; the text of a good block before it is
            // not handed out.
            EXPECT_THROW((void)codec.DecodeWith(c.input, c.strip), eng::crypto::CryptoError);
        }
    }
}

TEST(BigIntegerCodec, TheBuiltInKeyRefusesBlocksOfAnotherKey) {
    // The block is well formed under the test key, so only the difference of keys can make it
    // fail.
    EXPECT_THROW((void)BigIntegerCodec::Decode(Sign(Padded("hello")), false),
                 eng::crypto::CryptoError);
    BigIntegerCodecBytes shortBlob = Blob();
    // The missing byte is the modulus's most significant one. The constructor has to notice the
    // length, before any decoding.
    shortBlob.pop_back();
    EXPECT_THROW(BigIntegerCodec{shortBlob}, eng::crypto::CryptoError);
}

}  // namespace
}  // namespace Brevik::Network
