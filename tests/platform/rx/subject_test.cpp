/*
 * Checks Subject, the source that tests push into by hand, together with the Subscription handles
 * it gives out. Values pass straight from OnNext to the subscribers in the same call, so handlers
 * can dispose, subscribe, push again, throw or destroy the subject while a delivery is running,
 * and much of the code pins down the result. The remaining tests cover the end of a stream by
 * error, completion, disposal or destruction, and the moment when captured state is released.
 */
#include "platform/rx/subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/log/log.h"
#include "rx_test_util.h"

namespace eng::rx {
namespace {

using testing::Recorder;

TEST(RxSubject, DeliversToEverySubscriberInOrder) {
    Subject<int> subject;
    std::vector<int> log;
    auto a = subject.Subscribe([&](int v) { log.push_back(10 + v); });
    auto b = subject.Subscribe([&](int v) { log.push_back(20 + v); });
    subject.OnNext(1);
    subject.OnNext(2);
    // Both subscribers get 1 before either gets 2: delivery goes round by round, in the order of
    // subscribing.
    EXPECT_EQ(log, (std::vector<int>{11, 21, 12, 22}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST(RxSubject, DisposeStopsDeliveryAndIsIdempotent) {
    Subject<int> subject;
    Recorder<int> rec;
    auto sub = rec.Watch(subject);
    subject.OnNext(1);
    sub.Dispose();
    // The second call must do nothing, since a handle may be disposed by hand and again by its
    // destructor.
    sub.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(rec.values, std::vector<int>{1});
    EXPECT_TRUE(sub.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());
}

TEST(RxSubject, SubscriptionEndsWhenHandleIsDestroyed) {
    Subject<int> subject;
    Recorder<int> rec;
    { auto sub = rec.Watch(subject); }
    subject.OnNext(1);
    EXPECT_TRUE(rec.values.empty());
}

TEST(RxSubject, MovedSubscriptionKeepsTheSubscription) {
    Subject<int> subject;
    Recorder<int> rec;
    Subscription outer;
    {
        auto sub = rec.Watch(subject);
        // The moved-from handle is destroyed at the end of the block and must not end the
        // subscription it no longer owns.
        outer = std::move(sub);
    }
    subject.OnNext(1);
    EXPECT_EQ(rec.values, std::vector<int>{1});
    // Assigning over a live subscription ends the old one.
    Recorder<int> other;
    outer = other.Watch(subject);
    subject.OnNext(2);
    EXPECT_EQ(rec.values, std::vector<int>{1});
    EXPECT_EQ(other.values, std::vector<int>{2});
}

// Disposing from inside a call-back stops delivery at once, for the subscriber that
// disposes itself and for a later one in the same delivery.
TEST(RxSubject, DisposeInsideCallbackStopsDeliveryInTheSameRound) {
    Subject<int> subject;
    std::vector<int> first, second;
    // Both handles exist before the handlers are made, because the first handler disposes the
    // second subscription as well as its own.
    Subscription subFirst, subSecond;
    subFirst = subject.Subscribe([&](int v) {
        first.push_back(v);
        subFirst.Dispose();
        // The second subscriber has not been reached yet in this round, and must be skipped
        // although the round began while it was subscribed.
        subSecond.Dispose();
    });
    subSecond = subject.Subscribe([&](int v) { second.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_TRUE(second.empty());
}

TEST(RxSubject, SubscriberAddedDuringDeliveryGetsOnlyLaterValues) {
    Subject<int> subject;
    std::vector<int> late;
    Subscription lateSub;
    auto sub = subject.Subscribe([&](int v) {
        // The subscriber joins while 1 is being delivered, and the running round does not extend
        // to it.
        if (v == 1) lateSub = subject.Subscribe([&](int x) { late.push_back(x); });
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(RxSubject, ReentrantOnNextIsDeliveredNested) {
    Subject<int> subject;
    std::vector<int> a, b;
    auto subA = subject.Subscribe([&](int v) {
        a.push_back(v);
        if (v == 1) subject.OnNext(2);
    });
    auto subB = subject.Subscribe([&](int v) { b.push_back(v); });
    subject.OnNext(1);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    // The inner push of 2 runs to its end before the outer round reaches b with 1, so b sees the
    // values in reverse. A ReactiveProperty differs here: it hands on the newest value.
    EXPECT_EQ(b, (std::vector<int>{2, 1}));
}

TEST(RxSubject, OnErrorReachesSubscriberAndEndsTheStream) {
    Subject<int> subject;
    Recorder<int> rec;
    auto sub = rec.Watch(subject);
    subject.OnNext(1);
    subject.OnError(std::runtime_error("lost connection"));
    subject.OnNext(2);
    // The error is the final event. Neither the value nor the completion after it is delivered,
    // which is why `completed` stays 0.
    subject.OnCompleted();
    EXPECT_EQ(rec.values, std::vector<int>{1});
    EXPECT_EQ(rec.errors, 1);
    EXPECT_EQ(rec.lastError, "lost connection");
    EXPECT_EQ(rec.completed, 0);
    EXPECT_FALSE(subject.HasObservers());

    // A late subscriber learns of the end at once.
    Recorder<int> late;
    // The subject keeps the error, so whoever subscribes after the end is told the reason instead
    // of waiting for values that cannot come.
    auto lateSub = late.Watch(subject);
    EXPECT_EQ(late.errors, 1);
    EXPECT_EQ(late.lastError, "lost connection");
}

TEST(RxSubject, OnCompletedEndsTheStreamForCurrentAndLateSubscribers) {
    Subject<int> subject;
    Recorder<int> rec;
    auto sub = rec.Watch(subject);
    subject.OnCompleted();
    subject.OnNext(1);
    Recorder<int> late;
    auto lateSub = late.Watch(subject);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(late.completed, 1);
}

TEST(RxSubject, UnhandledErrorIsLoggedNotThrown) {
    // The sink has to exist before the error is sent in order to catch the log entry.
    log::TestSink sink;
    Subject<int> subject;
    // Only a value handler is given, so the error has no receiver and goes to the log; the caller
    // of OnError is not disturbed.
    auto sub = subject.Subscribe([](int) {});
    EXPECT_NO_THROW(subject.OnError(std::runtime_error("boom")));
    EXPECT_TRUE(sink.Contains("boom"));
}

TEST(RxSubject, UnitStreamsTakeHandlersWithoutArguments) {
    Subject<Unit> closed;
    int count = 0;
    // A handler without parameters is accepted, and OnNext without an argument sends the same
    // event as OnNext(Unit{}).
    auto sub = closed.Subscribe([&] { ++count; });
    closed.OnNext();
    closed.OnNext(Unit{});
    EXPECT_EQ(count, 2);
}

TEST(RxSubject, SecondHandlerMayBeCompletion) {
    Subject<int> subject;
    int done = 0;
    // The second handler is matched by its parameters: one that takes none is the completion
    // handler, not the error handler.
    auto sub = subject.Subscribe([](int) {}, [&] { ++done; });
    subject.OnCompleted();
    EXPECT_EQ(done, 1);
}

TEST(RxSubject, DisposedSubjectDropsSubscribersSilently) {
    Subject<int> subject;
    Recorder<int> rec;
    auto sub = rec.Watch(subject);
    // Dispose differs from OnCompleted: current subscribers are dropped without a completion, and
    // later ones hear nothing either.
    subject.Dispose();
    subject.OnNext(1);
    Recorder<int> late;
    auto lateSub = late.Watch(subject);
    subject.OnNext(2);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(rec.completed, 0);
    EXPECT_TRUE(late.values.empty());
    EXPECT_TRUE(subject.IsDisposed());
}

// The owner of a subject may be destroyed by one of its subscribers mid-delivery.
TEST(RxSubject, SubjectDestroyedDuringDeliveryIsSafe) {
    auto subject = std::make_optional<Subject<int>>();
    std::vector<int> later;
    // The handler destroys the subject while its OnNext is still on the call stack. Whatever the
    // delivery uses after the handler returns must outlive the subject, and the second subscriber
    // is no longer called.
    auto first = subject->Subscribe([&](int) { subject.reset(); });
    auto second = subject->Subscribe([&](int v) { later.push_back(v); });
    subject->OnNext(1);
    EXPECT_FALSE(subject.has_value());
    EXPECT_TRUE(later.empty());  // dropped with the subject
}

TEST(RxSubject, ObservableCopyOutlivesSubjectWithoutEffect) {
    Observable<int> stream;
    {
        Subject<int> subject;
        // The copy refers to the subject's stream but does not keep it going: after the subject's
        // destruction, subscribing gives neither values nor a completion.
        stream = subject;
    }
    Recorder<int> rec;
    auto sub = rec.Watch(stream);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(rec.completed, 0);
}

TEST(RxSubject, SubscriptionOutlivingSubjectDisposesSafely) {
    Recorder<int> rec;
    Subscription sub;
    {
        Subject<int> subject;
        sub = rec.Watch(subject);
    }
    // The handle outlived the subject, so Dispose has nothing left to detach from and still marks
    // the handle as disposed.
    sub.Dispose();
    EXPECT_TRUE(sub.IsDisposed());
}

// Captured state is released when the subscription ends, whichever side goes first.
TEST(RxSubject, HandlersAreReleasedWhenEitherSideEnds) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        Subject<int> subject;
        // Both the selector and the final handler hold a copy of the token, so the check covers
        // the operator's state as well as the subscriber's.
        auto sub = subject.Select([token](int v) { return v + *token; }).Subscribe([token](int) {});
        // Dropping the test's own reference leaves the handlers as the only owners, so the weak
        // pointer expires exactly when they are released.
        token.reset();
        sub.Dispose();
        EXPECT_TRUE(watch.expired());
    }
    // The second half repeats the check in the opposite order: the subject goes first and the
    // handle is disposed afterwards.
    token = std::make_shared<int>(0);
    watch = token;
    Subscription kept;
    {
        Subject<int> subject;
        kept = subject.Where([token](int) { return true; }).Subscribe([](int) {});
        token.reset();
    }
    // The subject is gone; only the handle remains.
    kept.Dispose();
    EXPECT_TRUE(watch.expired());
}

// Subscriptions disposed one by one leave holes that are closed later: delivery order,
// late subscribers and releasing the handler at once must not notice them.
TEST(RxSubject, DisposingManySubscriptionsKeepsOrderAndReleasesAtOnce) {
    Subject<int> subject;
    std::vector<int> seen;
    std::vector<Subscription> subs;
    auto token = std::make_shared<int>(0);
    for (int i = 0; i < 12; ++i)
        subs.push_back(subject.Subscribe([&seen, i](int) { seen.push_back(i); }));
    // This leaves 1, 2, 6 and 9, with gaps at the front, in the middle and at the end.
    for (int i : {0, 3, 4, 5, 7, 8, 10, 11}) subs[i].Dispose();
    // This subscriber joins while there are gaps and must still come last, after 9. It also holds
    // the token that shows when its handler is released.
    subs.push_back(subject.Subscribe([&seen, token](int) { seen.push_back(12); }));
    std::weak_ptr<int> watch = token;
    token.reset();
    subject.OnNext(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 6, 9, 12}));
    for (int i : {1, 2, 6, 9}) subs[i].Dispose();
    EXPECT_FALSE(watch.expired()) << "the last handler still holds the token";
    // The handler must be released by this call itself, not at some later delivery or tidying
    // step.
    subs[12].Dispose();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(subject.HasObservers());
    seen.clear();
    // A subject that has lost all its subscribers one by one is still open and accepts new ones.
    subs.push_back(subject.Subscribe([&](int) { seen.push_back(13); }));
    subject.OnNext(0);
    EXPECT_EQ(seen, (std::vector<int>{13}));
}

TEST(RxSubject, ExceptionFromHandlerPropagatesAndLeavesSubjectUsable) {
    Subject<int> subject;
    std::vector<int> seen;
    auto bad = subject.Subscribe([](int v) {
        if (v == 1) throw std::runtime_error("handler failed");
    });
    auto good = subject.Subscribe([&](int v) { seen.push_back(v); });
    // Unlike the frame streams, which log the exception, a subject lets it through to the caller
    // of OnNext. The round stops there, so `good` does not get the 1 and ends up with just the 2.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    bad.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{2});
}

}  // namespace
}  // namespace eng::rx
