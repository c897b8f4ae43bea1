// The binary searches by their edges, and the lerp that runs at once.
#include "foundation/util/list_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/time/action_util.h"
#include "foundation/util/list_util.h"
#include "foundation/util/random_order.h"

namespace Brevik::Util {
namespace {

// LowerBound gives the first index from start whose element is not less than the value, UpperBound
// the first whose element is greater. For 5 from index 0 that is 2 and 4; from index 3 the first 5
// is out of reach, so it is 3 and 4. With no such element the answer is the count, 5.
TEST(ListSearch, BoundsFromAStart) {
    const std::vector<int> list{1, 3, 5, 5, 7};
    struct Case {
        int value, start, lower, upper;
    };
    const Case cases[] = {
        {5, 0, 2, 4}, {5, 3, 3, 4}, {0, 0, 0, 0}, {8, 0, 5, 5}, {7, 0, 4, 5},
        {1, 0, 0, 1}, {5, 5, 5, 5}, {5, 9, 9, 9},  // a start at or past the count comes back
    };
    for (const Case c : cases) {
        EXPECT_EQ(ListSearch::LowerBound(list, c.value, c.start), c.lower)
            << c.value << "@" << c.start;
        EXPECT_EQ(ListSearch::UpperBound(list, c.value, c.start), c.upper)
            << c.value << "@" << c.start;
    }
    EXPECT_EQ(ListSearch::LowerBound(std::vector<int>{}, 3, 2), 2);
    // A negative start is refused, unlike one past the end.
    EXPECT_THROW(ListSearch::UpperBound(list, 3, -1), std::invalid_argument);
}

// Past 2^24 elements a single-precision midpoint rounds up to `high` and reads past the
// end; the integer midpoint stays inside.
TEST(ListSearch, AListPastSinglePrecisionStaysInsideItsBounds) {
    const std::size_t n = (std::size_t{1} << 24) + 3;
    std::vector<std::uint8_t> list(n, 0);
    // Only the last element differs, so the search for the end of the zeros has to narrow down to
    // the final index.
    list.back() = 1;
    EXPECT_EQ(ListSearch::UpperBound(list, std::uint8_t{0}), static_cast<int>(n - 1));
    EXPECT_EQ(ListSearch::LowerBound(list, std::uint8_t{2}), static_cast<int>(n));
}

// Each call passes from + (to - from) * t, with t growing by speed x frameTime while it is at most
// 1. A step of 0.4 stops after 0.8, so the last value is 8 and no closing call with 10 follows.
TEST(ActionUtilLerp, RunsAtOnceAndEndsForAnyStep) {
    struct Case {
        float speed, frameTime;
        std::size_t calls;
        float last;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1, 0.25f, 5, 10},  // t = 0, .25, .5, .75, 1
        {1, 0.4f, 3, 8},    // t = 0, .4, .8
        {0, 0.25f, 1, 10},  // no step: one call with `to`
        {-2, 0.25f, 1, 10}, {nan, 0.25f, 1, 10},
        {1, 0, 1, 10},      {1e-9f, 1, ActionUtil::kMaxLerpSteps, 10},  // capped, the last `to`
    };
    for (const Case c : cases) {
        std::vector<float> seen;
        ActionUtil::LerpNow(
            c.speed, 0, 10, [&](float v) { seen.push_back(v); }, c.frameTime);
        ASSERT_EQ(seen.size(), c.calls) << c.speed << " x " << c.frameTime;
        // A run of one call starts with `to` itself, not with `from`.
        EXPECT_FLOAT_EQ(seen.front(), c.calls == 1 ? 10 : 0);
        EXPECT_FLOAT_EQ(seen.back(), c.last);
    }
    // An empty callback is accepted.
    EXPECT_NO_THROW(ActionUtil::LerpNow(1, 0, 1, nullptr, 0.5f));
}

// Counts the draws it gives (always the top of the range).
class CountingRandom final : public RandomSource {
  public:
    void SetSeed(int) override {}
    // The upper bound is exclusive, so max - 1 picks the last element of a list.
    int Range(int, int max) override {
        ++draws;
        return max - 1;
    }
    // The float form answers with the lower end, and counts as a draw too.
    float Range(float min, float) override {
        ++draws;
        return min;
    }
    int draws = 0;
};

// An empty list throws from Random but gives nullopt from RandomOrDefault. Random on three items
// draws index 2 and returns 3. Pop takes from the back and throws once nothing is left.
TEST(ListUtil, PicksAndPops) {
    CountingRandom random;
    const std::vector<int> one{4};
    EXPECT_EQ(ListUtil::Random(one, random), 4);
    EXPECT_EQ(random.draws, 0) << "a list of one needs no draw";
    const std::vector<int> three{1, 2, 3};
    EXPECT_EQ(ListUtil::Random(three, random), 3);
    EXPECT_EQ(random.draws, 1);
    EXPECT_THROW(ListUtil::Random(std::vector<int>{}, random), std::out_of_range);
    EXPECT_EQ(ListUtil::RandomOrDefault(std::vector<int>{}, random), std::nullopt);
    EXPECT_EQ(ListUtil::RandomOrDefault(three, random), std::optional<int>(3));
    std::vector<int> list{1, 2};
    EXPECT_EQ(ListUtil::Pop(list), 2);
    EXPECT_EQ(ListUtil::Pop(list), 1);
    EXPECT_THROW(ListUtil::Pop(list), std::logic_error);
    EXPECT_EQ(RandomOrder::Random(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(RandomOrder::Random(std::vector<int>{9}), std::optional<int>(9));
}

}  // namespace
}  // namespace Brevik::Util
