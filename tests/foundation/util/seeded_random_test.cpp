/*
 * Checks a seeded random source for repeatable sequences, half-open ranges and seeds that differ
 * while the clock stands still. Whole lists of draws are compared, since one equal or unequal
 * value would prove little.
 */
#include "player/seeded_random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/runtime/runtime.h"

namespace Brevik {
namespace {

std::vector<float> Floats(SeededRandom& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(random.Range(0.0f, 1.0f));
    return out;
}

TEST(SeededRandom, SameSeedSameSequenceAndReseedRestarts) {
    SeededRandom a(1234), b(1234), c(4321);
    const auto first = Floats(a, 20);
    EXPECT_EQ(first, Floats(b, 20));
    EXPECT_NE(first, Floats(c, 20));
    a.SetSeed(1234);
    EXPECT_EQ(first, Floats(a, 20));
}

TEST(SeededRandom, RangesStayHalfOpen) {
    SeededRandom random(7);
    // The bounds alone would also pass for a source that never reaches its ends. With six possible
    // values, 5000 draws make missing one practically impossible.
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = random.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        sawMin |= v == -3;
        sawTop |= v == 2;
        const float f = random.Range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 2.5f);
    }
    EXPECT_TRUE(sawMin && sawTop) << "every value of the int range comes up";
    // An empty range returns its lower bound, while a reversed one throws.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_THROW(random.Range(6, 5), std::invalid_argument);
    EXPECT_EQ(random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1),
              std::numeric_limits<int>::min());
}

TEST(SeededRandom, RangeDoubleScalesTheGeneratorsNextDouble) {
    // Equal seeds, so g2 is about to draw the same d that g1 gives, and the expected value can be
    // worked out from it.
    SeededRandom::Generator g1(5), g2(5);
    const double d = SeededRandom::NextDouble(g1);
    EXPECT_DOUBLE_EQ(SeededRandom::RangeDouble(g2, 10.0, 20.0), 10.0 + 10.0 * d);
}

TEST(SeededRandom, TwoMadeInTheSameClockTickDrawDifferentSequences) {
    // Ten boxes opened in one frame: the clock stands still between them.
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(eng::RuntimeOptions{.clock = clock});
    std::set<std::vector<float>> sequences;
    for (int i = 0; i < 10; ++i) {
        SeededRandom random;
        sequences.insert(Floats(random, 10));
    }
    EXPECT_EQ(sequences.size(), 10u);
    SeededRandom a;
    const auto first = Floats(a, 10);
    // The clock has not moved since construction, yet reseeding must still change the sequence.
    a.SeedFromClock();
    EXPECT_NE(Floats(a, 10), first);
    // The seeded constructor stays deterministic.
    SeededRandom s1(77), s2(77);
    EXPECT_EQ(Floats(s1, 10), Floats(s2, 10));
}

}  // namespace
}  // namespace Brevik
