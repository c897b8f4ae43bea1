/*
 * Checks a value holder that is also a stream: a subscriber gets the current value at once and
 * later the changes. The tests set values before, during and after subscribing, then look at equal
 * values, nested sets, the read-only view, and how the stream ends when the property is disposed
 * or destroyed.
 */
#include "platform/rx/reactive_property.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rx_test_util.h"

namespace eng::rx {
namespace {

using testing::Recorder;

TEST(RxReactiveProperty, GivesCurrentValueOnSubscribeThenOnlyChanges) {
    ReactiveProperty<int> gold(5);
    Recorder<int> rec;
    auto sub = rec.Watch(gold);
    EXPECT_EQ(rec.values, std::vector<int>{5});
    gold.SetValue(5);
    gold.SetValue(7);
    gold.SetValue(7);
    // The comparison is with the current value, so going back to 5 after 7 counts as a change,
    // while the second 7 does not.
    gold.SetValue(5);
    EXPECT_EQ(rec.values, (std::vector<int>{5, 7, 5}));
    EXPECT_EQ(gold.Value(), 5);
}

TEST(RxReactiveProperty, ForceNotifySendsEqualValues) {
    ReactiveProperty<std::string> label("a");
    Recorder<std::string> rec;
    auto sub = rec.Watch(label);
    label.SetValueAndForceNotify("a");
    EXPECT_EQ(rec.values, (std::vector<std::string>{"a", "a"}));
}

TEST(RxReactiveProperty, DefaultValueAndLateSubscriberGetsLatest) {
    ReactiveProperty<float> display;
    display.SetValue(2.5f);
    Recorder<float> rec;
    auto sub = rec.Watch(display);
    // Only the latest value is replayed: neither the default nor the history reaches a late
    // subscriber.
    EXPECT_EQ(rec.values, std::vector<float>{2.5f});
}

TEST(RxReactiveProperty, ReadOnlyViewFollowsAndOutlivesTheProperty) {
    // The optional lets the view be declared outside the block, filled inside it and read after
    // the property has gone.
    std::optional<IReadOnlyReactiveProperty<int>> view;
    Recorder<int> rec;
    Subscription sub;
    {
        ReactiveProperty<int> level(1);
        view = level.AsReadOnly();
        sub = rec.Watch(*view);
        level.SetValue(2);
        EXPECT_EQ(view->Value(), 2);
        EXPECT_TRUE(view->HasObservers());
    }
    // The view shares the stored value, so the last value set remains readable after the
    // property's destruction.
    EXPECT_EQ(view->Value(), 2);
    EXPECT_EQ(rec.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(rec.completed, 0);  // destruction drops subscribers silently
}

TEST(RxReactiveProperty, DisposeCompletesSubscribers) {
    ReactiveProperty<int> p(1);
    Recorder<int> rec;
    auto sub = rec.Watch(p);
    p.Dispose();
    // A set after Dispose is ignored without an exception. A late subscriber gets just the
    // completion, not the current value.
    p.SetValue(3);
    Recorder<int> late;
    auto lateSub = late.Watch(p);
    EXPECT_EQ(rec.values, std::vector<int>{1});
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(late.completed, 1);
    EXPECT_TRUE(late.values.empty());
}

// A value set from inside a notification reaches the rest of the outer one as the
// newest value, so no subscriber is left holding a stale value.
TEST(RxReactiveProperty, NestedSetLeavesEverySubscriberWithTheNewestValue) {
    ReactiveProperty<int> p(0);
    int lastA = -1, lastB = -1;
    auto a = p.Subscribe([&](int v) {
        lastA = v;
        // Setting 2 here starts an inner round that gives 2 to both subscribers. The outer round
        // then reaches the second one and must hand it 2, not the 1 it started with.
        if (v == 1) p.SetValue(2);
    });
    auto b = p.Subscribe([&](int v) { lastB = v; });
    p.SetValue(1);
    EXPECT_EQ(lastA, 2);
    EXPECT_EQ(lastB, 2);
    EXPECT_EQ(p.Value(), 2);
}

TEST(RxReactiveProperty, FirstOfAPropertyCompletesDuringSubscribe) {
    ReactiveProperty<int> p(4);
    Recorder<int> rec;
    // The value arrives while Subscribe is still running, so First finishes before the handle is
    // returned and must still let go of the property.
    auto sub = rec.Watch(p.First());
    EXPECT_EQ(rec.values, std::vector<int>{4});
    EXPECT_EQ(rec.completed, 1);
    EXPECT_FALSE(p.HasObservers());
}

struct NoEquality {
    int v;
};

TEST(RxReactiveProperty, TypesWithoutEqualityAlwaysNotify) {
    ReactiveProperty<NoEquality> p(NoEquality{1});
    int count = 0;
    auto sub = p.Subscribe([&](const NoEquality&) { ++count; });
    p.SetValue(NoEquality{1});
    // Without operator== no value can be judged unchanged, so the equal-looking set is sent too:
    // one call on subscribing, one for the set.
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace eng::rx
