/*
 * Feeds a weighted picker known random floats and checks which item each one selects, what the
 * table holds afterwards and which calls throw. Most tests take their floats from ScriptedRandom,
 * which also records how it was asked, and many share the table A=1, B=0, C=3 that AbcPicker
 * builds. The last two tests use SeededRandom instead, so they cover the whole path from seed to
 * item. A picker works through a reference to its random source, so the source is declared first
 * and must live as long as the picker draws.
 */
#include "foundation/util/weighted_picker.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "player/seeded_random.h"

namespace Brevik::Util {
namespace {

// Gives the float draws it was handed, in order.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::deque<float> values) : values_(std::move(values)) {}
    void SetSeed(int) override {}
    // The integer overload takes nothing from the script and is not counted, so floatCalls shows
    // float draws alone.
    int Range(int min, int) override { return min; }
    float Range(float min, float max) override {
        ++floatCalls;
        lastMin = min;
        lastMax = max;
        // front() on an empty deque is undefined behaviour, so a test must script at least one
        // float for each draw it causes. Tests that pass an empty list depend on no draw taking
        // place.
        const float v = values_.front();
        values_.pop_front();
        return v;
    }
    int floatCalls = 0;
    // -1 lies outside the 0 to 1 range that the tests expect, so bounds that were not recorded
    // cannot pass for real ones.
    float lastMin = -1, lastMax = -1;

  private:
    std::deque<float> values_;
};

WeightedPicker<std::string> AbcPicker(RandomSource& random) {
    WeightedPicker<std::string> picker(random);
    picker.Add("A", 1);
    // The zero weight sits in the middle so that the running sums are 1, 1, 4. B's sum is no
    // higher than A's, so a search for the first sum above v passes over B.
    picker.Add("B", 0);
    picker.Add("C", 3);
    return picker;
}

TEST(WeightedPicker, DrawValueSelectsTheFirstRunningSumAboveIt) {
    // Total 4: v = r * 4 truncated. C[0] = 1 is not greater than v = 1, so v = 1 gives C.
    struct Case {
        float r;
        const char* item;
        int weight;
    };
    // The values sit on both sides of the boundary: 0.2499 * 4 = 0.9996 truncates to 0 and gives
    // A, while 0.25 * 4 is exactly 1 and gives C. 0.9999 * 4 = 3.9996 truncates to 3, still below
    // the last sum of 4.
    const Case cases[] = {{0.0f, "A", 1}, {0.2499f, "A", 1}, {0.25f, "C", 3},
                          {0.5f, "C", 3}, {0.75f, "C", 3},   {0.9999f, "C", 3}};
    for (const auto& c : cases) {
        ScriptedRandom random({c.r});
        auto picker = AbcPicker(random);
        const auto [item, weight] = picker.Draw();
        EXPECT_EQ(item, c.item) << "r = " << c.r;
        EXPECT_EQ(weight, c.weight) << "r = " << c.r;
        EXPECT_EQ(random.lastMin, 0.0f);
        EXPECT_EQ(random.lastMax, 1.0f);
        EXPECT_EQ(picker.Count(), 3) << "Draw leaves the table as it was";
    }
}

TEST(WeightedPicker, ZeroWeightItemIsNeverDrawnWhereverItStands) {
    for (float r : {0.0f, 0.3f, 0.6f, 0.99f}) {
        ScriptedRandom random({r});
        WeightedPicker<int> picker(random);
        // Zero weights stand first, in the middle and last, giving the sums 0, 2, 2, 4, 4. For r =
        // 0, v = 0 is not below the first sum 0, so item 1 wins; for r = 0.6, v = 2 passes both
        // sums of 2 and item 3 wins.
        picker.Add(0, 0);
        picker.Add(1, 2);
        picker.Add(2, 0);
        picker.Add(3, 2);
        picker.Add(4, 0);
        const int drawn = picker.Draw().first;
        EXPECT_TRUE(drawn == 1 || drawn == 3) << "r = " << r << " drew " << drawn;
    }
}

TEST(WeightedPicker, RandomValueOfOneStaysInsideTheTable) {
    // A source that gives exactly 1 would push the draw value to the total, past every
    // running sum; the last item with a positive weight wins instead.
    ScriptedRandom random({1.0f});
    WeightedPicker<std::string> picker(random);
    picker.Add("A", 1);
    picker.Add("C", 3);
    // With Z at the end, a fallback to simply the last entry would return Z. The draw value here
    // is 1 * 4 = 4, equal to the total.
    picker.Add("Z", 0);
    EXPECT_EQ(picker.Draw().first, "C");
}

TEST(WeightedPicker, SingleItemAlwaysWinsAndDrawAndRemoveEmptiesTheTable) {
    ScriptedRandom random({0.0f, 0.7f, 0.99f});
    WeightedPicker<std::string> picker(random);
    picker.Add({"A", 5});
    EXPECT_EQ(picker.Draw(), (std::pair<std::string, int>{"A", 5}));
    // Drawing again gives the same pair because Draw does not use the item up. The third scripted
    // float is left for DrawAndRemove.
    EXPECT_EQ(picker.Draw(), (std::pair<std::string, int>{"A", 5}));
    EXPECT_EQ(picker.DrawAndRemove(), (std::pair<std::string, int>{"A", 5}));
    EXPECT_EQ(picker.Count(), 0);
}

TEST(WeightedPicker, DrawAndRemoveTakesOnlyTheDrawnItem) {
    // First 0.5 * 4 = 2 selects C. With C gone the sums are 1 and 1, so the second float gives v =
    // 0 and selects A.
    ScriptedRandom random({0.5f, 0.0f});
    auto picker = AbcPicker(random);
    EXPECT_EQ(picker.DrawAndRemove().first, "C");
    EXPECT_EQ(picker.Count(), 2);
    EXPECT_EQ(picker.TotalWeight(), 1);
    EXPECT_EQ(picker.DrawAndRemove().first, "A");
}

TEST(WeightedPicker, NothingToDrawIsAClearError) {
    // Two floats are scripted although none should be used, so an unwanted draw would show in
    // floatCalls instead of reading an empty deque.
    ScriptedRandom random({0.5f, 0.5f});
    WeightedPicker<int> empty(random);
    EXPECT_THROW(empty.Draw(), std::out_of_range);
    WeightedPicker<int> zeros(random);
    zeros.Add(1, 0);
    zeros.Add(2, 0);
    EXPECT_THROW(zeros.DrawAndRemove(), std::out_of_range);
    EXPECT_EQ(zeros.Count(), 2);
    EXPECT_EQ(random.floatCalls, 0) << "no random number is drawn for an empty table";
}

TEST(WeightedPicker, DuplicateAddFailsAndLeavesTheTable) {
    ScriptedRandom random({});
    auto picker = AbcPicker(random);
    // The new weight of 10 is neither added to C's 3 nor put in its place, which the unchanged
    // total of 4 shows.
    EXPECT_THROW(picker.Add("C", 10), std::invalid_argument);
    EXPECT_EQ(picker.Count(), 3);
    EXPECT_EQ(picker.TotalWeight(), 4);
}

TEST(WeightedPicker, SetWeightChangesPresentItemsOnly) {
    ScriptedRandom random({0.0f});
    auto picker = AbcPicker(random);
    // An absent item is ignored without an error and is not inserted.
    picker.SetWeight("Q", 50);
    EXPECT_EQ(picker.Count(), 3);
    EXPECT_EQ(picker.TotalWeight(), 4);
    // The weights become A=0, B=6, C=3, so the sums are 0, 6, 9 and v = 0 has to pass over A.
    picker.SetWeight("A", 0);
    picker.SetWeight("B", 6);
    EXPECT_EQ(picker.TotalWeight(), 9);
    EXPECT_EQ(picker.Draw().first, "B") << "v = 0 selects the first item with a positive weight";
}

TEST(WeightedPicker, NegativeWeightsAreRejected) {
    ScriptedRandom random({});
    auto picker = AbcPicker(random);
    EXPECT_THROW(picker.Add("D", -1), std::invalid_argument);
    EXPECT_THROW(picker.SetWeight("A", -5), std::invalid_argument);
    EXPECT_EQ(picker.Count(), 3);
    EXPECT_EQ(picker.TotalWeight(), 4);
}

TEST(WeightedPicker, TotalPastThe32BitRangeIsAnOverflowError) {
    ScriptedRandom random({0.5f});
    WeightedPicker<int> picker(random);
    picker.Add(1, std::numeric_limits<int>::max());
    EXPECT_EQ(picker.TotalWeight(), std::numeric_limits<int>::max());
    // This Add is accepted even though the sum no longer fits an int. The range matters when the
    // total is formed, so TotalWeight and Draw are the calls that throw.
    picker.Add(2, 1);
    EXPECT_THROW(picker.TotalWeight(), std::overflow_error);
    EXPECT_THROW(picker.Draw(), std::overflow_error);
}

TEST(WeightedPicker, RowPointersCompareByIdentity) {
    struct Row {
        int id;
    };
    const Row first{7}, twin{7};
    ScriptedRandom random({0.9f});
    WeightedPicker<const Row*> picker(random);
    picker.Add(&first, 1);
    picker.Add(&twin, 1);  // an equal row, but another object
    EXPECT_EQ(picker.Count(), 2);
    // The total is 2, so v = 0.9 * 2 = 1.8 truncates to 1. The first row's sum of 1 is not above
    // it, and the second pointer wins.
    EXPECT_EQ(picker.Draw().first, &twin);
}

TEST(WeightedPicker, SeededDrawsFollowTheWeights) {
    SeededRandom random(20240101);
    auto picker = AbcPicker(random);
    std::map<std::string, int> counts;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) ++counts[picker.Draw().first];
    EXPECT_EQ(counts["B"], 0);
    // 1/4 and 3/4 of the draws, within a wide margin (about 9 standard deviations).
    EXPECT_NEAR(counts["A"], kDraws / 4, 350);
    EXPECT_NEAR(counts["C"], kDraws * 3 / 4, 350);
}

TEST(WeightedPicker, SameSeedGivesTheSameDraws) {
    // Each call builds its own source and picker, so nothing but the seed can make two series
    // differ.
    auto drawSeries = [](int seed) {
        SeededRandom random(seed);
        WeightedPicker<int> picker(random);
        // All weights are positive, so the table never reaches a state with items but nothing to
        // draw, and the loop ends after ten removals.
        for (int i = 0; i < 10; ++i) picker.Add(i, i + 1);
        std::vector<int> drawn;
        while (picker.Count() > 0) drawn.push_back(picker.DrawAndRemove().first);
        return drawn;
    };
    EXPECT_EQ(drawSeries(99), drawSeries(99));
    // Every series holds the same ten numbers, so it is the order that must differ here.
    EXPECT_NE(drawSeries(99), drawSeries(100));
}

}  // namespace
}  // namespace Brevik::Util
