// Value tweens on a standalone manager, stepped by hand in binary-exact steps.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/tween/tween.h"

namespace eng::tween {
namespace {

class TweenerTest : public ::testing::Test {
  protected:
    TweenerTest() { mgr.settings().defaultEaseType = Ease::Linear; }

    Tweener FloatTo(float end, float duration) {
        return mgr.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) mgr.Update(dt, dt);
    }

    TweenManager mgr;
    float x = 0;
};

TEST_F(TweenerTest, FloatRunsLinearlyToItsEndAndDies) {
    Tweener t = FloatTo(10, 1);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Step(0.25f);
        seen.push_back(x);
    }
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f, 10}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t);
    EXPECT_EQ(mgr.TotalActiveTweens(), 0);
}

TEST_F(TweenerTest, DefaultEaseIsOutQuad) {
    TweenManager plain;  // library defaults
    float v = 0;
    plain.To<float>([&] { return v; }, [&](float n) { v = n; }, 10, 1);
    plain.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 7.5f);  // 1 − (1 − 0.5)²
}

TEST_F(TweenerTest, EveryValueTypeInterpolates) {
    int i = 0;
    Vector2 v2;
    Vector3 v3;
    Color c{0, 0, 0, 0};
    mgr.To<int>([&] { return i; }, [&](int n) { i = n; }, 10, 1);
    mgr.To<Vector2>([&] { return v2; }, [&](Vector2 n) { v2 = n; }, Vector2{2, -4}, 1);
    mgr.To<Vector3>([&] { return v3; }, [&](Vector3 n) { v3 = n; }, Vector3{2, 4, 8}, 1);
    mgr.To<Color>([&] { return c; }, [&](Color n) { c = n; }, Color{1, 0.5f, 0.25f, 1}, 1);
    Step(0.25f);
    EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
    Step(0.25f);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{1, 2, 4}));
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
}

TEST_F(TweenerTest, FromJumpsNowAndTweensBack) {
    x = 3;
    FloatTo(10, 1).From();
    EXPECT_EQ(x, 10);  // at once, before any update
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 6.5f);
    Step(0.5f);
    EXPECT_EQ(x, 3);

    FloatTo(2, 1).From(true);
    EXPECT_EQ(x, 5);
    Step(1);
    EXPECT_EQ(x, 3);
}

TEST_F(TweenerTest, RelativeEndIsAddedToTheStartReadAtStartup) {
    x = 3;
    auto t = FloatTo(2, 1).SetRelative().SetDelay(0.5f);
    x = 4;  // changed before the tween starts: startup reads this
    Step(0.5f);
    EXPECT_EQ(x, 4);
    Step(1);
    EXPECT_EQ(x, 6);
}

TEST_F(TweenerTest, DelayHoldsTheStartAndCarriesTheRemainder) {
    x = 1;
    int starts = 0;
    auto t = FloatTo(11, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0.25f);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(t.ElapsedDelay(), 0.25f);
    Step(0.5f);  // 0.25 s of delay left, 0.25 s into the tween
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(x, 3.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

TEST_F(TweenerTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        LoopType type;
        int loops;
        float midSecondCycle;  // value at 1.5 s
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, 2, 5, 10},      {LoopType::Restart, 3, 5, 10},
        {LoopType::Yoyo, 2, 5, 0},          {LoopType::Yoyo, 3, 5, 10},
        {LoopType::Incremental, 3, 15, 30},
    };
    for (const auto& c : cases) {
        x = 0;
        int steps = 0, completes = 0;
        auto t = FloatTo(10, 1)
                     .SetLoops(c.loops, c.type)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completes; });
        Step(0.5f, 3);
        EXPECT_FLOAT_EQ(x, c.midSecondCycle) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(t.CompletedLoops(), 1);
        Step(0.5f, 2 * c.loops);
        EXPECT_FLOAT_EQ(x, c.end) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenerTest, YoyoMirrorsTheEaseOnTheWayBack) {
    auto t = FloatTo(10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.625f);  // 10 · 0.25²
    Step(1.5f);                  // 0.75 s into the return: mirrored time 0.25
    EXPECT_FLOAT_EQ(x, 0.625f);
}

TEST_F(TweenerTest, OneLongStepCrossesSeveralLoops) {
    int steps = 0;
    FloatTo(10, 1).SetLoops(5, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    Step(3.5f);
    EXPECT_FLOAT_EQ(x, 35);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenerTest, EndlessLoopsRunUntilKilledAndIgnoreComplete) {
    int killed = 0;
    auto t = FloatTo(10, 1).SetLoops(-1).OnKill([&] { ++killed; });
    Step(0.5f, 41);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenerTest, KillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        x = 0;
        int completes = 0, kills = 0;
        auto t = FloatTo(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Step(0.25f);
        t.Kill(complete);
        EXPECT_FLOAT_EQ(x, complete ? 10.0f : 2.5f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        Step(0.25f);
        EXPECT_FLOAT_EQ(x, complete ? 10.0f : 2.5f);
    }
}

// A kept tween (no auto-kill) completes once however it gets there: asking again, with
// or without call-backs, fires nothing (no second start, step or completion), leaves the
// value alone and keeps a direction set since.
TEST_F(TweenerTest, ACompleteTweenIsNotCompletedAgain) {
    enum class First { Played, Completed, CompletedWithCallbacks };
    struct Case {
        const char* name;
        First first;
        bool then;       // withCallbacks of the later Complete calls
        int calls;       // starts and steps the first completion made
    };
    const Case cases[] = {
        {"played through, then Complete", First::Played, false, 1},
        {"played through, then Complete with call-backs", First::Played, true, 1},
        {"Complete, then Complete with call-backs", First::Completed, true, 0},
        {"Complete with call-backs twice", First::CompletedWithCallbacks, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x = 0;
        int completes = 0, steps = 0, starts = 0;
        auto t = FloatTo(10, 1)
                     .SetAutoKill(false)
                     .OnStart([&] { ++starts; })
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completes; });
        if (c.first == First::Played)
            Step(0.5f, 2);
        else
            t.Complete(c.first == First::CompletedWithCallbacks);
        ASSERT_TRUE(t.IsComplete());
        x = 3;  // moved by someone else since
        t.Complete(c.then);
        t.Complete(true);
        Step(0.5f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(steps, c.calls);
        EXPECT_EQ(starts, c.calls);
        EXPECT_EQ(x, 3);
        // Sent back, it goes back even when asked to complete at the end first.
        t.PlayBackwards();
        t.Complete(true);
        Step(0.5f);
        EXPECT_FLOAT_EQ(x, 5);
        EXPECT_EQ(completes, 1);
        t.Kill();
    }
}

TEST_F(TweenerTest, KillWithCompletionBeforeTheFirstUpdateStillReachesTheEnd) {
    x = 4;
    auto t = FloatTo(10, 1).SetDelay(5);
    t.Kill(true);
    EXPECT_EQ(x, 10);
}

TEST_F(TweenerTest, CallbacksRunInOrder) {
    std::vector<std::string> log;
    auto rec = [&](std::string s) { return [&log, s] { log.push_back(s); }; };
    FloatTo(10, 0.5f)
        .SetLoops(2)
        .OnStart(rec("start"))
        .OnPlay(rec("play"))
        .OnUpdate(rec("update"))
        .OnStepComplete(rec("step"))
        .OnComplete(rec("complete"))
        .OnKill(rec("kill"));
    Step(0.5f, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "update", "step", "update", "step",
                                             "complete", "kill"}));
}

TEST_F(TweenerTest, HandleToADeadTweenIsANoOp) {
    int calls = 0;
    auto t = FloatTo(10, 1).OnComplete([&] { ++calls; });
    Tween any = t;
    t.Kill();
    Step(0.5f);
    const float before = x;
    // Every control and setter on the dead handle does nothing.
    t.Play();
    t.Pause();
    t.Restart();
    t.Rewind();
    t.Complete();
    t.Goto(0.5f);
    t.Kill(true);
    t.PlayBackwards();
    t.SetDelay(1).SetLoops(3).SetEase(Ease::InBack).OnComplete([&] { ++calls; }).From();
    any.Kill(true);
    Step(1);
    EXPECT_EQ(x, before);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0);
    EXPECT_EQ(t.Duration(), 0);
    EXPECT_TRUE(t.AwaitCompletion()->isDone());
    EXPECT_TRUE(t == Tweener(t));

    Tweener none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST(TweenHandle, OutlivesItsManager) {
    Tweener t;
    {
        TweenManager mgr;
        float v = 0;
        t = mgr.To<float>([&] { return v; }, [&](float n) { v = n; }, 1, 1);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // nothing left to touch
}

TEST_F(TweenerTest, CallbacksMayKillReplaceOrCreateTweens) {
    // Replacing its own call-back from inside it.
    int first = 0, second = 0;
    auto a = FloatTo(10, 1);
    a.OnUpdate([&, a]() mutable {
        ++first;
        a.OnUpdate([&] { ++second; });
    });
    Step(0.25f, 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    a.Kill();

    // Killing itself from OnUpdate stops it at once.
    int updates = 0;
    auto b = FloatTo(10, 1);
    b.OnUpdate([&, b] {
        ++updates;
        b.Kill();
    });
    Step(0.25f, 3);
    EXPECT_EQ(updates, 1);

    // A tween made during an update first plays in the next one.
    float y = 0;
    auto c = FloatTo(1, 0.25f).OnComplete(
        [&] { mgr.To<float>([&] { return y; }, [&](float v) { y = v; }, 8, 1); });
    Step(0.25f);
    EXPECT_EQ(y, 0);
    Step(0.25f);
    EXPECT_EQ(y, 2);
}

TEST_F(TweenerTest, PauseGotoRewindRestartAndBackwards) {
    int rewinds = 0;
    auto t = FloatTo(10, 1).SetAutoKill(false).OnRewind([&] { ++rewinds; });
    Step(0.25f);
    t.Pause();
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(t.IsPlaying());

    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.5f, true);
    EXPECT_FLOAT_EQ(x, 5);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 7.5f);

    t.PlayBackwards();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Step(0.5f);  // reaches the start and stops there
    EXPECT_EQ(x, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());

    t.PlayForward();
    Step(1);
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(t.IsComplete());  // no auto-kill: stays at the end
    EXPECT_TRUE(t.IsActive());

    t.Restart();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(rewinds, 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Rewind();
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenerTest, AwaitCompletionFinishesOnCompleteOrKill) {
    auto a = FloatTo(10, 1);
    auto opA = a.AwaitCompletion();
    int resumed = 0;
    opA->OnCompleted([&] { ++resumed; });
    Step(0.5f);
    EXPECT_FALSE(opA->isDone());
    EXPECT_FLOAT_EQ(opA->progress(), 0.5f);
    Step(0.5f);
    EXPECT_TRUE(opA->isDone());
    EXPECT_EQ(resumed, 1);

    auto b = FloatTo(10, 1);
    auto opB = b.AwaitCompletion();
    b.Kill();
    EXPECT_TRUE(opB->isDone());

    auto c = FloatTo(10, 1).SetAutoKill(false);
    c.Complete();
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(c.AwaitCompletion()->isDone());
}

TEST_F(TweenerTest, IndependentTweensUseUnscaledTimeManualOnesWaitForManualUpdate) {
    float a = 0, b = 0, m = 0;
    mgr.To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1);
    mgr.To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetUpdate(true);
    mgr.To<float>([&] { return m; }, [&](float v) { m = v; }, 1, 1).SetUpdate(UpdateType::Manual);
    mgr.Update(0, 0.25f);  // time scale 0: scaled time stands still
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(m, 0);
    mgr.ManualUpdate(0.5f, 0.5f);
    EXPECT_EQ(m, 0.5f);
    EXPECT_EQ(a, 0);
}

TEST_F(TweenerTest, TimeScalesMultiply) {
    auto t = FloatTo(10, 1).SetTimeScale(2);
    mgr.settings().timeScale = 0.5f;
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenerTest, CustomAndParameterisedEases) {
    FloatTo(10, 1).SetEase([](float t) { return t * t * t; });
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 1.25f);

    float y = 0;
    mgr.To<float>([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetEase(Ease::InBack, 0.0f);
    mgr.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.125f);
}

// Call-backs and custom eases live in storage made on the first one set: whenever it is
// made (before the start, mid-way, from inside another call-back), each behaves as set.
TEST_F(TweenerTest, CallBacksAndCustomEasesSetAtAnyTimeBehaveAsSet) {
    {
        auto t = FloatTo(10, 1).SetEase([](float r) { return r * r; });
        Step(0.5f);
        EXPECT_FLOAT_EQ(x, 2.5f) << "custom ease";
        t.SetEase(Ease::Linear);
        Step(0.25f);
        EXPECT_FLOAT_EQ(x, 7.5f) << "a standard ease replaces the custom one";
        t.SetEase([](float r) { return r * r * r; });
        int updates = 0;
        t.OnUpdate([&] { ++updates; });
        Step(0.125f);
        EXPECT_FLOAT_EQ(x, 10 * 0.875f * 0.875f * 0.875f) << "custom ease kept beside call-backs";
        EXPECT_EQ(updates, 1);
        t.Kill();
    }
    {
        x = 0;
        std::vector<std::string> heard;
        auto t = FloatTo(10, 1);
        Step(0.25f);  // running without any call-back
        t.OnStepComplete([&] { heard.push_back("step"); })
            .AddOnComplete([&] { heard.push_back("more"); });
        t.OnComplete([&] {
            heard.push_back("complete");
            t.OnKill([&] { heard.push_back("kill"); });  // set from inside a call-back
        });
        Step(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"step", "complete", "more", "kill"}));
        EXPECT_FLOAT_EQ(x, 10);
    }
    {
        x = 0;
        std::vector<std::string> heard;
        FloatTo(10, 1).AddOnComplete([&] { heard.push_back("more only"); });
        Step(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"more only"}));
    }
}

TEST_F(TweenerTest, SnappingRoundsValues) {
    FloatTo(10, 1).SetSnapping();
    Step(0.125f);
    EXPECT_EQ(x, 1);  // 1.25
}

TEST_F(TweenerTest, KillByTargetAndId) {
    World world;
    GameObject* go = GameObject::Create("a");
    GameObject* other = GameObject::Create("b");
    float y = 0, z = 0;
    auto a = FloatTo(10, 1).SetTarget(*go);
    auto b = mgr.To<float>([&] { return y; }, [&](float v) { y = v; }, 10, 1)
                 .SetTarget(*other)
                 .SetId("hud");
    auto c = mgr.To<float>([&] { return z; }, [&](float v) { z = v; }, 10, 1).SetId(7);
    EXPECT_TRUE(mgr.IsTweening(*go));
    EXPECT_EQ(mgr.Kill(*go, true), 1);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(mgr.IsTweening(*go));
    EXPECT_EQ(mgr.KillById("hud"), 1);
    EXPECT_EQ(mgr.KillById(7), 1);
    EXPECT_EQ(mgr.TotalActiveTweens(), 0);

    FloatTo(1, 1);
    FloatTo(1, 1).Pause();
    EXPECT_EQ(mgr.TotalPlayingTweens(), 1);
    EXPECT_EQ(mgr.KillAll(), 2);
}

// What a kill or query by target finds while targets change: a tween re-targeted, one
// moved into a sequence, dead ones swept away; kills run in the order the tweens were made.
TEST_F(TweenerTest, ByTargetFollowsRetargetsSequencesAndSweeps) {
    World world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<int> killed;
    float v[4] = {};
    auto make = [&](int i) {
        return mgr.To<float>([&v, i] { return v[i]; }, [&v, i](float f) { v[i] = f; }, 1, 1)
            .OnKill([&killed, i] { killed.push_back(i); });
    };
    auto t0 = make(0).SetTarget(*a);
    auto t1 = make(1).SetTarget(*a);
    auto t2 = make(2).SetTarget(*b);
    t1.SetTarget(*b);  // re-targeted: b's now, after t2 in the list of tweens
    auto t3 = make(3).SetTarget(*a);
    Sequence s = mgr.CreateSequence();
    s.Append(t3);  // nested: the sequence runs it, a kill by its target does not
    Step(0.1f);
    EXPECT_TRUE(mgr.IsTweening(*a));
    EXPECT_EQ(mgr.Pause(*b), 2);
    EXPECT_EQ(mgr.Play(*b), 2);
    EXPECT_EQ(mgr.Kill(*b), 2);
    EXPECT_EQ(killed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(mgr.IsTweening(*b));
    EXPECT_EQ(mgr.Kill(*a), 1);
    EXPECT_EQ(killed, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(mgr.IsTweening(*a));
    Step(0.1f);  // the dead are swept
    auto again = make(0).SetTarget(*a);
    EXPECT_TRUE(mgr.IsTweening(*a));
    EXPECT_FALSE(mgr.IsTweening(*b));
    EXPECT_EQ(mgr.Complete(*a), 1);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_TRUE(s.IsActive());
}

// An object made outside any world has id 0, the id of every untargeted tween: a kill or
// query by that object reaches them, as a scan of the whole list did.
TEST_F(TweenerTest, AnObjectOutsideAnyWorldReachesTheUntargetedTweens) {
    struct Loose : Object {
        Loose() : Object("loose") {}
    } loose;
    ASSERT_EQ(loose.GetInstanceID(), 0);
    FloatTo(1, 1);
    FloatTo(1, 1).Pause();
    EXPECT_TRUE(mgr.IsTweening(loose));
    EXPECT_TRUE(mgr.IsTweening(loose, true));
    EXPECT_EQ(mgr.Pause(loose), 1);
    EXPECT_FALSE(mgr.IsTweening(loose, true));
    EXPECT_EQ(mgr.Kill(loose), 2);
    EXPECT_FALSE(mgr.IsTweening(loose));
}

// A kill with completion whose call-backs change targets while it runs: each tween is
// judged when its turn in the list comes (one moved onto the target later in the list is
// completed, one moved away is not, the running one moving away does not end the walk) and
// tweens made meanwhile wait for the next kill.
TEST_F(TweenerTest, KillByTargetJudgesEachTweenAtItsTurnWhileCallBacksRetarget) {
    World world;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<int> done;
    float v[6] = {};
    auto make = [&](int i, GameObject* target) {
        return mgr.To<float>([&v, i] { return v[i]; }, [&v, i](float f) { v[i] = f; }, 1, 1)
            .SetTarget(*target);
    };
    Tweener t0 = make(0, a), t1 = make(1, b), t2 = make(2, a), t3 = make(3, a),
            t4 = make(4, b);
    Tweener late;
    t0.OnComplete([&] {
        done.push_back(0);
        t0.SetTarget(*b);  // the running one leaves: the walk goes on after it
        t1.SetTarget(*a);  // after t0 in the list: completed at its turn
        t3.SetTarget(*b);  // leaves before its turn: not completed
        late = make(5, a);  // made meanwhile: not visited
    });
    t1.OnComplete([&] { done.push_back(1); });
    t2.OnComplete([&] {
        done.push_back(2);
        t4.SetTarget(*a);  // later in the list: completed at its turn
    });
    t3.OnComplete([&] { done.push_back(3); });
    t4.OnComplete([&] { done.push_back(4); });
    EXPECT_EQ(mgr.Kill(*a, true), 4);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(t3.IsActive());
    EXPECT_TRUE(late.IsActive());
    EXPECT_TRUE(mgr.IsTweening(*a));
    EXPECT_EQ(mgr.Kill(*a), 1);
    EXPECT_FALSE(mgr.IsTweening(*a));
    EXPECT_EQ(mgr.Kill(*b), 1);  // t3; t0 is dead
}

// Targets whose ids share a bucket of the manager's index: each kill and query finds only
// its own target's tweens, in list order, as tweens come, go and change target.
TEST_F(TweenerTest, TargetsSharingABucketKeepTheirOwnTweens) {
    World world;
    GameObject* a = GameObject::Create("a");
    const Object* mate = nullptr;
    while (!mate) {
        GameObject* g = GameObject::Create("filler");
        const Object* made[] = {g, g->transform()};
        for (const Object* o : made)
            if (o->GetInstanceID() == a->GetInstanceID() + 16384) mate = o;
        ASSERT_LT(g->GetInstanceID(), a->GetInstanceID() + 16400);
    }
    std::vector<int> killed;
    float v[6] = {};
    auto make = [&](int i, const Object& target) {
        return mgr.To<float>([&v, i] { return v[i]; }, [&v, i](float f) { v[i] = f; }, 1, 1)
            .SetTarget(target)
            .OnKill([&killed, i] { killed.push_back(i); });
    };
    make(0, *a);
    Tweener t1 = make(1, *mate);
    make(2, *a);
    make(3, *mate);
    Step(0.5f);
    EXPECT_TRUE(mgr.IsTweening(*mate));
    EXPECT_EQ(mgr.Pause(*mate), 2);
    EXPECT_EQ(mgr.Kill(*a), 2);
    EXPECT_EQ(killed, (std::vector<int>{0, 2}));
    EXPECT_TRUE(mgr.IsTweening(*mate));
    EXPECT_FALSE(mgr.IsTweening(*a));
    Step(0.1f);  // the dead are swept
    make(4, *a);
    t1.SetTarget(*a);  // now a's, and first in the list
    EXPECT_EQ(mgr.Kill(*a), 2);
    EXPECT_EQ(killed, (std::vector<int>{0, 2, 1, 4}));
    EXPECT_EQ(mgr.Play(*mate), 1);
    EXPECT_EQ(mgr.Complete(*mate), 1);
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    EXPECT_FALSE(mgr.IsTweening(*mate));
}

TEST_F(TweenerTest, SafeModeDropsATweenWhoseTargetDiedQuietly) {
    World world;
    GameObject* go = GameObject::Create("dies");
    int calls = 0;
    auto t = FloatTo(10, 1)
                 .SetTarget(*go)
                 .OnUpdate([&] { ++calls; })
                 .OnComplete([&] { ++calls; })
                 .OnKill([&] { ++calls; });
    auto op = t.AwaitCompletion();
    Step(0.25f);
    EXPECT_EQ(calls, 1);
    Object::DestroyImmediate(go);
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, 1);  // no update, completion or kill call-back after the target died
    EXPECT_TRUE(op->isDone());
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenerTest, SafeModeDropsATweenWhoseSetterThrowsAndLogsIt) {
    log::TestSink sink;
    auto t = mgr.To<float>([] { return 0.0f; },
                           [](float) { throw std::runtime_error("widget gone"); }, 1, 1);
    auto other = FloatTo(10, 1);
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(sink.Contains("widget gone"));

    mgr.settings().safeMode = false;
    mgr.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1, 1);
    EXPECT_THROW(Step(0.25f), std::runtime_error);
}

}  // namespace
}  // namespace eng::tween
