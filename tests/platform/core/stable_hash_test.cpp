/*
 * Pins down a 64-bit hash that has to come out the same in every run. One recorded state is hashed
 * and compared with a committed constant, then hashed again by a second run of this same binary,
 * whose printed value is read back through a pipe. The remaining tests are tables of value pairs
 * that fix which inputs must hash alike and which must differ.
 */
#include "platform/core/stable_hash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace eng {
namespace {

// A recorded state as a harness would keep it: units with ids, numbers, positions, names.
std::uint64_t RecordedStateHash() {
    struct Unit {
        int id;
        std::int64_t hp;
        float speed;
        Vector3 position;
        std::string name;
        bool alive;
    };
    // The values sit on the edges of the encoding: a negative zero, an hp that does not fit in 32
    // bits, a very small float and an empty name. Changing any of them calls for a new
    // kRecordedState.
    const std::vector<Unit> units = {
        {1, 1200, 2.5f, {1.0f, -0.0f, 3.25f}, "lead", true},
        {2, 0, 0.0f, {-4.5f, 2.0f, 0.0f}, "wing", false},
        {7, 98765432101LL, 1e-30f, {0.1f, 0.2f, 0.3f}, "", true},
    };
    StableHash h;
    h.Add(static_cast<std::uint64_t>(units.size()));
    // Fields go in one by one, so struct padding never reaches the hash, but their order is part
    // of the result.
    for (const auto& u : units)
        h.Add(u.id).Add(u.hp).Add(u.speed).Add(u.position).Add(u.name).Add(u.alive);
    h.Add(std::vector<double>{0.5, -2.0, 1e300});
    return h.value();
}

// Written when the hash was defined (and checked against an independent reimplementation
// of the byte encoding); a change here breaks every committed state file.
constexpr std::uint64_t kRecordedState = 0xac22b64b78ae3656ull;

TEST(StableHashTest, RecordedStateHasItsCommittedValue) {
    EXPECT_EQ(RecordedStateHash(), kRecordedState) << "got 0x" << std::hex << RecordedStateHash();
}

// Run by the test below in a second process.
TEST(StableHashTest, PrintsTheRecordedStateForAnotherProcess) {
    // Without the variable the test prints nothing and passes, so an ordinary run is not
    // disturbed.
    if (std::getenv("BREVIK_PRINT_STATE_HASH"))
        std::printf("state-hash=%016llx\n", static_cast<unsigned long long>(RecordedStateHash()));
}

TEST(StableHashTest, SameInASecondProcess) {
    // The path uses this process's own pid because /proc/self would mean the shell that popen
    // starts. The filter picks only the printing test; without it the child would run this test
    // too and start further children without end.
    const std::string command =
        "BREVIK_PRINT_STATE_HASH=1 /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=StableHashTest.PrintsTheRecordedStateForAnotherProcess 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // The pipe is read to its end first, so the child can finish writing; a status of 0 also means
    // that its test run passed.
    ASSERT_EQ(pclose(pipe), 0) << out;
    const auto at = out.find("state-hash=");
    ASSERT_NE(at, std::string::npos) << out;
    // The label is 11 characters long and %016llx pads the value to 16 digits, so the cut is exact
    // even with leading zeros.
    EXPECT_EQ(std::stoull(out.substr(at + 11, 16), nullptr, 16), RecordedStateHash());
}

TEST(StableHashTest, WhatCountsAsTheSameValue) {
    const float nan1 = std::numeric_limits<float>::quiet_NaN();
    // Differs from nan1 at least in the sign bit, so hashing the raw bits would tell the two
    // apart.
    const float nan2 = -std::numeric_limits<float>::signaling_NaN();
    struct Case {
        const char* what;
        std::uint64_t a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"-0 and +0 floats", StableHash::Of(-0.0f), StableHash::Of(0.0f), true},
        {"-0 and +0 doubles", StableHash::Of(-0.0), StableHash::Of(0.0), true},
        {"every NaN", StableHash::Of(nan1), StableHash::Of(nan2), true},
        {"int and long of one value", StableHash::Of(5), StableHash::Of(5LL), true},
        {"short and int of one value", StableHash::Of(static_cast<short>(-3)), StableHash::Of(-3),
         true},
        {"texts split differently", StableHash::Of(std::string("ab"), std::string("c")),
         StableHash::Of(std::string("a"), std::string("bc")), false},
        {"order of values", StableHash::Of(1, 2), StableHash::Of(2, 1), false},
        {"float bit patterns", StableHash::Of(1.0f), StableHash::Of(std::nextafter(1.0f, 2.0f)),
         false},
        {"a float and its double", StableHash::Of(0.5f), StableHash::Of(0.5), false},
        {"nothing and a zero", StableHash().value(), StableHash::Of(0), false},
        {"empty text and none", StableHash::Of(std::string()), StableHash().value(), false},
        {"true and 1", StableHash::Of(true), StableHash::Of(1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(StableHash().Add(42).hex().size(), 16u);
}

// Plain char is signed on x86 and unsigned on ARM: a byte must hash the same on both.
TEST(StableHashTest, CharHashesAsItsUnsignedByte) {
    struct Case {
        const char* what;
        std::uint64_t a, b;
    };
    // 0xe9 is 233 as an unsigned byte and 233 - 256 = -23 as a signed one, which is why both
    // numbers appear in the table.
    const char high = static_cast<char>(0xe9);
    const std::vector<Case> cases = {
        {"a high byte as char and as unsigned char", StableHash::Of(high),
         StableHash::Of(static_cast<unsigned char>(0xe9))},
        {"a high byte and its value", StableHash::Of(high), StableHash::Of(233)},
        {"an ASCII char keeps its value", StableHash::Of('A'), StableHash::Of(65)},
        {"signed char is signed everywhere", StableHash::Of(static_cast<signed char>(-23)),
         StableHash::Of(-23)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a, c.b) << c.what;
}

}  // namespace
}  // namespace eng
