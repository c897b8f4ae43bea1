// Shortcuts on transforms and on anything shaped like a graphic, canvas group or audio
// source, run by a Runtime's frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "support/manual_clock_options.h"

namespace eng::tween {
namespace {

// Starts tweens through the shortcut functions, steps a Runtime by hand and compares the values
// reached with ones worked out beforehand. The fixture holds the Runtime, one object and its
// transform, and makes the default ease linear, so half the duration means half the change.
// Control runs from Tick through the Runtime's frame to its TweenManager service, which writes to
// the transform or through the setters of the small fake types. The tests of TweenPath and of
// TweenManager::Current do without the fixture, the latter because a live Runtime would supply a
// manager.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class ShortcutsTest : public ::testing::Test {
  protected:
    ShortcutsTest() : rt(::testing::ManualClockOptions()) {
        DOTween::Settings().defaultEaseType = Ease::Linear;
        go = GameObject::Create("thing");
        t = go->transform();
    }
    // Advances in separate frames, because one frame's delta is capped near 1/3 s: a full second
    // is asked for as four ticks of 0.25, not as one tick of 1.
    void Tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) rt.Tick(dt);
    }

    Runtime rt;
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

TEST_F(ShortcutsTest, TheManagerIsTheRuntimeServiceAndTicksInTheFrame) {
    EXPECT_EQ(&TweenManager::Current(), &rt.Service<TweenManager>());
    DOMove(*t, {4, 8, 0}, 1);
    Tick(0.25f);
    ExpectNear(t->position(), {1, 2, 0});
}

TEST_F(ShortcutsTest, MovesAndScales) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    // false keeps the local position, still zero, instead of the world one, so t starts at world x
    // 10 and half of the local move puts it at 10 + 1 = 11.
    t->SetParent(parent->transform(), false);
    DOLocalMove(*t, {2, 0, 0}, 1);
    DOScale(*t, 3, 1);
    Tick(0.25f, 2);
    ExpectNear(t->localPosition(), {1, 0, 0});
    ExpectNear(t->position(), {11, 0, 0});
    ExpectNear(t->localScale(), {2, 2, 2});
    Tick(0.25f, 2);

    // The X and Y tweens run side by side on one position; the end {20, 4, 0} is reached only if
    // neither overwrites the other's axis.
    DOMoveX(*t, 20, 1);
    DOMoveY(*t, 4, 1);
    DOScale(*t, Vector3{1, 2, 3}, 1);
    Tick(0.25f, 4);
    ExpectNear(t->position(), {20, 4, 0});
    ExpectNear(t->localScale(), {1, 2, 3});

    auto* ui = GameObject::CreateUI("panel")->rectTransform();
    ui->SetSizeDelta({0, 0});
    DOAnchorPos(*ui, {100, -50}, 1);
    DOSizeDelta(*ui, {10, 20}, 1);
    Tick(0.25f, 2);
    EXPECT_EQ(ui->anchoredPosition(), (Vector2{50, -25}));
    EXPECT_EQ(ui->sizeDelta(), (Vector2{5, 10}));
}

TEST_F(ShortcutsTest, FastBeyond360TurnsPastAFullTurn) {
    // The end angle is taken as it stands; reduced to the short way round, 720 would equal 0 and
    // nothing would turn.
    DORotate(*t, {0, 0, 720}, 2, RotateMode::FastBeyond360);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Tick(0.25f);
        seen.push_back(t->eulerAngles().z);
    }
    // 90 degrees per tick: two whole turns.
    const float expected[] = {90, 180, 270, 0, 90, 180, 270, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(seen[static_cast<size_t>(i)], expected[i], 1e-2f) << "tick " << i;
}

TEST_F(ShortcutsTest, FastTakesTheShortWayRound) {
    DORotate(*t, {0, 0, 270}, 1);  // from 0: −90 is shorter
    Tick(0.25f, 2);
    // Halfway along −90 is −45, which reads back as 315; the long way would show 135.
    EXPECT_NEAR(t->eulerAngles().z, 315, 1e-2f);
    Tick(0.25f, 2);
    EXPECT_NEAR(t->eulerAngles().z, 270, 1e-2f);
}

TEST_F(ShortcutsTest, LocalAxisAddAddsToTheCurrentRotation) {
    t->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    DOLocalRotate(*t, {0, 0, 400}, 1, RotateMode::LocalAxisAdd);
    Tick(0.25f, 2);
    EXPECT_NEAR(t->localEulerAngles().z, 230, 1e-2f);
    Tick(0.25f, 2);
    EXPECT_NEAR(t->localEulerAngles().z, 70, 1e-2f);
}

TEST_F(ShortcutsTest, LinearPathGoesThroughEachPointAtConstantSpeed) {
    // The path begins where the transform stands, so the first leg of 3 starts here although the
    // list opens with {3, 0, 0}.
    t->SetPosition({0, 0, 0});
    // Legs of 3, 4 and 5: length 12, one unit per tick of 1/12 s.
    std::vector<Vector3> points = {{3, 0, 0}, {3, 4, 0}, {0, 0, 0}};
    DOPath(*t, points, 1, PathType::Linear);
    std::vector<Vector3> seen;
    for (int i = 0; i < 12; ++i) {
        rt.Tick(1.0f / 12.0f);
        seen.push_back(t->position());
    }
    // seen[i] is taken after i + 1 ticks, so it lies i + 1 units along: index 2 is the corner
    // after 3 units, index 6 the one after 3 + 4.
    ExpectNear(seen[2], {3, 0, 0});
    ExpectNear(seen[6], {3, 4, 0});
    ExpectNear(seen[11], {0, 0, 0});
    ExpectNear(seen[0], {1, 0, 0});
    ExpectNear(seen[4], {3, 2, 0});
    // Ten units along is 3 into the last leg of 5: three fifths of the way from {3, 4} to the
    // origin, {3 − 1.8, 4 − 2.4}.
    ExpectNear(seen[9], {1.2f, 1.6f, 0});
}

TEST(TweenPath, CatmullRomPassesThroughEveryPoint) {
    const std::vector<Vector3> points = {{0, 0, 0}, {100, 50, 0}, {200, -20, 10}, {260, 0, 0}};
    TweenPath path(points, PathType::CatmullRom, 10);
    for (size_t i = 0; i < points.size(); ++i) {
        ExpectNear(path.PointAt(path.PercentageAtPoint(i)), points[i], 1e-2f);
    }
    // A curve, not the straight legs: longer than the polyline, and off it between points.
    TweenPath straight(points, PathType::Linear);
    EXPECT_GT(path.length(), straight.length());
    ExpectNear(path.PointAt(0), points.front());
    ExpectNear(path.PointAt(1), points.back());
    // Constant speed: equal shares of the length are nearly equal distances apart.
    float prev = -1;
    for (int i = 1; i <= 20; ++i) {
        float step = Vector3::Distance(path.PointAt((i - 1) / 20.0f), path.PointAt(i / 20.0f));
        // The first distance has no predecessor, which prev = −1 marks. The 5% slack is for bends,
        // where the straight distance between two samples is shorter than the curve between them.
        if (prev > 0) {
            EXPECT_NEAR(step, prev, prev * 0.05f);
        }
        prev = step;
    }
}

TEST_F(ShortcutsTest, PathLookAheadTurnsAlongThePathIn2D) {
    PathOptions o;
    o.mode = PathMode::TopDown2D;
    o.lookAhead = 0.01f;
    DOPath(*t, {{10, 0, 0}, {10, 10, 0}}, 2, o);
    // The path is 20 long and takes 2 s: 0.5 s is 5 units along the first leg, 1.5 s is 5 units up
    // the second. Both readings are far enough from the corner for the small look-ahead not to
    // reach round it.
    Tick(0.25f, 2);
    EXPECT_NEAR(t->eulerAngles().z, 0, 1e-2f);  // heading along +x
    Tick(0.25f, 4);
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-2f);  // heading along +y
}

TEST_F(ShortcutsTest, ShakeIsRepeatableStaysInsideItsStrengthAndEndsAtTheStart) {
    GameObject* twin = GameObject::Create("twin");
    t->SetLocalPosition({5, 5, 0});
    twin->transform()->SetLocalPosition({5, 5, 0});
    // Equal seeds in separate generators: with one shared generator the two shakes would draw
    // different numbers and drift apart.
    std::mt19937 r1(42), r2(42);
    DOShakePosition(*t, 1, 10, 10, 90, false, true, &r1);
    DOShakePosition(*twin->transform(), 1, 10, 10, 90, false, true, &r2);
    bool moved = false;
    // Nineteen ticks of 0.05 s stop just short of the 1 s duration; the twentieth, after the loop,
    // brings the return to the start.
    for (int i = 0; i < 19; ++i) {
        rt.Tick(0.05f);
        ExpectNear(t->localPosition(), twin->transform()->localPosition(), 0);
        float off = Vector3::Distance(t->localPosition(), {5, 5, 0});
        EXPECT_LE(off, 10.0f + 1e-3f);
        // Without this a shake that stays at its start would pass the other checks in the loop.
        moved = moved || off > 1;
    }
    EXPECT_TRUE(moved);
    rt.Tick(0.05f);
    ExpectNear(t->localPosition(), {5, 5, 0});
    EXPECT_EQ(TweenManager::Current().TotalActiveTweens(), 0);

    // Without a source of its own a shake draws on the manager's seeded one.
    TweenManager a, b;
    EXPECT_EQ(a.random()(), b.random()());
}

TEST_F(ShortcutsTest, PunchScaleGoesOutAndComesBack) {
    DOPunchScale(*t, {0.5f, 0.5f, 0.5f}, 1, 4, 1);
    float peak = 0, low = 2;
    for (int i = 0; i < 20; ++i) {
        rt.Tick(0.05f);
        peak = std::max(peak, t->localScale().x);
        low = std::min(low, t->localScale().x);
    }
    // Rest size 1 plus the punch of 0.5; the slack is there because 20 samples may miss the exact
    // top.
    EXPECT_NEAR(peak, 1.5f, 0.05f);
    EXPECT_LT(low, 1.0f);  // swings back past the rest size
    ExpectNear(t->localScale(), {1, 1, 1});
}

TEST_F(ShortcutsTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    GameObject* other = GameObject::Create("other");
    DOMoveX(*t, 4, 1).SetUpdate(true);
    DOMoveX(*other->transform(), 4, 1);
    rt.time().SetTimeScale(0);
    Tick(0.25f, 2);
    EXPECT_FLOAT_EQ(t->position().x, 2);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 0);
    rt.time().SetTimeScale(1);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 1);
}

TEST_F(ShortcutsTest, DOKillStopsOnlyTheTargetsTweens) {
    GameObject* other = GameObject::Create("other");
    int completes = 0;
    DOMoveX(*t, 4, 1).OnComplete([&] { ++completes; });
    DOScale(*t, 2, 1);
    DOMoveX(*other->transform(), 4, 1);
    Tick(0.25f);
    // Counts the move and the scale; true sends both to their end values before they die, although
    // just a quarter of their time has passed.
    EXPECT_EQ(DOKill(*t, true), 2);
    EXPECT_FLOAT_EQ(t->position().x, 4);
    ExpectNear(t->localScale(), {2, 2, 2});
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(DOKill(*t), 0);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 2);
}

TEST_F(ShortcutsTest, ATweenOfADestroyedTransformDiesQuietly) {
    int calls = 0;
    auto move = DOMoveX(*t, 4, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    float v = 0;
    // A sequence driving the transform and something else: only the transform's part dies.
    Sequence s = DOTween::Sequence()
                     .Append(DOScale(*t, 2, 1))
                     .Join(DOTween::To<float>([&] { return v; }, [&](float n) { v = n; }, 1, 1));
    auto op = move.AwaitCompletion();
    Tick(0.25f);
    Object::Destroy(go);
    Tick(0.25f);  // destroyed at the end of this frame
    // The first tick that finds the target gone: the move ends, while the joined float has had
    // three ticks and stands at 0.75.
    Tick(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(s.IsActive());
    EXPECT_FLOAT_EQ(v, 0.75f);
    move.Kill(true);  // no-op: nothing touches the freed transform
    Tick(0.25f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(ShortcutsTest, ASequenceTargetingAnObjectDiesWithIt) {
    int calls = 0;
    Sequence s =
        DOTween::Sequence().AppendInterval(1).AppendCallback([&] { ++calls; }).SetTarget(*go);
    Tick(0.25f);
    Object::DestroyImmediate(go);
    // These ticks go past the 1 s interval, so a surviving sequence would have run its call-back.
    Tick(0.25f, 4);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 0);
}

// Shapes of the UI and audio kits' types, as the shortcuts see them.
class FakeGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    float alpha_ = 1;
};
class FakeImage : public Behaviour {
  public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }
    Color color_ = Color::white();
    float fill_ = 0;
};
struct FakeAudio {  // not an Object: held by pointer
    float volume() const { return v; }
    void setVolume(float n) { v = n; }
    float v = 1;
};
struct FakeSlider {
    float value() const { return v; }
    void SetValue(float n) { v = n; }
    float v = 0;
};

// The concepts go by accessors, not by base class: FakeAudio, which is no Object, fades through
// its volume, and FakeGroup, which has no colour, cannot be colour-tweened.
static_assert(Fadeable<FakeGroup> && Fadeable<FakeImage> && Fadeable<FakeAudio>);
static_assert(ColorTweenable<FakeImage> && !ColorTweenable<FakeGroup>);
static_assert(!Fadeable<FakeSlider> && ValueTweenable<FakeSlider>);

TEST_F(ShortcutsTest, FadeAndColourByShape) {
    auto* group = go->AddComponent<FakeGroup>();
    auto* image = go->AddComponent<FakeImage>();
    // The tweens write to these two locals, which must outlive them; both tweens end after 1 s,
    // within the test.
    FakeAudio audio;
    FakeSlider slider;
    DOFade(*group, 0, 1);
    DOFade(*image, 0.5f, 1);
    DOFade(audio, 0, 1);
    DOValue(slider, 10, 1);
    DOFillAmount(*image, 1, 1);
    Tick(0.25f, 2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.75f);
    EXPECT_FLOAT_EQ(audio.volume(), 0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 5);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    // The graphic is the target: killing by it stops its tweens (fade and fill).
    EXPECT_EQ(DOTween::Kill(*image), 2);
    // The group sits on the same GameObject as the image, yet its fade goes on: the component is
    // the target, not the object that carries it.
    EXPECT_TRUE(DOTween::IsTweening(*group));

    image->SetColor(Color::white());
    DOColor(*image, Color{0, 0, 0, 0}, 1);
    Tick(0.25f, 2);
    EXPECT_EQ(image->color(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    float alpha = 1;
    DOFade([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1);
    Tick(0.25f, 4);
    EXPECT_EQ(alpha, 0);
}

TEST(TweenManagerCurrent, NeedsARuntimeOrAManager) {
    EXPECT_THROW(TweenManager::Current(), std::logic_error);
    {
        TweenManager m;
        EXPECT_EQ(&TweenManager::Current(), &m);
    }
    // The destroyed manager must no longer be current, or this would hand out a dangling
    // reference.
    EXPECT_THROW(TweenManager::Current(), std::logic_error);
}

}  // namespace
}  // namespace eng::tween
