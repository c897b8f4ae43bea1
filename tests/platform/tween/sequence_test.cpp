// Sequence timelines: where items sit, when call-backs fire, loops and control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/tween/tween.h"

namespace eng::tween {
namespace {

// Drives its own manager by hand, so time moves just as far as a test says. The default ease is
// set to Linear before any tween is made, which lets expected values be read straight off the
// elapsed time: half the duration is half the way.
class SequenceTest : public ::testing::Test {
  protected:
    SequenceTest() { mgr.settings().defaultEaseType = Ease::Linear; }

    // Both lambdas hold v by reference, so the variable must outlive the last update that touches
    // the tween. The start value is not passed in; it comes from the getter.
    Tweener Move(float& v, float end, float duration) {
        return mgr.To<float>([&v] { return v; }, [&v](float n) { v = n; }, end, duration);
    }
    // Feeds the same dt as scaled and as real time. DelayedCallUsesRealTimeUnlessAskedOtherwise
    // calls Update directly because it needs the two to differ.
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) mgr.Update(dt, dt);
    }

    TweenManager mgr;
};

// Join starts with the last appended item, b at 1, while Insert takes an absolute time. Neither
// moves the end here, as c and d both stop at 1.5, so the interval is added after b's end at 2.
TEST_F(SequenceTest, ItemsSitWhereAppendJoinInsertAndIntervalsPutThem) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = mgr.CreateSequence()
                     .Append(Move(a, 1, 1))        // [0, 1]
                     .Append(Move(b, 1, 1))        // [1, 2]
                     .Join(Move(c, 1, 0.5f))       // [1, 1.5]
                     .Insert(0.5f, Move(d, 1, 1))  // [0.5, 1.5]
                     .AppendInterval(0.5f);        // ends at 2.5
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    struct Check {
        float a, b, c, d;
    };
    // Row i holds the values after (i + 1) · 0.25 seconds. Row 5 is time 1.5: b is half way, while
    // c and d have just ended.
    const Check expected[] = {
        {0.25f, 0, 0, 0},
        {0.5f, 0, 0, 0},
        {0.75f, 0, 0, 0.25f},
        {1, 0, 0, 0.5f},
        {1, 0.25f, 0.5f, 0.75f},
        {1, 0.5f, 1, 1},
        {1, 0.75f, 1, 1},
        {1, 1, 1, 1},
        {1, 1, 1, 1},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        Step(0.25f);
        const auto& e = expected[i];
        EXPECT_FLOAT_EQ(a, e.a) << "step " << i;
        EXPECT_FLOAT_EQ(b, e.b) << "step " << i;
        EXPECT_FLOAT_EQ(c, e.c) << "step " << i;
        EXPECT_FLOAT_EQ(d, e.d) << "step " << i;
    }
    EXPECT_TRUE(s.IsActive());  // the interval still runs
    Step(0.25f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireWhenThePlayHeadPassesTheirTime) {
    std::vector<std::pair<std::string, float>> fired;
    // Declared before the call-backs are built, since they capture it by reference and ask for its
    // elapsed time when they fire.
    Sequence s;
    auto at = [&](std::string name) {
        // The name is copied because the parameter is gone once at() returns; fired and s stay
        // references to the test's locals.
        return [&, name] { fired.emplace_back(name, s.Elapsed()); };
    };
    float v = 0;
    s = mgr.CreateSequence();
    s.AppendCallback(at("start"))  // 0
        .Append(Move(v, 1, 1))
        .AppendCallback(at("after-move"))  // 1
        .InsertCallback(0.5f, at("half"))
        .AppendInterval(1)
        .AppendCallback(at("end"))  // 2
        .OnComplete(at("complete"));
    Step(0.3f, 8);  // 0.3, 0.6, ..., 2.4 (clamped to 2)
    // The recorded time is where the step ended, not where the call-back sits: "half" is placed at
    // 0.5 but sees 0.6, and "after-move" at 1 sees 1.2. The seventh step would reach 2.1 and is
    // clamped to 2; the eighth must add nothing, which the size check confirms.
    const std::vector<std::pair<std::string, float>> expected = {
        {"start", 0.3f}, {"half", 0.6f}, {"after-move", 1.2f}, {"end", 2}, {"complete", 2}};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].first, expected[i].first);
        EXPECT_NEAR(fired[i].second, expected[i].second, 1e-5f) << expected[i].first;
    }
}

TEST_F(SequenceTest, ACallbackExactlyOnAStepBoundaryFiresOnceInThatStep) {
    int n = 0;
    float seenAt = -1;
    Sequence s = mgr.CreateSequence().AppendInterval(0.5f);
    s.AppendCallback([&] {
         ++n;
         seenAt = s.Elapsed();
     }).AppendInterval(0.5f);
    // The second step ends exactly on 0.5 and the third begins there, so a range test that
    // included both ends would count the call-back twice.
    Step(0.25f, 4);
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(seenAt, 0.5f);
}

TEST_F(SequenceTest, PrependShiftsEverythingLater) {
    float a = 0, b = 0;
    int calls = 0;
    // Both prepends move what is already there, the inserted call-back included. After the first,
    // b is at [0, 0.5], a at [0.5, 1.5] and the call-back at 1; after the second they are at [0.5,
    // 1], [1, 2] and 1.5.
    Sequence s = mgr.CreateSequence()
                     .Append(Move(a, 1, 1))
                     .InsertCallback(0.5f, [&] { ++calls; })
                     .Prepend(Move(b, 1, 0.5f))
                     .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Step(0.5f);
    EXPECT_EQ(b, 0);
    Step(0.5f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(calls, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, NestedTweensAreRunByTheSequence) {
    float a = 0;
    int starts = 0, completes = 0, kills = 0;
    Tweener inner = Move(a, 1, 1)
                        .SetDelay(0.5f)  // becomes its place in the timeline
                        .OnStart([&] { ++starts; })
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Sequence s = mgr.CreateSequence().Append(inner);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    EXPECT_TRUE(inner.IsNested());
    // The nested tween is not counted apart from its sequence.
    EXPECT_EQ(mgr.TotalActiveTweens(), 1);
    // If this were obeyed, a would jump to 1 and the complete and kill counters would rise before
    // the sequence had moved.
    inner.Kill(true);  // its own controls do nothing now
    inner.Pause();
    Step(0.25f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(starts, 0);
    Step(0.25f);  // the play head reaches its place
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(a, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(starts, 1);
    Step(0.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);  // dies with the sequence
    EXPECT_FALSE(inner.IsActive());
}

// The second item must read its start when the play head gets there: from 10 to 20 gives 15 at
// time 1.5. Had it read v at creation, it would run from 0 and give 10.
TEST_F(SequenceTest, ChainedTweensOfOneValueReadTheirStartWhenReached) {
    float v = 0;
    Sequence s = mgr.CreateSequence()
                     .Append(Move(v, 10, 1))
                     .Append(Move(v, 20, 1))
                     .SetLoops(2, LoopType::Restart);
    int steps = 0;
    s.OnStepComplete([&] { ++steps; });
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(v, 15);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 17.5f);
    EXPECT_EQ(steps, 0);
    // Elapsed time is now 2.25, so the first item is a quarter through its second run. It reuses
    // its recorded start of 0, giving 2.5, rather than reading the value that v was left with.
    Step(0.5f);  // the second cycle restarts from the first item's start
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_EQ(steps, 1);
    Step(0.25f, 7);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackAndEndsAtTheStart) {
    float v = 0;
    std::vector<float> callbackAt;
    Sequence s = mgr.CreateSequence().Append(Move(v, 10, 1)).Append(Move(v, 20, 1));
    s.InsertCallback(1, [&] { callbackAt.push_back(s.Elapsed()); }).SetLoops(2, LoopType::Yoyo);
    // Elapsed time 2.5 is half a second into the backward cycle, which is local time 1.5.
    Step(0.5f, 5);
    EXPECT_FLOAT_EQ(v, 15);  // half way back through the second item
    Step(0.5f, 3);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(s.IsActive());
    // Once on the way out (t = 1) and once on the way back (local 1, elapsed 3).
    EXPECT_EQ(callbackAt, (std::vector<float>{1, 3}));
}

TEST_F(SequenceTest, KillingASequenceKillsOrCompletesItsItems) {
    for (bool complete : {false, true}) {
        float a = 0, b = 0;
        int kills = 0, callbacks = 0, completes = 0;
        Sequence s = mgr.CreateSequence()
                         .Append(Move(a, 1, 1).OnKill([&] { ++kills; }))
                         .Append(Move(b, 1, 1).OnKill([&] { ++kills; }))
                         .AppendCallback([&] { ++callbacks; })
                         .OnComplete([&] { ++completes; })
                         .OnKill([&] { ++kills; });
        Step(0.5f);
        // At this point a is half way and b has not begun. Kill(true) still takes both to their
        // ends, while Kill(false) leaves them where they are. The kill count is 3 in both cases:
        // two items and the sequence itself.
        s.Kill(complete);
        EXPECT_FLOAT_EQ(a, complete ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(b, complete ? 1.0f : 0.0f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(callbacks, 0);  // internal call-backs only with Complete(true)
        EXPECT_EQ(kills, 3);
    }
}

TEST_F(SequenceTest, CompleteWithCallbacksRunsTheInternalOnes) {
    int calls = 0;
    // No Update is needed: Complete(true) runs the call-back within the call.
    mgr.CreateSequence().AppendInterval(1).AppendCallback([&] { ++calls; }).Complete(true);
    EXPECT_EQ(calls, 1);
}

// A refused item leaves the timeline as it was, so the duration shows the refusal: 0 for a
// sequence that took nothing, and still 1 for s after the late interval.
TEST_F(SequenceTest, StartedSequencesAndUnfitTweensAreRefused) {
    log::TestSink sink;
    float a = 0, b = 0;
    Tweener inner = Move(a, 1, 1);
    Sequence s = mgr.CreateSequence().Append(inner);
    Sequence other = mgr.CreateSequence().Append(inner);  // already nested
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    Tweener running = Move(b, 1, 1);
    // Updates the whole manager, so this one step starts both running and s.
    Step(0.25f);
    other = mgr.CreateSequence().Append(running);  // already playing
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    s.AppendInterval(5);  // s has started
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    s.Append(s);
    // A lower bound, so the test does not depend on the exact number of messages logged.
    EXPECT_GE(sink.Count(log::Level::Error), 3u);
}

TEST_F(SequenceTest, SequencesNest) {
    float a = 0, b = 0;
    // The trailing interval counts towards the inner length of 2, so b sits at [2, 3] and must
    // still be 0 at time 1.5, though a is done.
    Sequence inner = mgr.CreateSequence().Append(Move(a, 1, 1)).AppendInterval(1);
    Sequence outer = mgr.CreateSequence().Append(inner).Append(Move(b, 1, 1));
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    Step(1.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Step(1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.5f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// With a duration of 0 there is nothing to play, yet completion still waits for an update and
// happens once.
TEST_F(SequenceTest, EmptySequenceCompletesOnItsFirstUpdate) {
    int completes = 0;
    Sequence s = mgr.CreateSequence().OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayedCallUsesRealTimeUnlessAskedOtherwise) {
    int real = 0, scaled = 0;
    DOVirtual::DelayedCall(0.5f, [&] { ++real; });
    DOVirtual::DelayedCall(
        0.5f, [&] { ++scaled; }, false);
    // No scaled time passes here, as in a paused game, so just the real-time call can advance. The
    // scaled one has its full half second left until the last update.
    mgr.Update(0, 0.25f);
    EXPECT_EQ(real, 0);
    mgr.Update(0, 0.25f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    mgr.Update(0.5f, 0.5f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
    // Both calls leave the manager once they have fired.
    EXPECT_EQ(mgr.TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, VirtualValues) {
    std::vector<float> seen;
    DOVirtual::Float(2, 4, 1, [&](float v) { seen.push_back(v); });
    Step(0.5f, 2);
    // The setter runs once per step, with 3 at half time and 4 at the end; the start value 2 is
    // never reported.
    EXPECT_EQ(seen, (std::vector<float>{3, 4}));
    EXPECT_FLOAT_EQ(DOVirtual::EasedValue(0, 10, 0.5f, Ease::InQuad), 2.5f);
}

TEST_F(SequenceTest, AwaitingASequence) {
    float v = 0;
    Sequence s = mgr.CreateSequence().Append(Move(v, 1, 1));
    // The operation is taken before the sequence runs and is still read after it has completed. It
    // turns done in the same step that ends the sequence.
    auto op = s.AwaitCompletion();
    Step(0.5f);
    EXPECT_FALSE(op->isDone());
    Step(0.5f);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SequenceTest, GotoRewindAndRestartPlaceEveryItem) {
    float v = 0;
    int calls = 0;
    // Auto-kill is off because Goto(2) completes the sequence, and Rewind and Restart need it
    // alive afterwards.
    Sequence s = mgr.CreateSequence()
                     .Append(Move(v, 10, 1))
                     .AppendCallback([&] { ++calls; })
                     .Append(Move(v, 20, 1))
                     .SetAutoKill(false);
    // Lands inside the second item without having played the first. To give 15, the first must be
    // put at its end before the second reads its start of 10.
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(v, 15);
    EXPECT_EQ(calls, 0);  // jumps skip internal call-backs
    s.Goto(0.5f);
    EXPECT_FLOAT_EQ(v, 5);
    s.Goto(2);
    EXPECT_EQ(v, 20);
    EXPECT_TRUE(s.IsComplete());
    s.Rewind();
    EXPECT_EQ(v, 0);
    s.Restart();
    // Time 1.5 again, but reached by playing, so the call-back at 1 fires this time and v matches
    // the earlier jump.
    Step(0.5f, 3);
    EXPECT_FLOAT_EQ(v, 15);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng::tween
