/*
 * Checks that generated push keys are unique and keep growing, within one millisecond, across
 * milliseconds and when the clock steps back. The generator takes its time from a FakeTime that
 * the tests move by hand and its randomness from a fixed seed, so each run repeats exactly.
 */
#include "platform/cloud/push_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/node_order.h"

using eng::cloud::PushIdGenerator;
using Clock = std::chrono::system_clock;

namespace {

// fn() captures this, so a generator sees each later change of now. The FakeTime has to outlive
// the generator and stay at its address.
struct FakeTime {
    Clock::time_point now = Clock::time_point(std::chrono::milliseconds(1'700'000'000'000));
    PushIdGenerator::UtcNow fn() {
        return [this] { return now; };
    }
};

}  // namespace

TEST(CloudPushId, KeysAreTwentyCharactersOfTheOrderedAlphabet) {
    FakeTime t;
    PushIdGenerator gen(t.fn(), 7);
    const std::string key = gen.Next();
    ASSERT_EQ(key.size(), 20u);
    const std::string alphabet = PushIdGenerator::kAlphabet;
    // A sorted alphabet makes byte order of keys agree with the order of their digits.
    EXPECT_TRUE(std::is_sorted(alphabet.begin(), alphabet.end()));
    for (char c : key) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
}

TEST(CloudPushId, KeysSortByTimeAndAreUniqueWithinOneMillisecond) {
    FakeTime t;
    PushIdGenerator gen(t.fn(), 7);
    std::vector<std::string> keys;
    for (int ms = 0; ms < 5; ++ms) {
        for (int i = 0; i < 200; ++i) keys.push_back(gen.Next());  // same millisecond
        t.now += std::chrono::milliseconds(1);
    }
    // The set drops duplicates, so equal sizes mean that all 1000 keys differ.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "byte order";
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return eng::cloud::CompareKeys(a, b) < 0;
    })) << "database key order";
}

TEST(CloudPushId, LaterMillisecondSortsAfterEvenWithUnluckyRandomPart) {
    // Two generators with different seeds: time alone decides the order.
    FakeTime t;
    PushIdGenerator a(t.fn(), 1), b(t.fn(), 2);
    const std::string first = a.Next();
    t.now += std::chrono::milliseconds(1);
    EXPECT_LT(first, b.Next());
}

TEST(CloudPushId, KeysKeepGrowingWhenTheClockStepsBack) {
    FakeTime t;
    PushIdGenerator gen(t.fn(), 3);
    const std::string before = gen.Next();
    // The time alone would now give a smaller key, so the generator must not follow the clock
    // backwards.
    t.now -= std::chrono::seconds(10);
    EXPECT_LT(before, gen.Next());
}
