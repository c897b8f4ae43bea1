/*
 * Checks when FixedUpdate runs within a frame and how many steps a frame gets. Two Steppers and a
 * FixedStep hook write into one shared log, so the order of its entries is the order of the calls.
 * The fixture points the global log at its own member, makes the runtime, then the objects, and
 * runs one empty frame before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"

namespace eng {
namespace {

// Valid only while a fixture exists; Stepper writes through it without a null check.
std::vector<std::string>* gLog = nullptr;

class Stepper : public Behaviour {
  public:
    void Start() override { gLog->push_back(name() + ".Start"); }
    void FixedUpdate() override {
        gLog->push_back(name() + ".Fixed");
        dts.push_back(Runtime::Current()->time().deltaTime());
    }
    void Update() override { gLog->push_back(name() + ".Update"); }
    std::vector<float> dts;
};

struct FixedUpdateTest : ::testing::Test {
    FixedUpdateTest() {
        gLog = &log;
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        o.fixedDeltaTime = 0.02f;
        runtime = std::make_unique<Runtime>(std::move(o));
        runtime->AddFrameHook(FramePhase::FixedStep, [this] { log.push_back("physics"); });
        a = GameObject::Create("a")->AddComponent<Stepper>();
        b = GameObject::Create("b")->AddComponent<Stepper>();
        // A frame of zero length gets Start out of the way without leaving part of a step to carry
        // over.
        runtime->Tick(0);  // both start
        log.clear();
    }
    ~FixedUpdateTest() override { gLog = nullptr; }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // Declared before the runtime, so it is destroyed after it: the runtime's hook writes here.
    std::vector<std::string> log;
    std::unique_ptr<Runtime> runtime;
    Stepper* a = nullptr;
    Stepper* b = nullptr;
};

TEST_F(FixedUpdateTest, RunsOncePerFixedStepBeforeThePhysicsStepAndUpdate) {
    runtime->Tick(0.06f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Fixed", "b.Fixed", "physics", "a.Fixed", "b.Fixed",
                                             "physics", "a.Fixed", "b.Fixed", "physics", "a.Update",
                                             "b.Update"}));
    EXPECT_EQ(a->dts, (std::vector<float>{0.02f, 0.02f, 0.02f})) << "deltaTime reads the step";
    EXPECT_FLOAT_EQ(runtime->time().deltaTime(), 0.06f) << "and the frame's outside it";
    EXPECT_EQ(runtime->time().fixedStepCount(), 3);
}

TEST_F(FixedUpdateTest, StepsFollowScaledTime) {
    struct Case {
        float scale;
        std::vector<float> frames;
        int steps;
    };
    // Steps are scaled time over 0.02 s: two frames of 0.04 at half scale make 0.04 s, so 2 steps;
    // 0.03 at double scale makes 0.06 s, so 3. The 0.3 s frame holds 15 steps and meets the cap.
    const std::vector<Case> cases = {
        {1.0f, {0.01f, 0.01f, 0.01f, 0.01f}, 2},  // time carries over between frames
        {0.5f, {0.04f, 0.04f}, 2},
        {2.0f, {0.03f}, 3},
        {0.0f, {0.1f, 0.1f, 0.1f}, 0},
        {1.0f, {0.3f}, 8},  // at most 8 a frame; the rest is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        runtime->time().SetTimeScale(c.scale);
        log.clear();
        for (float dt : c.frames) runtime->Tick(dt);
        EXPECT_EQ(Count("a.Fixed"), c.steps);
        EXPECT_EQ(Count("physics"), c.steps);
        runtime->time().SetTimeScale(0);
        // Whatever these two frames log is not counted, as the next case clears the log first.
        runtime->Tick(1);  // nothing left over for the next case
        runtime->time().SetTimeScale(1);
        runtime->Tick(0.0001f);
    }
}

TEST_F(FixedUpdateTest, FixedDeltaTimeIsSettableAndDisabledBehavioursSkip) {
    runtime->time().SetFixedDeltaTime(0.05f);
    runtime->time().SetFixedDeltaTime(0);  // refused
    runtime->time().SetFixedDeltaTime(std::nanf(""));
    EXPECT_FLOAT_EQ(runtime->time().fixedDeltaTime(), 0.05f);
    b->SetEnabled(false);
    // 0.1 s at the accepted 0.05 s step gives two steps; at the fixture's 0.02 s it would give
    // five.
    runtime->Tick(0.1f);
    EXPECT_EQ(Count("a.Fixed"), 2);
    EXPECT_EQ(Count("b.Fixed"), 0);
    EXPECT_EQ(a->dts.back(), 0.05f);
}

TEST_F(FixedUpdateTest, ABehaviourStartsBeforeItsFirstFixedUpdate) {
    // Added after the fixture's empty frame, so its Start falls in the first tick below, after
    // that frame's fixed step. Its first Fixed therefore comes in the second tick.
    auto* c = GameObject::Create("c")->AddComponent<Stepper>();
    runtime->Tick(0.02f);
    runtime->Tick(0.02f);
    std::vector<std::string> mine;
    for (auto& e : log)
        if (e.rfind("c.", 0) == 0) mine.push_back(e);
    EXPECT_EQ(mine, (std::vector<std::string>{"c.Start", "c.Update", "c.Fixed", "c.Update"}));
    // The tick after the destruction passes if the runtime no longer calls into the destroyed
    // behaviour.
    Object::DestroyImmediate(c->gameObject());
    runtime->Tick(0.02f);
}

}  // namespace
}  // namespace eng
