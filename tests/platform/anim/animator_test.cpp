// Animator state machines driven by the frame loop: triggers, exit times, conditions,
// events per loop, update modes, transitions with a duration, swaps and resets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "anim_test_support.h"
#include "platform/log/log.h"
#include "support/case_name.h"

namespace eng::anim {
namespace {

using testing::AnimTest;
using testing::EventRecorder;
using testing::Fixture;

// The expected numbers below rest on the panel fixture: "idle" is a looping 1 s clip whose OnBeat
// event carries 7, and "show" lasts 0.5 s and leads on to "shown". A change to that file shifts
// frames and times in many of these tests.
class AnimatorTest : public AnimTest {
  protected:
    AnimatorTest() {
        go = GameObject::Create("panel");
        animator = go->AddComponent<Animator>();
        recorder = go->AddComponent<EventRecorder>();
        recorder->accept = {"OnBeat", "OnOpen"};
        animator->SetRuntimeAnimatorController(
            AnimatorController::LoadFile(Fixture("panel.controller.json")));
    }
    AnimatorStateInfo State(int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer);
    }

    GameObject* go = nullptr;
    Animator* animator = nullptr;
    EventRecorder* recorder = nullptr;
};

// A state answers to its short name and to its path, which is the layer name, a dot and the state
// name. Each form has its own hash, and both hashes come from StringToHash.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithFullPathHashes) {
    EXPECT_TRUE(State().IsName("idle"));
    EXPECT_TRUE(State().IsName("Base Layer.idle"));
    EXPECT_FALSE(State().IsName("show"));
    EXPECT_EQ(State().fullPathHash, Animator::StringToHash("Base Layer.idle"));
    EXPECT_EQ(State().shortNameHash, Animator::StringToHash("idle"));
    EXPECT_TRUE(State().loop);
    EXPECT_FLOAT_EQ(State().length, 1.0f);
}

// Four ticks make one loop, and the event falls in the second of them, so it comes in frames 2, 6
// and 10. normalizedTime is 12 * 0.25 / 1 = 3.0, the loops done and not the place within the loop.
TEST_F(AnimatorTest, ALoopingClipsEventFiresOncePerLoopAndNormalizedTimeCountsLoops) {
    Tick(0.25f, 12);  // three loops of the 1 s idle clip
    EXPECT_EQ(recorder->Frames("OnBeat"), (std::vector<int>{2, 6, 10}));
    EXPECT_EQ(recorder->fired[0].intParameter, 7);
    EXPECT_FLOAT_EQ(State().normalizedTime, 3.0f);
    EXPECT_TRUE(State().IsName("idle"));
}

TEST_F(AnimatorTest, ATriggerMovesToTheNextStateInTheSameFrameAndIsConsumed) {
    Tick(0.25f);
    animator->SetTrigger("show");
    EXPECT_TRUE(animator->GetBool("show"));
    EXPECT_TRUE(State().IsName("idle"));  // nothing happens before the animation step
    Tick(0.25f);
    EXPECT_TRUE(State().IsName("show"));
    // A transition taken on a condition starts the new state at 0; the 0.25 s of this tick is not
    // added to it. It has no duration, so the layer is not in transition afterwards either.
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);
    EXPECT_FALSE(animator->GetBool("show"));
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, AnExitTimeTransitionLeavesWhenTheClipEndsAndCarriesTheRest) {
    animator->SetTrigger("show");
    Tick(0.2f);  // frame 1: into "show" (0.5 s, exit time 1)
    ASSERT_TRUE(State().IsName("show"));
    Tick(0.2f);  // 0.2 s in: the event at 0.25 is still ahead
    EXPECT_EQ(recorder->Count("OnOpen"), 0);
    Tick(0.2f);  // 0.4 s
    EXPECT_EQ(recorder->Frames("OnOpen"), (std::vector<int>{3}));
    EXPECT_EQ(recorder->fired.back().stringParameter, "lid");
    EXPECT_TRUE(State().IsName("show"));
    Tick(0.2f);  // 0.6 s: crossed the end at 0.5; 0.1 s goes on into "shown" (2 s long)
    EXPECT_TRUE(State().IsName("shown"));
    // What is left of the tick is 0.6 - 0.5 = 0.1 s, and 0.1 / 2 = 0.05 of the next clip. The
    // check has a tolerance because repeated steps of 0.2 do not add up exactly in binary.
    EXPECT_NEAR(State().normalizedTime, 0.05f, 1e-4f);
    EXPECT_TRUE(State().IsTag("open"));
    EXPECT_EQ(recorder->Count("OnOpen"), 1);
}

// A trigger is cleared by the transition that uses it, not by the passing of frames. No transition
// out of "shown" takes it in three ticks, so it is still set when "idle" is entered and moves that
// state on at the next tick.
TEST_F(AnimatorTest, ATriggerNoTransitionTakesStaysSet) {
    animator->Play("shown");
    animator->SetTrigger("show");
    Tick(0.25f, 3);
    EXPECT_TRUE(State().IsName("shown"));
    EXPECT_TRUE(animator->GetBool("show"));
    animator->Play("idle");
    Tick(0.25f);
    EXPECT_TRUE(State().IsName("show"));
}

// At scale 0 the ticks still run but bring no time, so neither the state nor its events advance.
// In unscaled mode the same ticks count in full: four of them make one loop and one beat, and a
// trigger works as usual.
TEST_F(AnimatorTest, NormalModeStopsAtTimeScaleZeroAndUnscaledModeRunsOn) {
    rt.time().SetTimeScale(0);
    Tick(0.25f, 4);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);
    EXPECT_EQ(recorder->Count("OnBeat"), 0);

    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Tick(0.25f, 4);
    EXPECT_FLOAT_EQ(State().normalizedTime, 1.0f);
    EXPECT_EQ(recorder->Count("OnBeat"), 1);
    animator->SetTrigger("show");
    // The first tick enters "show" at 0 and the second brings it to 0.25 s of 0.5 s, so it has not
    // yet reached its exit time.
    Tick(0.25f, 2);
    EXPECT_TRUE(State().IsName("show"));
}

// At speed 2 a tick of 0.25 s covers 0.5 s of the 1 s clip. Speed 0 holds the state where it is
// and does not send it back to the start.
TEST_F(AnimatorTest, SpeedsMultiply) {
    animator->SetSpeed(2);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    animator->SetSpeed(0);
    Tick(0.25f, 3);
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
}

// By default, going inactive returns the layer to its default state and the parameters to the
// defaults in the controller. That is why "level" falls back to 0 while "power" reads 0.5. With
// the keep option set, both the state and its time survive the inactive spell.
TEST_F(AnimatorTest, DisablingForgetsTheStateUnlessAskedToKeepIt) {
    animator->SetTrigger("show");
    animator->SetInteger("level", 3);
    Tick(0.25f);
    ASSERT_TRUE(State().IsName("show"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(State().IsName("idle"));
    EXPECT_EQ(animator->GetInteger("level"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("power"), 0.5f);

    animator->SetKeepAnimatorStateOnDisable(true);
    animator->SetTrigger("show");
    Tick(0.25f);
    go->SetActive(false);
    Tick(0.25f, 4);  // an inactive animator does not advance
    go->SetActive(true);
    EXPECT_TRUE(State().IsName("show"));
    // The state was entered at 0 in the one tick before the object went inactive, so 0 here shows
    // that the four ticks since then added nothing.
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.0f);
}

// The clip list follows a fixed order, which the index checks rely on. Setting another controller
// replaces parameters, layers and states together, and the new layers stand in their default
// states before any tick.
TEST_F(AnimatorTest, SwappingTheControllerStartsAfreshAndListsItsClips) {
    const auto& clips = animator->runtimeAnimatorController()->animationClips();
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[1]->name(), "show");
    EXPECT_FLOAT_EQ(clips[3]->length(), 0.75f);
    EXPECT_EQ(animator->runtimeAnimatorController()->name(), "panel");  // from the file name
    EXPECT_TRUE(animator->HasParameter("power"));

    animator->SetRuntimeAnimatorController(
        AnimatorController::LoadFile(Fixture("blink.controller.json")));
    EXPECT_FALSE(animator->HasParameter("power"));
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_TRUE(State(0).IsName("blink"));
    EXPECT_TRUE(State(1).IsName("Face.calm"));
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    Tick(0.25f);
    // Each layer keeps its own time: the same 0.25 s is half of the first layer's state and a
    // quarter of the second's.
    EXPECT_FLOAT_EQ(State(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(State(1).normalizedTime, 0.25f);
    // A layer index out of range gives an empty info with hash 0 and does not throw.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(5).fullPathHash, 0);
}

TEST_F(AnimatorTest, UnknownParametersAndWrongTypesWarnAndChangeNothing) {
    // The sink has to exist before the faulty calls, as it collects what is logged while it lives.
    log::TestSink sink;
    animator->SetTrigger("nope");
    animator->SetFloat("level", 2.0f);
    animator->SetInteger("level", 4);
    EXPECT_EQ(animator->GetInteger("level"), 4);
    EXPECT_TRUE(sink.Contains("'nope' does not exist"));
    EXPECT_TRUE(sink.Contains("is a Int, not a Float"));
    // The two refused setters account for both warnings, so the valid SetInteger in between logged
    // nothing. "level" holding 4 also shows that the Float call left it alone.
    EXPECT_EQ(sink.Count(log::Level::Warn), 2u);
}

// Play takes effect at once, without a tick, and accepts a short name, a path or a hash. The third
// argument is a normalized time, so 0.5 starts halfway through the clip.
TEST_F(AnimatorTest, PlayJumpsToAStateByNameOrPath) {
    animator->Play("Base Layer.hide", 0, 0.5f);
    EXPECT_TRUE(State().IsName("hide"));
    EXPECT_FLOAT_EQ(State().normalizedTime, 0.5f);
    Tick(0.25f);
    animator->Play("hide");  // current: keeps its time
    // The tick added 0.25 s of a 0.75 s clip, about 0.333, for 0.833 in all. A restart by the
    // second Play would have read 0.
    EXPECT_NEAR(State().normalizedTime, 0.5f + 0.25f / 0.75f, 1e-5f);
    animator->Play(Animator::StringToHash("idle"));
    EXPECT_TRUE(State().IsName("idle"));
}

// One transition idle -> next under one condition, per case.
struct ConditionCase {
    // The type and the mode are spelled as the controller JSON spells them, since both are written
    // into it unchanged.
    const char* type;
    const char* mode;
    // Written into the JSON for Bool cases too, where the mode alone decides and the cases pass 0.
    float threshold;
    // One float serves every type: for a Bool, non-zero means true, and for an Int it is cast.
    float value;  // set on the parameter
    bool moves;
};

// "Float_Greater_0.5_at_0.75" with the points spelled 'p', as gtest names allow no '.'.
std::string ConditionCaseName(const ConditionCase& c) {
    std::ostringstream text;
    text << c.type << '_' << c.mode << '_' << c.threshold << "_at_" << c.value;
    std::string name = text.str();
    for (char& ch : name) {
        if (ch == '.') ch = 'p';
        if (ch == '-') ch = 'm';
    }
    return name;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.type << ' ' << c.mode << ' ' << c.threshold << " at " << c.value
        << (c.moves ? " moves" : " stays");
}

class AnimatorConditionTest : public AnimTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

// Each case builds a two-state controller around its condition and sets the parameter before the
// first tick. One tick is enough, because a condition without an exit time is acted on in the same
// animation step.
TEST_P(AnimatorConditionTest, TransitionsFollowTheirCondition) {
    const ConditionCase& c = GetParam();
    // The JSON library turns a braced list of pairs that start with a string into an object, and
    // other lists into arrays. The extra braces around a single parameter, transition or condition
    // are therefore what makes it a one-element array.
    nlohmann::json j = {
        {"parameters", {{{"name", "p"}, {"type", c.type}}}},
        {"states",
         {{{"name", "idle"},
           {"transitions",
            {{{"to", "next"},
              {"conditions",
               {{{"parameter", "p"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}},
          {{"name", "next"}}}}};
    auto* a = GameObject::Create("a")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::FromJson(j, "cond"));
    std::string type = c.type;
    // One of the three setters runs per case. Calling one of the wrong type would just log a
    // warning and leave the parameter at its default.
    if (type == "Bool") a->SetBool("p", c.value != 0);
    if (type == "Int") a->SetInteger("p", static_cast<int>(c.value));
    if (type == "Float") a->SetFloat("p", c.value);
    Tick(0.1f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("next"), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"Bool", "If", 0, 1, true}, ConditionCase{"Bool", "If", 0, 0, false},
        ConditionCase{"Bool", "IfNot", 0, 0, true}, ConditionCase{"Bool", "IfNot", 0, 1, false},
        ConditionCase{"Int", "Greater", 2, 3, true}, ConditionCase{"Int", "Greater", 2, 2, false},
        ConditionCase{"Int", "Less", 2, 1, true}, ConditionCase{"Int", "Less", 2, 2, false},
        ConditionCase{"Int", "Equals", 2, 2, true}, ConditionCase{"Int", "Equals", 2, 3, false},
        ConditionCase{"Int", "NotEqual", 2, 3, true}, ConditionCase{"Int", "NotEqual", 2, 2, false},
        ConditionCase{"Float", "Greater", 0.5f, 0.75f, true},
        ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
        ConditionCase{"Float", "Less", 0.5f, 0.25f, true},
        ConditionCase{"Float", "Less", 0.5f, 0.5f, false}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) {
        return ConditionCaseName(info.param);
    });

// The first tick starts the blend with "b" at 0. The second puts "b" at 0.25 / 2 = 0.125 and the
// blend at 0.25 / 0.5, so the outgoing clip weighs 0.5. The third completes the 0.5 s and "b"
// becomes current at 0.5 / 2 = 0.25, keeping the time it gained during the blend.
TEST_F(AnimTest, ATransitionWithADurationRunsBothStatesUntilItEnds) {
    // No default state is named, so the layer starts in the first one listed. A trigger condition
    // may leave out its mode.
    nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "states": [
        {"name": "a", "clip": {"name": "a", "length": 1, "loop": true},
         "transitions": [{"to": "b", "conditions": [{"parameter": "go"}], "duration": 0.5}]},
        {"name": "b", "clip": {"name": "b", "length": 2}}]})");
    auto* a = GameObject::Create("x")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::FromJson(j));
    a->SetTrigger("go");
    Tick(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("b"));
    Tick(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorClipInfo(0).at(0).weight, 0.5f);
    Tick(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // Outside a transition there is no next state, which reads as hash 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

// The parameter's default of 2 doubles the speed, so each tick adds 0.125 * 2 = 0.25. The exit
// point 0.5 comes round again at 1.5. Arming at 0.75 does not leave at once: the state has to
// cross an exit point while the condition holds.
TEST_F(AnimTest, ExitTimesBelowOneComeRoundEveryLoopAndSpeedParametersScale) {
    nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "armed", "type": "Bool"}, {"name": "mult", "type": "Float", "default": 2}],
      "states": [
        {"name": "a", "clip": {"name": "a", "length": 1, "loop": true}, "speedParameter": "mult",
         "transitions": [{"to": "b", "exitTime": 0.5, "conditions": [{"parameter": "armed"}]}]},
        {"name": "b"}]})");
    auto* a = GameObject::Create("x")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::FromJson(j));
    Tick(0.125f, 3);  // normalized 0.75: past the exit point while not armed
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f);
    a->SetBool("armed", true);
    Tick(0.125f, 2);  // 1.25: not yet at 1.5
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
    Tick(0.125f);  // 1.5
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
}

// Both conditions hold in the same tick, and the result is "hit", not "walk": transitions from any
// state are tried before those of the current state.
TEST_F(AnimTest, AnyStateTransitionsComeFirst) {
    nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "hurt", "type": "Trigger"}, {"name": "walk", "type": "Bool"}],
      "states": [
        {"name": "idle", "transitions": [{"to": "walk", "conditions": [{"parameter": "walk"}]}]},
        {"name": "walk"}, {"name": "hit"}],
      "anyState": [{"to": "hit", "conditions": [{"parameter": "hurt"}], "canTransitionToSelf": false}]})");
    auto* a = GameObject::Create("x")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::FromJson(j));
    a->SetBool("walk", true);
    a->SetTrigger("hurt");
    Tick(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("hit"));
    a->SetTrigger("hurt");
    Tick(0.1f);
    EXPECT_TRUE(a->GetBool("hurt"));  // no self transition: the trigger waits
}

TEST_F(AnimTest, EventsReachReceiversByNameAndObservers) {
    class Panel : public Behaviour, public AnimationEventTable {
      public:
        void Awake() override {
            // The handler captures this one Panel, so it is of use to no other object. A handler
            // carried over to a copy would add to the original's count.
            AddAnimationEventHandler("OnBeat",
                                     [this](const AnimationEvent& e) { beats += e.intParameter; });
        }
        int beats = 0;
    };
    auto* go = GameObject::Create("panel");
    auto* panel = go->AddComponent<Panel>();
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(
        AnimatorController::LoadFile(testing::Fixture("panel.controller.json")));
    std::vector<std::string> seen;
    auto c = a->animationEventFired().Subscribe(
        [&](const AnimationEvent& e) { seen.push_back(e.functionName + "@" + e.clip->name()); });
    log::TestSink sink;
    Tick(0.25f, 2);
    EXPECT_EQ(panel->beats, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"OnBeat@idle"}));
    EXPECT_EQ(sink.Count(log::Level::Warn), 0u);

    // A copy registers its own handlers at its Awake, and only those.
    auto* copy = Object::Instantiate(go)->GetComponent<Panel>();
    // Zeroed so that the count below is the copy's own, whatever it held when it was made.
    copy->beats = 0;
    // Four ticks are one full loop, so each of the two animators beats once, wherever in the loop
    // the copy begins.
    Tick(0.25f, 4);
    EXPECT_EQ(panel->beats, 14);
    EXPECT_EQ(copy->beats, 7);

    // With its handler gone the component no longer takes the event, and the next loop's beat ends
    // in a warning that names the object.
    panel->RemoveAnimationEventHandlers("OnBeat");
    Tick(0.25f, 4);
    EXPECT_TRUE(sink.Contains("animation event 'OnBeat' on 'panel' has no receiver"));
}

// The beat arrives in the second tick, in the middle of the animator's own step, and destroys that
// animator along with its object. The step has to cope with this, and the third tick shows that
// the frame loop goes on without them.
TEST_F(AnimTest, AReceiverMayDestroyTheAnimatorsObjectAtOnce) {
    class Killer : public Behaviour, public AnimationEventReceiver {
      public:
        bool ReceiveAnimationEvent(const AnimationEvent&) override {
            Object::DestroyImmediate(gameObject());
            // The component itself is destroyed by now, so nothing after the call may touch a
            // member.
            return true;
        }
    };
    auto* go = GameObject::Create("doomed");
    go->AddComponent<Killer>();
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(
        AnimatorController::LoadFile(testing::Fixture("panel.controller.json")));
    Ref<GameObject> ref(go);
    Tick(0.25f, 3);
    EXPECT_FALSE(ref);
}

// Bad controller files: each names its problem.
struct BadController {
    const char* json;
    // A fragment that the exception text must contain, not the whole text.
    const char* message;
};

void PrintTo(const BadController& c, std::ostream* os) {
    *os << eng_testing::PlainWords(c.message);
}

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

// The refusal must be a std::invalid_argument; an exception of another type would pass the handler
// and fail the test. A document that is accepted reaches FAIL.
TEST_P(BadControllerTest, IsRefusedWithAClearMessage) {
    try {
        AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), "bad");
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Each document is meant to have one thing wrong, so that the message found belongs to it. The
// transition to 'b', for instance, has an exit time, which leaves the unknown target as its sole
// problem. An Int condition must state its mode, though Bool and Trigger conditions elsewhere do
// without.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadController{R"({"states": []})", "has no state"},
        BadController{R"({"states": [{"name": "a", "clip": "x"}]})", "clip 'x' is not among"},
        BadController{R"({"states": [{"name": "a", "transitions": [{"to": "b", "exitTime": 1}]}]})",
                      "leads to 'b'"},
        BadController{R"({"states": [{"name": "a", "transitions": [{"to": "a"}]}]})",
                      "needs a condition or an exit time"},
        BadController{R"({"parameters": [{"name": "n", "type": "Int"}],
                          "states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "n"}]}]}]})",
                      "needs a \"mode\""},
        BadController{R"({"parameters": [{"name": "b", "type": "Bool"}],
                          "states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "b", "mode": "Greater"}]}]}]})",
                      "does not fit the Bool parameter 'b'"},
        BadController{
            R"({"parameters": [{"name": "t", "type": "Vector"}], "states": [{"name": "a"}]})",
            "type 'Vector'"},
        BadController{R"({"states": [{"name": "a"}, {"name": "a"}]})", "declared twice"},
        BadController{R"({"states": [{"name": "a", "clip": {"name": "c", "length": -1}}]})",
                      "length must be 0 or more"},
        BadController{
            R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 2, "function": "F"}]}],
                          "states": [{"name": "a"}]})",
            "lies outside the clip"},
        BadController{R"({"defaultState": "z", "states": [{"name": "a"}]})", "default state 'z'"}),
    [](const ::testing::TestParamInfo<BadController>& info) {
        return eng_testing::CaseName(info.index, info.param.message);
    });

// FromJson throws std::invalid_argument, which is not a std::runtime_error, so LoadFile has to
// turn content problems into its own error. That error keeps the detail and adds the file name. A
// file that does not exist gives the same type.
TEST(ControllerFileTest, BrokenFilesNameTheFile) {
    try {
        AnimatorController::LoadFile(testing::Fixture("broken.controller.json"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.controller.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("'missing'"), std::string::npos);
    }
    EXPECT_THROW(AnimatorController::LoadFile(testing::Fixture("absent.controller.json")),
                 std::runtime_error);
}

}  // namespace
}  // namespace eng::anim
