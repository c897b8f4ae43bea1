/*
 * Checks the Base64 encoder and decoder against fixed texts and against each other. Known pairs
 * run in both directions, then byte runs of every padding length go through encode and decode. A
 * last table holds texts that must throw Base64Error instead of decoding to something close.
 */
#include "platform/codec/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using eng::codec::Base64Decode;
using eng::codec::Base64DecodeText;
using eng::codec::Base64Encode;
using eng::codec::Base64Error;

TEST(CodecBase64, PublishedVectorsBothWays) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Base64DecodeText(encoded), plain);
    }
    // The 24 bits regroup into the values 62, 63, 60 and 0, so the text holds both symbols that
    // the URL-safe alphabet replaces, and the zero byte must survive decoding.
    std::vector<std::uint8_t> bytes = {0xFB, 0xFF, 0x00};
    EXPECT_EQ(Base64Encode(bytes), "+/8A");
    EXPECT_EQ(Base64Decode("+/8A"), bytes);
}

TEST(CodecBase64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Lengths 256, 255, 254 and 253 leave remainders 1, 0, 2 and 1 modulo 3, which covers two, no
    // and one padding characters.
    for (std::size_t n = 0; n <= 3; ++n) {
        std::vector<std::uint8_t> part(all.begin(), all.end() - static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
}

TEST(CodecBase64, DecodeRejectsBadInput) {
    const char* bad[] = {
        "Zg=",       // length not a multiple of 4
        "Zg==Zg==",  // padding before the end
        "Z===",      // three padding characters
        "=Zg=",      // padding first
        "Zh==",      // unused bits set
        "Zm9=",      // unused bits set
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm-v",      // URL-safe alphabet
        "Zm_v",
        "Zm9\x80",  // byte outside the alphabet
    };
    for (const char* text : bad) {
        EXPECT_THROW(Base64Decode(text), Base64Error) << text;
    }
}

}  // namespace
