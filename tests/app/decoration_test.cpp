// The frame-rate counter and the decoration scripts by their edges: the window of five
// samples and its clamped labels, a 0-s frame, the run's current value; the wanderer's
// bounds and facing, the circler, the trigger without an animator, and the follow limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/debug/go_fps.h"
#include "app/decoration/animal.h"
#include "app/decoration/main_camera_follow.h"
#include "platform/core/game_object.h"
#include "platform/core/smooth_damp.h"
#include "platform/core/transform.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/text.h"

namespace Brevik::testing {
namespace {

using Kelvrun::Debug::FPS::GoFPS;

// Runs on a manual clock, so time moves by the dt handed to Tick and not by the speed of the
// machine.
std::unique_ptr<eng::Runtime> NewRuntime() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    return std::make_unique<eng::Runtime>(o);
}

// Plain pointers to components owned by the scene; use them only while the runtime that was
// current in MakeFps lives.
struct FpsLabels {
    eng::ui::Text* average;
    eng::ui::Text* max;
    eng::ui::Text* min;
};

// Builds the named labels first and adds the counter last. Nothing passes the labels to the
// counter, so they have to be in place under its object. The "-" text shows later whether a label
// was ever written.
FpsLabels MakeFps() {
    GoFPS::RegisterType();
    auto* go = eng::GameObject::CreateUI("fps");
    FpsLabels labels{};
    // Kept in the same order as names, so each label lands in its own field.
    eng::ui::Text** slots[] = {&labels.average, &labels.max, &labels.min};
    const char* names[] = {"lbl_average", "lbl_max", "lbl_min"};
    for (int i = 0; i < 3; ++i) {
        auto* child = eng::GameObject::CreateUI(names[i], go->transform());
        *slots[i] = child->AddComponent<eng::ui::Text>();
        (*slots[i])->SetText("-");
    }
    go->AddComponent<GoFPS>();
    return labels;
}

TEST(GoFPS, LabelsShowTheWindowClampedToNinetyNine) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::string average, max, min;
    };
    const float s60 = 1.0f / 60;
    // The average is the mean of the frame rates, cut to a whole number: four frames at 60 and one
    // at 4 give 244 / 5 = 48.8, shown as 48. A 0-s frame has no finite rate, so average and max
    // stop at 99 while min stays 60.
    const Case cases[] = {
        {"FourFramesKeepTheInitialText", {s60, s60, s60, s60}, "-", "-", "-"},
        {"At120AllShow99",
         {1 / 120.f, 1 / 120.f, 1 / 120.f, 1 / 120.f, 1 / 120.f},
         "99",
         "99",
         "99"},
        {"AQuarterSecondAmongSixty", {s60, s60, 0.25f, s60, s60}, "48", "60", "4"},
        {"AZeroSecondFrame", {s60, s60, 0.0f, s60, s60}, "99", "99", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = NewRuntime();
        auto labels = MakeFps();
        for (float dt : c.frames) rt->Tick(dt);
        EXPECT_EQ(labels.average->text(), c.average);
        EXPECT_EQ(labels.max->text(), c.max);
        EXPECT_EQ(labels.min->text(), c.min);
    }
}

TEST(GoFPS, CurrentBelongsToTheRunAndOutlivesTheCounter) {
    {
        // The inner block ends this runtime before the next one is made, which is what lets the
        // later check see a new run.
        auto rt = NewRuntime();
        MakeFps();
        for (int i = 0; i < 5; ++i) rt->Tick(1.0f / 30);
        EXPECT_NEAR(GoFPS::Current().Value(), 30.0f, 0.01f);
        // The object still gets one more frame after Destroy, so that frame keeps the 1/30 step.
        // The 1/10 step after it would bring in a different rate if the counter were still
        // sampling.
        eng::Object::Destroy(eng::GameObject::Find("fps"));
        rt->Tick(1.0f / 30);  // its last frame
        rt->Tick(1.0f / 10);
        EXPECT_NEAR(GoFPS::Current().Value(), 30.0f, 0.01f) << "stays set";
    }
    auto next = NewRuntime();
    EXPECT_EQ(GoFPS::Current().Value(), 0.0f) << "a new run starts without a value";
    EXPECT_EQ(GoFPS::Shown(std::numeric_limits<float>::infinity()), 99);
    EXPECT_EQ(GoFPS::Shown(-5), 0);
    // NaN needs its own answer: it compares false with both limits, and converting it to an int is
    // undefined.
    EXPECT_EQ(GoFPS::Shown(std::nanf("")), 0);
}

// Each round picks a target, walks there, then rests.
TEST(Animal, WandersWithinHalfItsLimitFacingWhereItGoes) {
    auto rt = NewRuntime();
    auto* go = eng::GameObject::Create("animal");
    go->transform()->SetLocalPosition({0, 2, 0});
    auto* animal = go->AddComponent<Animal>();
    // A width of 10 gives targets from -5 to 5, so a step of 10 units reaches any of them in one
    // frame.
    animal->moveLimite = eng::Rect{0, 0, 10, 4};
    animal->speed = 4000;  // 10 units a frame
    animal->front = 2;
    // A fixed seed makes the twelve picks the same on every run.
    animal->SetSeed(11);
    for (int pick = 0; pick < 12; ++pick) {
        rt->Tick(0.01f);  // Start picks the first
        const eng::Vector3 target = animal->Target();
        EXPECT_GE(target.x, -5.0f);
        EXPECT_LE(target.x, 5.0f);
        EXPECT_EQ(target.y, 2.0f) << "at its own height";
        for (int i = 0; i < 3; ++i) rt->Tick(0.01f);
        // Compared exactly: the walk must end on the target itself, not close to it.
        EXPECT_EQ(go->transform()->localPosition(), target) << "arrives";
        EXPECT_FALSE(animal->IsMoving());
        // The sign of x carries the facing, so only its size is compared with front.
        EXPECT_EQ(std::abs(go->transform()->localScale().x), 2.0f);
        // A long frame to use up the rest before the next round reads a new target.
        rt->Tick(10.0f);
    }
}

TEST(Animal, CirclesOneDegreeAStepAndWrapsAt360) {
    auto rt = NewRuntime();
    auto* animal = eng::GameObject::Create("bird")->AddComponent<Animal>();
    animal->animalType = Animal::AnimalType::rotate;
    animal->radius = 3;
    // Equal to the tick length, so a tick carries one fixed step. The three ticks that follow
    // bring the animal onto its circle before the radius is checked.
    rt->time().SetFixedDeltaTime(0.02f);
    for (int i = 0; i < 3; ++i) rt->Tick(0.02f);
    // 500 steps of one degree pass 360 once, so the wrap is exercised.
    for (int i = 0; i < 500; ++i) {
        rt->Tick(0.02f);
        EXPECT_NEAR(animal->transform()->localPosition().magnitude(), 3.0f, 1e-4f);
        EXPECT_GE(animal->Angle(), 0);
        EXPECT_LT(animal->Angle(), 360);
    }
}

TEST(MainCameraFollow, FollowsOnlyBetweenItsLimitsAndNeverOvershoots) {
    struct Case {
        float targetX;
        bool moves;
    };
    // The limits apply to the target's x, not the camera's. At 8.2 and 187 the camera still rests
    // at 20; at 50 it settles on 50 + 1 = 51.
    const Case cases[] = {{5, false}, {8.2f, false}, {50, true}, {187, false}, {200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetX);
        auto rt = NewRuntime();
        auto* cam = eng::GameObject::Create("cam");
        cam->transform()->SetPosition({20, 3, -10});
        auto* follow = cam->AddComponent<MainCameraFollow>();
        auto* target = eng::GameObject::Create("hero");
        target->transform()->SetPosition({c.targetX, 0, 0});
        follow->target = eng::Ref<eng::Transform>(target->transform());
        follow->xOffset = 1;
        // Two seconds, long enough for the glide to come within 0.01 of its goal.
        for (int i = 0; i < 120; ++i) rt->Tick(1.0f / 60);
        const eng::Vector3 p = cam->transform()->position();
        EXPECT_EQ(p.y, 3.0f);
        EXPECT_EQ(p.z, -10.0f);
        if (c.moves)
            EXPECT_NEAR(p.x, c.targetX + 1, 0.01f);
        else
            EXPECT_EQ(p.x, 20.0f);
    }
    {
        auto rt = NewRuntime();
        auto* cam = eng::GameObject::Create("cam")->AddComponent<MainCameraFollow>();
        for (int i = 0; i < 10; ++i) rt->Tick(1.0f / 60);
        EXPECT_EQ(cam->transform()->position(), (eng::Vector3{0, 0, 0})) << "no target";
    }
    // The glide itself: towards the goal, never past it, still for a zero step.
    eng::Vector3 v{};
    eng::Vector3 at{0, 0, 0};
    for (int i = 0; i < 200; ++i) {
        at = eng::SmoothDamp(at, {10, 0, 0}, v, 0.3f, std::numeric_limits<float>::infinity(),
                             1.0f / 60);
        EXPECT_LE(at.x, 10.0f);
    }
    EXPECT_NEAR(at.x, 10.0f, 1e-3f);
    // The goal now lies behind, yet with no time passed the position must not change.
    EXPECT_EQ(eng::SmoothDamp(at, {0, 0, 0}, v, 0.3f, 1, 0).x, at.x);
}

}  // namespace
}  // namespace Brevik::testing
