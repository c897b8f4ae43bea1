// Playable graphs (clip nodes, mixers, outputs into animators) and the director that
// plays timelines of call-back clips.
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "anim_test_support.h"
#include "platform/log/log.h"

namespace eng::anim {
namespace {

using testing::AnimTest;
using testing::EventRecorder;

AnimationClipPtr PlayableClip(std::string name, float length, bool loop = false,
                              std::vector<AnimationEvent> events = {}) {
    return std::make_shared<const AnimationClip>(std::move(name), length, loop, std::move(events));
}

// The animator is given no controller here: graphs drive it, and their events reach the recorder
// on the same object.
class PlayableGraphTest : public AnimTest {
  protected:
    PlayableGraphTest() {
        go = GameObject::Create("player");
        animator = go->AddComponent<Animator>();
        recorder = go->AddComponent<EventRecorder>();
        recorder->accept = {"Hit", "Step"};
    }
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    EventRecorder* recorder = nullptr;
};

// At speed 2 each tick of 0.125 s moves the node 0.25 s, so the event at 0.5 falls in frame 2.
// Pausing holds the time at 0.5 through four ticks, and two more after Play bring it to 1.0, where
// it counts as done.
TEST_F(PlayableGraphTest, AClipNodeAdvancesWithItsSpeedPausesAndFiresIntoTheAnimator) {
    PlayableGraph graph;
    // PlayClip fills in the graph passed to it and leaves it playing, so no separate Play call is
    // needed.
    auto node = PlayClip(*animator, PlayableClip("attack", 1.0f, false, {{0.5f, "Hit"}}), graph);
    EXPECT_TRUE(graph.IsPlaying());
    EXPECT_DOUBLE_EQ(node.GetDuration(), 1.0);
    node.SetSpeed(2);
    Tick(0.125f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 0.25);
    Tick(0.125f);
    EXPECT_EQ(recorder->Frames("Hit"), (std::vector<int>{2}));
    node.Pause();
    Tick(0.125f, 4);
    EXPECT_DOUBLE_EQ(node.GetTime(), 0.5);
    EXPECT_EQ(node.GetPlayState(), PlayState::Paused);
    node.Play();
    Tick(0.125f, 2);
    EXPECT_TRUE(node.IsDone());
    Tick(0.125f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.25);  // done does not stop it
    EXPECT_EQ(recorder->Count("Hit"), 1);    // a clip that does not loop fires once

    node.SetTime(0.25);  // a jump fires nothing on the way
    EXPECT_FALSE(node.IsDone());
    // The event at 0.5 lies between the two jumps, and the tick then runs from 0.75 to 1.0, so the
    // count stays at 1.
    node.SetTime(0.75);
    Tick(0.125f);
    EXPECT_EQ(recorder->Count("Hit"), 1);
}

// The clock comes from the graph's update mode, not from the animator. At scale 0 the first two
// ticks bring no time, and even the event at 0 waits. Four unscaled ticks then go from 0 to 1.0:
// the first fires the event at 0, and the last, landing on the loop point, fires it again.
TEST_F(PlayableGraphTest, GraphsRunOnTheirOwnClock) {
    PlayableGraph graph;
    auto node = PlayClip(*animator, PlayableClip("walk", 1.0f, true, {{0.0f, "Step"}}), graph);
    rt.time().SetTimeScale(0);
    Tick(0.25f, 2);
    EXPECT_DOUBLE_EQ(node.GetTime(), 0.0);
    graph.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    Tick(0.25f, 4);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.0);
    EXPECT_EQ(recorder->Frames("Step"), (std::vector<int>{3, 6}));  // at 0, then at the loop
    graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
    Tick(0.25f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.0);
    // In manual mode ticks do nothing, and Evaluate moves the graph by the seconds it is given.
    graph.Evaluate(0.5f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.5);
    // Stopping keeps the node at 1.5. The later tick, with the scale back at 1, shows that a
    // stopped graph does not step even on running game time.
    graph.Stop();
    graph.SetTimeUpdateMode(DirectorUpdateMode::GameTime);
    rt.time().SetTimeScale(1);
    Tick(0.25f);
    EXPECT_DOUBLE_EQ(node.GetTime(), 1.5);
    EXPECT_FALSE(graph.IsPlaying());
}

// The mixer's speed of 2 reaches both inputs, so one tick of 0.125 s takes each to 0.25, where its
// event lies. The input with weight 0 advances like the other but keeps its event to itself.
TEST_F(PlayableGraphTest, AMixerSharesItsSpeedAndOnlyWeightedInputsFireEvents) {
    auto graph = PlayableGraph::Create("mix");
    auto mixer = AnimationMixerPlayable::Create(graph, 2, true);
    auto a = AnimationClipPlayable::Create(graph, PlayableClip("a", 1.0f, false, {{0.25f, "Hit"}}));
    auto b =
        AnimationClipPlayable::Create(graph, PlayableClip("b", 1.0f, false, {{0.25f, "Step"}}));
    graph.Connect(a, 0, mixer, 0);
    graph.Connect(b, 0, mixer, 1);
    mixer.SetInputWeight(0, 0);
    mixer.SetInputWeight(1, 3);
    auto out = AnimationPlayableOutput::Create(graph, "output", animator);
    out.SetSourcePlayable(mixer);
    EXPECT_EQ(out.GetTarget(), animator);
    EXPECT_EQ(out.GetSourcePlayable(), mixer);
    EXPECT_EQ(mixer.GetInput(1), b);
    // An input slot that is taken, or a node that already feeds one, is refused and not silently
    // rewired.
    EXPECT_THROW(graph.Connect(a, 0, mixer, 1), std::logic_error);
    mixer.SetSpeed(2);
    graph.Play();
    Tick(0.125f);
    EXPECT_DOUBLE_EQ(a.GetTime(), 0.25);
    EXPECT_DOUBLE_EQ(b.GetTime(), 0.25);
    EXPECT_EQ(recorder->Count("Step"), 1);
    EXPECT_EQ(recorder->Count("Hit"), 0);
    // The three are the two clips and the mixer; the output is counted apart.
    EXPECT_EQ(graph.GetPlayableCount(), 3);
    EXPECT_EQ(graph.GetOutputCount(), 1);
}

// A step starts from the outputs and works back through what feeds them. A node in a playing graph
// that no output reaches keeps its time at 0.
TEST_F(PlayableGraphTest, OnlyNodesFeedingAnOutputAdvance) {
    auto graph = PlayableGraph::Create();
    auto a = AnimationClipPlayable::Create(graph, PlayableClip("a", 1.0f));
    auto b = AnimationClipPlayable::Create(graph, PlayableClip("b", 1.0f));
    auto out = AnimationPlayableOutput::Create(graph, "output", animator);
    out.SetSourcePlayable(b);
    graph.Play();
    Tick(0.25f);
    EXPECT_DOUBLE_EQ(a.GetTime(), 0.0);
    EXPECT_DOUBLE_EQ(b.GetTime(), 0.25);
}

// Playables are handles to nodes in the graph, so destroying a node through one handle makes its
// copies invalid too. IsValid can still be asked of them, but other use throws std::logic_error.
// Destroying the graph takes its remaining nodes and outputs along.
TEST_F(PlayableGraphTest, DestroyedNodesAndGraphsReadInvalidAndRefuseUse) {
    auto graph = PlayableGraph::Create();
    auto a = AnimationClipPlayable::Create(graph, PlayableClip("a", 1.0f));
    auto copy = a;
    auto out = AnimationPlayableOutput::Create(graph, "output", animator);
    out.SetSourcePlayable(a);
    a.Destroy();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_THROW(copy.GetTime(), std::logic_error);
    EXPECT_FALSE(out.GetSourcePlayable().IsValid());
    auto b = AnimationClipPlayable::Create(graph, PlayableClip("b", 1.0f));
    graph.Destroy();
    EXPECT_FALSE(graph.IsValid());
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(out.IsOutputValid());
    EXPECT_THROW(graph.Play(), std::logic_error);
    EXPECT_THROW(AnimationClipPlayable::Create(graph, PlayableClip("c", 1.0f)), std::logic_error);
    EXPECT_FALSE(Playable().IsValid());
    Tick(0.25f);  // nothing left to step
}

// Only the animator goes; its object and the recorder live on. The node still advances to 0.5 s,
// past its event at 0.1 s, but the output has no target left to fire into.
TEST_F(PlayableGraphTest, AGraphIntoADestroyedAnimatorStepsQuietly) {
    PlayableGraph graph;
    auto node = PlayClip(*animator, PlayableClip("attack", 1.0f, true, {{0.1f, "Hit"}}), graph);
    Object::DestroyImmediate(animator);
    Tick(0.25f, 2);
    EXPECT_DOUBLE_EQ(node.GetTime(), 0.5);
    EXPECT_EQ(recorder->Count("Hit"), 0);
    graph.Destroy();
}

// ---- director ----

struct Trace {
    std::vector<std::string> lines;
};

// Writes one line per call: "play a", "pause a", or for a frame the clip's name, its normalized
// time and the bound object's name. The calls read f.clip, so a frame must come with its clip.
class Probe : public PlayableBehaviour {
  public:
    explicit Probe(std::shared_ptr<Trace> t) : trace(std::move(t)) {}
    void OnBehaviourPlay(const FrameData& f) override {
        trace->lines.push_back("play " + f.clip->displayName);
    }
    void OnBehaviourPause(const FrameData& f) override {
        trace->lines.push_back("pause " + f.clip->displayName);
    }
    void ProcessFrame(const FrameData& f, Object* bound) override {
        // Cutting "0.500000" to four characters gives "0.50". This truncates and does not round,
        // so 0.999 would read "0.99". Without a bound object the name is "-".
        trace->lines.push_back(f.clip->displayName + " " +
                               std::to_string(f.normalizedTime()).substr(0, 4) + " " +
                               (bound ? bound->name() : "-"));
    }
    std::shared_ptr<Trace> trace;  // shared: directors outlive the fixture's members
};

class PlayableDirectorTest : public AnimTest {
  protected:
    PlayableDirectorTest() {
        auto asset = std::make_shared<TimelineAsset>("cut");
        auto& track = asset->AddTrack("hero");
        // The lambda holds its own shared pointer and not `this`, so the behaviours it creates can
        // still write after the fixture's members are gone. The two clips meet at 0.5 s without
        // overlapping and make the timeline 1 s long.
        asset->AddClip(
            track, 0.0, 0.5, [t = trace] { return std::make_unique<Probe>(t); }, "a");
        asset->AddClip(
            track, 0.5, 0.5, [t = trace] { return std::make_unique<Probe>(t); }, "b");
        timeline = asset;
        director = GameObject::Create("director")->AddComponent<PlayableDirector>();
        director->SetPlayOnAwake(false);
        director->SetPlayableAsset(timeline);
        hero = GameObject::Create("hero");
        // Bound by track name; the object then arrives as `bound` in each frame of that track's
        // clips.
        EXPECT_TRUE(director->SetGenericBinding("hero", hero));
    }
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    TimelineAssetPtr timeline;
    PlayableDirector* director = nullptr;
    GameObject* hero = nullptr;
};

// The first tick enters "a" and runs it at 0.25 / 0.5 = 0.50. At 0.5 s the head is out of "a" and
// in "b", so a clip's end is not part of it. The fourth tick reaches 1.0, leaves "b" without
// another frame, and stops the director once, with its time back at 0.
TEST_F(PlayableDirectorTest, ClipsAreEnteredRunAndLeftUnderThePlayHead) {
    int stops = 0;
    auto c = director->stopped().Subscribe([&](PlayableDirector&) { ++stops; });
    director->SetExtrapolationMode(DirectorWrapMode::None);
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->duration(), 1.0);
    Tick(0.25f, 4);
    EXPECT_EQ(trace->lines, (std::vector<std::string>{"play a", "a 0.50 hero", "pause a", "play b",
                                                      "b 0.00 hero", "b 0.50 hero", "pause b"}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

// Without a mode set, the head stays at 1.0 and "b" keeps running as its last frame, so the
// director goes on playing. In loop mode the fourth tick wraps 1.0 to 0: "b" is left, "a" is
// entered at 0.00, and the fifth tick runs it at 0.50.
TEST_F(PlayableDirectorTest, HoldStaysOnTheLastFrameAndLoopStartsOver) {
    director->Play();
    Tick(0.25f, 5);
    EXPECT_EQ(trace->lines.back(), "b 1.00 hero");
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);

    director->Stop();
    // Cleared after Stop, because stopping leaves the clip under the head and that writes a line
    // of its own.
    trace->lines.clear();
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    Tick(0.25f, 5);
    ASSERT_GE(trace->lines.size(), 4u);
    EXPECT_EQ(trace->lines[trace->lines.size() - 4], "pause b");
    EXPECT_EQ(trace->lines[trace->lines.size() - 3], "play a");
    EXPECT_EQ(trace->lines[trace->lines.size() - 2], "a 0.00 hero");
    EXPECT_EQ(trace->lines.back(), "a 0.50 hero");
}

// Resume goes on from 0.25, so the next tick lands on 0.5 and the start of "b". The destroyed
// object then reads as no binding, and the line ends in "-".
TEST_F(PlayableDirectorTest, PauseFreezesADestroyedBindingReadsNullAndManualWaitsForEvaluate) {
    director->Play();
    Tick(0.25f);
    director->Pause();
    Tick(0.25f, 3);
    EXPECT_DOUBLE_EQ(director->time(), 0.25);
    Object::DestroyImmediate(hero);
    director->Resume();
    Tick(0.25f);
    EXPECT_EQ(trace->lines.back(), "b 0.00 -");

    director->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    Tick(0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    // Setting the time just moves the head; Evaluate runs the clip there, at (0.75 - 0.5) / 0.5 =
    // 0.50.
    director->SetTime(0.75);
    director->Evaluate();
    EXPECT_EQ(trace->lines.back(), "b 0.50 -");
}

// Both clips cover the same span, and the stopping one comes first. The empty trace shows that the
// second is not even entered: once a hook has stopped the director, the rest of that frame must be
// dropped.
TEST_F(PlayableDirectorTest, ABehaviourMayStopItsDirector) {
    class Stopper : public PlayableBehaviour {
      public:
        explicit Stopper(PlayableDirector* d) : director(d) {}
        void ProcessFrame(const FrameData&, Object*) override { director->Stop(); }
        PlayableDirector* director;
    };
    auto asset = std::make_shared<TimelineAsset>();
    auto& track = asset->AddTrack("t");
    asset->AddClip(track, 0, 1, [this] { return std::make_unique<Stopper>(director); });
    asset->AddClip(
        track, 0, 1, [t = trace] { return std::make_unique<Probe>(t); }, "after");
    director->Play(asset);
    Tick(0.25f, 2);
    EXPECT_TRUE(trace->lines.empty());
    EXPECT_EQ(director->state(), PlayState::Paused);
}

// A behaviour that throws from one of its hooks, every time, with an int or an exception.
enum class Hook { Play, Process, Pause };
struct ThrowCase {
    const char* name;
    Hook hook;
    // True throws an int, which a handler for std::exception does not catch; false throws a
    // std::runtime_error.
    bool plain;
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectorThrowTest : public PlayableDirectorTest,
                          public ::testing::WithParamInterface<ThrowCase> {};

// The thrower sits on the track before the probe's, so an exception that cut a frame short would
// leave gaps in the trace. The expected lines are the same for all cases, whichever hook throws.
TEST_P(DirectorThrowTest, AThrowingBehaviourLeavesItsDirectorRunning) {
    class Throws : public PlayableBehaviour {
      public:
        explicit Throws(ThrowCase c) : c_(c) {}
        void OnBehaviourPlay(const FrameData&) override { Maybe(Hook::Play); }
        void OnBehaviourPause(const FrameData&) override { Maybe(Hook::Pause); }
        void ProcessFrame(const FrameData&, Object*) override { Maybe(Hook::Process); }

      private:
        void Maybe(Hook h) const {
            if (h != c_.hook) return;
            if (c_.plain) throw 3;
            throw std::runtime_error("bad binding");
        }
        ThrowCase c_;
    };
    const ThrowCase c = GetParam();
    auto asset = std::make_shared<TimelineAsset>("cut");
    auto& first = asset->AddTrack("first");
    asset->AddClip(first, 0.0, 0.5, [c] { return std::make_unique<Throws>(c); }, "x");
    auto& hero = asset->AddTrack("hero");
    asset->AddClip(
        hero, 0.0, 0.5, [t = trace] { return std::make_unique<Probe>(t); }, "a");
    asset->AddClip(
        hero, 0.5, 0.5, [t = trace] { return std::make_unique<Probe>(t); }, "b");
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play(asset);
    log::TestSink sink;
    Tick(0.25f, 4);  // across the thrower's end and round again
    // The frames end in "-" because the fixture bound its object to a track of another timeline; a
    // track of the same name in this one starts without a binding.
    EXPECT_EQ(trace->lines,
              (std::vector<std::string>{"play a", "a 0.50 -", "pause a", "play b", "b 0.00 -",
                                        "b 0.50 -", "pause b", "play a", "a 0.00 -"}));
    // An int carries no text, so the log can just say that something was thrown; an exception's
    // own message is passed on.
    EXPECT_TRUE(sink.Contains(c.plain ? "threw" : "bad binding"));
    director->Stop();
    EXPECT_EQ(trace->lines.back(), "pause a");
    director->Play();
    Tick(0.25f);
    EXPECT_EQ(trace->lines.back(), "a 0.50 -") << "the director plays again after a stop";
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, DirectorThrowTest,
    ::testing::Values(ThrowCase{"play", Hook::Play, false}, ThrowCase{"process", Hook::Process, false},
                      ThrowCase{"pause", Hook::Pause, false}, ThrowCase{"play_int", Hook::Play, true},
                      ThrowCase{"process_int", Hook::Process, true},
                      ThrowCase{"pause_int", Hook::Pause, true}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

// The factory is asked once per typed clip and returns a maker for its behaviour. The second clip
// has no type and loads without a behaviour, although this factory throws for whatever is not
// "probe".
TEST(TimelineJsonTest, ClipsGetBehavioursFromTheFactoryByType) {
    auto trace = std::make_shared<Trace>();
    auto factory = [&](const std::string& type,
                       const nlohmann::json&) -> TimelineClip::BehaviourFactory {
        if (type != "probe") throw std::invalid_argument("unknown clip type");
        // The inner lambda copies the shared pointer, so the maker kept in the clip does not
        // depend on the locals that the outer lambda refers to.
        return [trace] { return std::make_unique<Probe>(trace); };
    };
    auto asset = TimelineAsset::FromJson(nlohmann::json::parse(R"({"name": "t", "duration": 3,
        "tracks": [{"name": "x", "clips": [{"type": "probe", "start": 1, "duration": 0.5, "name": "p"}, {"start": 2}]}]})"),
                                         factory);
    EXPECT_DOUBLE_EQ(asset->duration(), 3.0);
    ASSERT_EQ(asset->tracks().at(0).clips.size(), 2u);
    EXPECT_TRUE(asset->tracks()[0].clips[0].createBehaviour);
    EXPECT_FALSE(asset->tracks()[0].clips[1].createBehaviour);
    EXPECT_DOUBLE_EQ(asset->tracks()[0].clips[1].end(), 3.0);
    try {
        TimelineAsset::FromJson(
            nlohmann::json::parse(R"({"tracks": [{"clips": [{"type": "nope"}]}]})"), factory);
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The factory's error comes back as the same exception type, with the clip's type put in
        // front to show which entry failed.
        EXPECT_NE(std::string(e.what()).find("type 'nope': unknown clip type"), std::string::npos)
            << e.what();
    }
}

// A typed track checks the object and reports a mismatch with false, leaving whatever was bound
// before. Null is accepted and clears the binding. The untyped track takes the plain game object.
TEST_F(PlayableDirectorTest, ATypedTrackBindsOnlyItsKindOfObject) {
    auto asset = std::make_shared<TimelineAsset>("typed");
    asset->AddTrack("clip").BindsTo<Animator>("AnimatorTrack");
    auto& plain = asset->AddTrack("any");
    auto& clip = asset->AddClip(plain, 0, 1);
    EXPECT_TRUE(HasCaps(clip.caps, ClipCaps::Looping | ClipCaps::Blending));
    clip.caps = ClipCaps::None;
    EXPECT_FALSE(HasCaps(clip.caps, ClipCaps::Looping));
    // The test asks whether all the given flags are present, and asking for none of them holds
    // even for a clip that has none.
    EXPECT_TRUE(HasCaps(clip.caps, ClipCaps::None));
    director->SetPlayableAsset(asset);
    const TimelineTrack* typed = asset->FindTrack("clip");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type, "AnimatorTrack");

    auto* animated = GameObject::Create("animated")->AddComponent<Animator>();
    EXPECT_FALSE(director->SetGenericBinding("clip", hero));  // a game object, not an animator
    EXPECT_EQ(director->GetGenericBinding(typed), nullptr);
    EXPECT_TRUE(director->SetGenericBinding("clip", animated));
    EXPECT_FALSE(director->SetGenericBinding(typed, hero));  // the earlier binding stays
    EXPECT_EQ(director->GetGenericBinding(typed), animated);
    EXPECT_TRUE(director->SetGenericBinding(typed, nullptr));
    EXPECT_TRUE(director->SetGenericBinding("any", hero));
}

}  // namespace
}  // namespace eng::anim
