// From on shortcuts with a start-up step, ease parameters that are not numbers, targets
// dying inside call-backs, several completion handlers, and reuse of tween storage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_completion.h"
#include "support/manual_clock_options.h"

namespace eng::tween {
namespace {

// Checks the edge cases of tweens: swapped ends, unusable ease numbers, targets lost in the middle
// of a step, completion handlers and recycled storage. The fixture's Runtime drives the tweens
// frame by frame under a linear ease, so expected values are plain fractions of the change.
// Call-backs write into locals of the test, and AwaitCompletion's result, cast to TweenCompletion,
// tells a tween that finished from one that was cut short. Several tests keep handles past the
// death of their tweens, and such handles must then report inactive.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The angle in (-180, 180].
float Wrapped(float degrees) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 350 becomes
    // −10, and −180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

class TweenHardeningTest : public ::testing::Test {
  protected:
    TweenHardeningTest() : rt(::testing::ManualClockOptions()) {
        DOTween::Settings().defaultEaseType = Ease::Linear;
        go = GameObject::Create("thing");
        t = go->transform();
    }
    void Tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) rt.Tick(dt);
    }
    Runtime rt;
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

TEST_F(TweenHardeningTest, FromRunsTheShortcutsStartUpAndThenSwapsTheEnds) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> place;
        std::function<Tweener(Transform&)> make;
        std::function<float(Transform&)> read;
        float atStart, halfway, atEnd;
    };
    const Case cases[] = {
        {"local axis add",
         [](Transform& x) {
             // 30 plus 90 is 120; with the ends swapped the tween runs from 120 back to 30,
             // through 75.
             x.SetLocalRotation(Quaternion::Euler({0, 0, 30}));
         },
         [](Transform& x) {
             return DOLocalRotate(x, {0, 0, 90}, 1, RotateMode::LocalAxisAdd);
         },
         [](Transform& x) { return Wrapped(x.localEulerAngles().z); }, 120, 75, 30},
        {"fast across 0",
         [](Transform& x) {
             // The short way from 350 to 10 is 20 degrees through 0, so swapped it runs 10, 0,
             // −10. Swapping the raw angles instead would pass through 180 halfway.
             x.SetLocalRotation(Quaternion::Euler({0, 0, 350}));
         },
         [](Transform& x) {
             return DOLocalRotate(x, {0, 0, 10}, 1);
         },
         [](Transform& x) { return Wrapped(x.localEulerAngles().z); }, 10, 0, -10},
        {"path",
         [](Transform& x) {
             x.SetPosition({0, 0, 0});
         },
         [](Transform& x) {
             return DOPath(x, {{4, 0, 0}}, 1);
         },
         [](Transform& x) { return x.position().x; }, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place(*t);
        c.make(*t).From();
        // Read before a tick: From has to run the start-up step and jump to the far end at once.
        EXPECT_NEAR(c.read(*t), c.atStart, 1e-3f);
        Tick(0.25f, 2);  // the frame caps its delta near 1/3 s
        EXPECT_NEAR(c.read(*t), c.halfway, 1e-3f);
        // Completes the full second, so no tween of this case is left writing to the shared
        // transform in the next.
        Tick(0.25f, 2);
        EXPECT_NEAR(c.read(*t), c.atEnd, 1e-3f);
    }
}

TEST_F(TweenHardeningTest, RelativeFromStartsAtCurrentPlusEnd) {
    t->SetPosition({1, 0, 0});
    DOMove(*t, {2, 0, 0}, 1).From(true);
    // 1 + 2 = 3 at once, then back to the position held before the call.
    EXPECT_NEAR(t->position().x, 3, 1e-4f);
    Tick(0.25f, 4);
    EXPECT_NEAR(t->position().x, 1, 1e-4f);
}

TEST_F(TweenHardeningTest, EaseParametersThatAreNotNumbersAreRefused) {
    struct Case {
        Ease ease;
        int count;
        float a, b;
    };
    log::TestSink sink;
    for (const Case& c :
         {Case{Ease::OutBack, 1, kNaN, 0}, Case{Ease::InOutBack, 1, kInf, 0},
          Case{Ease::OutElastic, 2, kNaN, 0.3f}, Case{Ease::InElastic, 2, 1, kInf}}) {
        float value = 0;
        auto tw = DOVirtual::Float(0, 10, 1, [&](float v) { value = v; });
        if (c.count == 1)
            tw.SetEase(c.ease, c.a);
        else
            tw.SetEase(c.ease, c.a, c.b);
        Tick(0.25f);
        // A NaN or infinity let into the ease would spread to the value; a result above 0 shows
        // that the tween still moves.
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GT(value, 0.0f);
        // The setter refers to this round's value, so the tween must not outlive the round.
        tw.Kill();
    }
    EXPECT_EQ(sink.Count(log::Level::Warn), 4u);
}

// Safe mode: once the target dies in a call-back, no later call-back of that tween runs
// in that step, and awaiters learn it did not complete.
TEST_F(TweenHardeningTest, ATargetDyingInOnStartOrOnUpdateEndsTheTweensCallBacks) {
    for (bool inStart : {true, false}) {
        SCOPED_TRACE(inStart ? "OnStart" : "OnUpdate");
        auto* victim = GameObject::Create("victim");
        std::vector<std::string> calls;
        // DestroyImmediate makes the target dead inside the call-back itself; Destroy would wait
        // for the end of the frame, and the later call-backs would still run.
        auto kill = [victim] { Object::DestroyImmediate(victim); };
        auto tw = DOMove(*victim->transform(), {4, 0, 0}, 0.25f);
        tw.OnStart([&, kill, inStart] {
              calls.push_back("start");
              if (inStart) kill();
          })
            .OnPlay([&] { calls.push_back("play"); })
            .OnUpdate([&, kill, inStart] {
                calls.push_back("update");
                if (!inStart) kill();
            })
            .OnComplete([&] { calls.push_back("complete"); })
            .AddOnComplete([&] { calls.push_back("more"); })
            .OnKill([&] { calls.push_back("kill"); });
        auto op = std::dynamic_pointer_cast<TweenCompletion>(tw.AwaitCompletion());
        ASSERT_TRUE(op);
        Tick(0.3f);  // past the end in one step
        // Undisturbed, the step of 0.3 s would run the whole list from start to kill, as the tween
        // lasts 0.25 s.
        const std::vector<std::string> expected =
            inStart ? std::vector<std::string>{"start"}
                    : std::vector<std::string>{"start", "play", "update"};
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_TRUE(op->isDone());
        EXPECT_FALSE(op->completed());
    }
}

TEST_F(TweenHardeningTest, CompletionHandlersAddUpAndTheCompletionTellsHowItEnded) {
    std::vector<int> order;
    auto tw = DOMoveX(*t, 1, 0.5f);
    // OnComplete has one slot, so 0 is lost to 1, while AddOnComplete appends: 1, 2, 3.
    tw.OnComplete([&] { order.push_back(0); })
        .OnComplete([&] { order.push_back(1); })  // replaces
        .AddOnComplete([&] { order.push_back(2); })
        .AddOnComplete([&] { order.push_back(3); });
    auto done = std::dynamic_pointer_cast<TweenCompletion>(tw.AwaitCompletion());
    Tick(0.25f, 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(done->completed());

    struct Case {
        const char* name;
        bool complete;
    };
    for (const Case& c : {Case{"kill", false}, Case{"kill completing", true}}) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        auto k = DOMoveX(*t, 5, 1).AddOnComplete([&] { ++ran; });
        auto op = std::dynamic_pointer_cast<TweenCompletion>(k.AwaitCompletion());
        Tick(0.25f);
        k.Kill(c.complete);
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->completed(), c.complete);
        EXPECT_EQ(ran, c.complete ? 1 : 0);
    }
    // A dead handle's completion is done at once, not completed.
    auto late = std::dynamic_pointer_cast<TweenCompletion>(tw.AwaitCompletion());
    EXPECT_TRUE(late->isDone());
    // Holds even though tw did run to its end: the dead handle no longer knows it.
    EXPECT_FALSE(late->completed());
}

TEST_F(TweenHardeningTest, AHandlerAddedFromACompletionHandlerIsSafe) {
    int ran = 0;
    Tweener tw = DOMoveX(*t, 1, 0.25f);
    tw.AddOnComplete([&] {
        ++ran;
        // Growing the list can move the handler that is running at this moment, along with what it
        // captured.
        for (int i = 0; i < 8; ++i) tw.AddOnComplete([&] { ++ran; });  // moves the list
    });
    Tick(0.25f);
    // Whether the added handlers still run in this completion is left open; the first must run.
    EXPECT_GE(ran, 1);
}

// Storage comes back for new tweens; a handle of a dead tween stays dead.
TEST_F(TweenHardeningTest, ReusedStorageNeverRevivesAnOldHandle) {
    Tweener old = DOMoveX(*t, 1, 1);
    old.Kill();
    // Gives the manager a step to sweep the dead tween, so that its storage can serve the tweens
    // below.
    Tick(0.1f);
    for (int i = 0; i < 50; ++i) {
        auto s = DOTween::Sequence().Append(DOMoveX(*t, 2, 1)).Append(DOMoveY(*t, 2, 1));
        auto tw = DOMoveZ(*t, 3, 1);
        Tick(0.1f);
        EXPECT_FALSE(old.IsActive());
        s.Kill();
        tw.Kill();
        Tick(0.1f);
    }
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace eng::tween
