/*
 * Checks that new GUIDs have the version 4 text form and do not repeat, and that random buffers
 * come back filled.
 */
#include "platform/crypto/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/crypto/random.h"

namespace {

TEST(CryptoGuid, Version4TextForm) {
    // The third group starts with the version digit 4, the fourth with 8, 9, a or b, whose top two
    // bits are the variant 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string g = eng::crypto::NewGuid();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(CryptoRandom, FillsTheWholeBuffer) {
    EXPECT_EQ(eng::crypto::RandomBytes(0).size(), 0u);
    // 64 zero bytes from a working generator are beyond chance.
    auto bytes = eng::crypto::RandomBytes(64);
    EXPECT_NE(bytes, std::vector<std::uint8_t>(64, 0));
}

}  // namespace
