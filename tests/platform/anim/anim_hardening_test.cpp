// Receivers and observers that throw, speeds that are not numbers, and many objects
// leaving the animation step.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "anim_test_support.h"
#include "platform/log/log.h"
#include "platform/storage/temp_folder.h"

namespace eng::anim {
namespace {

using testing::AnimTest;
using testing::EventRecorder;
using testing::Fixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

AnimationClipPtr Clip(std::string name, float length, bool loop,
                      std::vector<AnimationEvent> events) {
    return std::make_shared<const AnimationClip>(std::move(name), length, loop, std::move(events));
}

// What a receiver holding a destroyed Ref does: throws on every event it is handed.
class Thrower : public Behaviour, public AnimationEventReceiver {
  public:
    bool ReceiveAnimationEvent(const AnimationEvent&) override {
        // Counted before the throw, so the number holds although no call returns normally.
        ++calls;
        // An int does not derive from std::exception, so a handler for that type alone would let
        // it through.
        if (plain) throw 7;
        throw std::runtime_error("dangling ref");
    }
    bool plain = false;
    int calls = 0;
};

// Plain pointers that own nothing: the components belong to the object and are gone once it is
// destroyed.
struct Rig {
    GameObject* go;
    Thrower* thrower;
    EventRecorder* recorder;
};

Rig MakeRig(const char* name, const std::vector<std::string>& accept, bool plain) {
    auto* go = GameObject::Create(name);
    auto* t = go->AddComponent<Thrower>();
    t->plain = plain;
    // The order is the point: the recorder comes to an event only if delivery goes on past the
    // thrower's exception.
    auto* r = go->AddComponent<EventRecorder>();  // after the thrower
    r->accept = accept;
    return {go, t, r};
}

class AnimHardeningTest : public AnimTest {};

TEST_F(AnimHardeningTest, AThrowingReceiverOrObserverLeavesTheAnimatorsEventsRunning) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "throws an int" : "throws an exception");
        Rig a = MakeRig("a", {"OnBeat"}, plain);
        auto* animator = a.go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(
            AnimatorController::LoadFile(Fixture("panel.controller.json")));
        bool observerThrew = false;
        auto c = animator->animationEventFired().Subscribe([&](const AnimationEvent&) {
            // Throws at the first event only. The later beats then show that one fault does not
            // end event delivery for the animator.
            if (!observerThrew) {
                observerThrew = true;
                throw std::runtime_error("observer fault");
            }
        });
        // Another animator of the same frame.
        auto* other = GameObject::Create("b");
        auto* otherRecorder = other->AddComponent<EventRecorder>();
        otherRecorder->accept = {"OnBeat"};
        other->AddComponent<Animator>()->SetRuntimeAnimatorController(
            AnimatorController::LoadFile(Fixture("panel.controller.json")));
        log::TestSink sink;
        Tick(0.25f, 12);  // three loops, one beat each
        EXPECT_EQ(a.thrower->calls, 3);
        EXPECT_EQ(a.recorder->Count("OnBeat"), 3);
        EXPECT_EQ(otherRecorder->Count("OnBeat"), 3);
        // An int carries no message, so the log can only say that something threw; an exception is
        // logged with its own text.
        EXPECT_TRUE(sink.Contains(plain ? "threw" : "dangling ref"));
        // Both objects go before the next round, which would otherwise step them along with its
        // own.
        Object::DestroyImmediate(a.go);
        Object::DestroyImmediate(other);
    }
}

TEST_F(AnimHardeningTest, AThrowingReceiverLeavesTheLegacyAnimationsEventsRunning) {
    Rig a = MakeRig("door", {"OnSwing"}, false);
    auto* anim = a.go->AddComponent<Animation>();
    // With automatic play off, the Play call below is the one thing that starts the clip.
    anim->SetPlayAutomatically(false);
    anim->AddClip(Clip("swing", 1.0f, true, {{0.5f, "OnSwing"}}));
    anim->Play("swing");
    // 12 * 0.25 is three seconds of a one-second loop, so the event at 0.5 is crossed at 0.5, 1.5
    // and 2.5.
    Tick(0.25f, 12);
    EXPECT_EQ(a.thrower->calls, 3);
    EXPECT_EQ(a.recorder->Count("OnSwing"), 3);
}

TEST_F(AnimHardeningTest, AThrowingReceiverInOneGraphDoesNotFreezeTheOthers) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "throws an int" : "throws an exception");
        Rig a = MakeRig("a", {"Hit"}, false);
        Rig b = MakeRig("b", {"Hit"}, false);
        // This receiver throws an int in both rounds, while the one on a throws an exception; the
        // plain flag of the loop only picks what the observer below throws.
        b.thrower->plain = true;
        // The receivers' throws stay inside the event delivery; an observer of the fired
        // events throws out of the first graph's step itself.
        PlayableGraph gb, ga;
        auto* bAnimator = b.go->AddComponent<Animator>();
        // The graph with the throwing observer is set up first. If its fault ended the whole step,
        // the graph on a would miss its events.
        PlayClip(*bAnimator, Clip("b", 0.5f, true, {{0.25f, "Hit"}}), gb);
        PlayClip(*a.go->AddComponent<Animator>(), Clip("a", 0.5f, true, {{0.25f, "Hit"}}), ga);
        // Unlike the observer in the first test, this one throws at every event, so the step has
        // to recover in each loop.
        auto c = bAnimator->animationEventFired().Subscribe([plain](const AnimationEvent&) {
            if (plain) throw 5;
            throw std::runtime_error("observer fault");
        });
        log::TestSink sink;
        // 16 * 0.125 is two seconds, four rounds of the 0.5 second clip with one event in each.
        Tick(0.125f, 16);  // four loops
        EXPECT_EQ(a.recorder->Count("Hit"), 4);
        EXPECT_EQ(b.recorder->Count("Hit"), 4);
        // The wording differs because only the exception has a text to log.
        EXPECT_TRUE(sink.Contains(plain ? "a playable graph threw" : "observer fault"));
        gb.Destroy();
        ga.Destroy();
        Object::DestroyImmediate(a.go);
        Object::DestroyImmediate(b.go);
    }
}

TEST_F(AnimHardeningTest, NonFiniteSpeedsAreRefusedAndTheEventWalkNeverConvertsThem) {
    auto* go = GameObject::Create("panel");
    auto* recorder = go->AddComponent<EventRecorder>();
    recorder->accept = {"OnBeat"};
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(
        AnimatorController::LoadFile(Fixture("panel.controller.json")));
    log::TestSink sink;
    for (float bad : {kNaN, std::numeric_limits<float>::infinity()}) {
        // Both setters must leave the old value alone. After the loop the speed is still 1 and
        // "power" still 0.5, for the NaN and for the infinity.
        animator->SetSpeed(bad);
        animator->SetFloat("power", bad);
    }
    EXPECT_EQ(animator->speed(), 1.0f);
    EXPECT_EQ(animator->GetFloat("power"), 0.5f);
    EXPECT_TRUE(sink.Contains("refused"));
    // A NaN step must leave no trace. Had it entered the animator's time, the four steps of 0.25
    // that follow could not come to exactly 1.0 with a single beat.
    animator->Update(kNaN);
    Tick(0.25f, 4);
    EXPECT_EQ(recorder->Count("OnBeat"), 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    // Straight at the walk: nothing crosses, nothing is converted.
    const std::vector<AnimationEvent> events = {{0.5f, "OnBeat"}};
    int crossed = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Walk {
        double length, from, to;
    };
    // The first four walks have a NaN or an infinity in the end, the start or the length. The last
    // has finite numbers only, but 1e300 / 1e-30 is 1e330, past the largest double, so a loop
    // count worked out from it is infinite. Converting such a value to an integer is undefined,
    // hence the demand that nothing is crossed.
    for (const Walk& w : {Walk{1, 0, nan}, Walk{1, nan, 2}, Walk{nan, 0, 2}, Walk{1, 0, inf},
                          Walk{1e-30, 0, 1e300}})
        detail::ForEachCrossedEvent(events, w.length, true, w.from, w.to, true,
                                    [&](const AnimationEvent&) { ++crossed; });
    EXPECT_EQ(crossed, 0);
}

// Leaving in any order: the ones still there keep stepping, each once, in enable order.
TEST_F(AnimHardeningTest, ObjectsLeaveTheStepInAnyOrder) {
    // The clip lasts one second, so normalized time reads directly as seconds played.
    nlohmann::json j = nlohmann::json::parse(R"({
      "states": [{"name": "a", "clip": {"name": "a", "length": 1, "loop": true}}]})");
    auto controller = AnimatorController::FromJson(j);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        auto* go = GameObject::Create("o" + std::to_string(i));
        go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        objects.push_back(go);
    }
    auto* system = AnimationSystem::Current();
    // Counts are compared with this one and not with fixed numbers, so other tickables in the
    // system do not matter.
    const size_t before = system->tickableCount();
    // Indices 0, 3 to 39 are 14 objects destroyed and 1, 4 to 37 are 13 switched off, 27 in all;
    // the 13 at 2, 5 to 38 stay throughout.
    for (int i = 0; i < 40; i += 3) Object::DestroyImmediate(objects[static_cast<size_t>(i)]);
    for (int i = 1; i < 40; i += 3) objects[static_cast<size_t>(i)]->SetActive(false);
    EXPECT_EQ(system->tickableCount(), before - 27);
    Tick(0.25f);
    for (int i = 1; i < 40; i += 3) objects[static_cast<size_t>(i)]->SetActive(true);
    Tick(0.25f);
    for (int i = 0; i < 40; ++i) {
        // These objects were destroyed above, so their pointers must not be used.
        if (i % 3 == 0) continue;
        auto* a = objects[static_cast<size_t>(i)]->GetComponent<Animator>();
        const float expected = i % 3 == 1 ? 0.25f : 0.5f;  // the re-enabled ones start afresh
        // The exact value also rules out a double step: an object that stayed and was stepped
        // twice in one frame would read 0.75.
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, expected) << i;
    }
    // The 13 switched back on count again, which leaves only the 14 destroyed ones missing.
    EXPECT_EQ(system->tickableCount(), before - 14);
}

TEST(ControllerFileTest, FilesAreReadWithinTheJsonLimitsAndErrorsNeverQuoteThem) {
    // Nested past the limit behind a comment (a quote in it once hid the nesting), or
    // broken: refused naming the file and the place, never the text.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The first text breaks off on its second line at a bare word. The second opens a quote inside
    // a comment and does not close it there, so a scan that took it for the start of a string
    // would pass over the brackets that follow.
    const std::string cases[] = {
        "{\"length\": 1,\n \"hunter2\": oops}",
        "// \"hunter2\n{\"length\": 1, \"extra\": " + deep + "}",
    };
    eng::testing::TempFolder folder;
    const auto file = folder / "panel.controller.json";
    for (const auto& content : cases) {
        // Cut to 40 characters, or the trace of a failure would print 400000 brackets.
        SCOPED_TRACE(content.substr(0, 40));
        eng::testing::TempFolder::Write(file, content);
        try {
            (void)AnimatorController::LoadFile(file);
            // Reached only when the load returns, which is a failure for either text.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find("(at line "), std::string::npos) << what;
            // The word stands in both texts, so finding it in the message would mean that the
            // file's content had been quoted.
            EXPECT_EQ(what.find("hunter2"), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace eng::anim
