// Animation events reach registered methods by name, as messages do.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/log/log.h"
#include "platform/reflect/reflect.h"

namespace eng::anim {
namespace {

using testing::AnimTest;

// The methods become reachable through the names given in Reflect, once the type is registered.
// Their parameter type decides which field of the event they get: int or string here.
class Tutor : public Behaviour {
  public:
    static void Reflect(reflect::TypeBuilder<Tutor>& t) {
        t.Method("OnBeat", &Tutor::OnBeat).Method("OnTutorialCallback", &Tutor::OnTutorialCallback);
    }
    void OnBeat(int v) { beats += v; }
    void OnTutorialCallback(std::string step) { steps.push_back(step); }
    int beats = 0;
    std::vector<std::string> steps;
};

class Quiet : public Behaviour {
  public:
    static void Reflect(reflect::TypeBuilder<Quiet>& t) { t.Method("OnBeat", &Quiet::OnBeat); }
    // Without a parameter the method is still called, and the event's values are dropped.
    void OnBeat() { ++calls; }
    int calls = 0;
};

TEST_F(AnimTest, EventsCallRegisteredMethodsWithTheFittingParameter) {
    reflect::Registry::Register<Tutor>("AnimMsgTutor");
    reflect::Registry::Register<Quiet>("AnimMsgQuiet");
    auto* go = GameObject::Create("guide");
    auto* tutor = go->AddComponent<Tutor>();
    auto* quiet = go->AddComponent<Quiet>();
    log::TestSink sink;
    AnimationEvent beat;
    beat.functionName = "OnBeat";
    beat.intParameter = 7;
    beat.floatParameter = 0.5f;
    // The result counts the receivers. One event reaches both components: the int method gets 7,
    // and the float 0.5 goes unused.
    EXPECT_EQ(SendAnimationEvent(*go, beat), 2);
    EXPECT_EQ(tutor->beats, 7);
    EXPECT_EQ(quiet->calls, 1);

    AnimationEvent step;
    step.functionName = "OnTutorialCallback";
    step.stringParameter = "open_menu";
    EXPECT_EQ(SendAnimationEvent(*go, step), 1);
    EXPECT_EQ(tutor->steps, (std::vector<std::string>{"open_menu"}));

    AnimationEvent none;
    none.functionName = "OnMissing";
    // No taker means 0 and a logged warning, not an exception.
    EXPECT_EQ(SendAnimationEvent(*go, none), 0);
    EXPECT_TRUE(sink.Contains("animation event 'OnMissing' on 'guide' has no receiver"));

    // Through a playing animator too.
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(
        AnimatorController::LoadFile(testing::Fixture("panel.controller.json")));
    // Two ticks reach the idle clip's beat, which carries 7, so the total goes from 7 to 14.
    Tick(0.25f, 2);
    EXPECT_EQ(tutor->beats, 14);
}

}  // namespace
}  // namespace eng::anim
