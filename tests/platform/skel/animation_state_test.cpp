// Tracks of skeleton animations: when notifications arrive, how entries queue, how time
// scales apply, and what clearing and replacing deliver.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "skel_test_support.h"

namespace eng::skel {
namespace {

using testing::NoteLog;
using testing::SkelTest;
using Lines = std::vector<std::string>;

// Each log line holds the frame number, the kind of note and the animation, plus the event name
// for events: "2 event attack strike". Frame 0 is the time before the first Tick.
class SkelStateTest : public SkelTest {
  protected:
    // Members initialise in the order they are declared, and each needs the one before: state
    // comes from actor, log listens to state. Reordering the fields would read them before they
    // are set.
    SkelStateTest() : actor(Actor()), state(*actor->state()), log(state, rt) {}
    SkeletonAnimation* actor;
    AnimationState& state;
    NoteLog log;
};

// At scale 2 a 0.125 s frame plays 0.25 s, so the one-second attack completes on frame 4. The two
// further frames add no notes, and the entry stays current because nothing is queued.
TEST_F(SkelStateTest, EventsAndCompletionArriveAtTheFramesTheTrackTimeScaleReaches) {
    auto entry = state.SetAnimation(0, "attack", false);
    entry->SetTimeScale(2);
    EXPECT_EQ(log.lines, (Lines{"0 start attack"}));
    std::vector<int> skillInts;
    auto c = entry->onEvent().Subscribe([&](TrackEntry&, const Event& e) {
        if (e.name() == "strike") skillInts.push_back(e.intValue);
    });
    Tick(0.125f, 6);  // 0.25 s of animation per frame
    EXPECT_EQ(log.lines, (Lines{"0 start attack", "1 event attack ready", "2 event attack strike",
                                "3 event attack strike", "4 complete attack"}));
    EXPECT_EQ(skillInts, (std::vector<int>{0, 2}));
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.0f);  // holds the last frame
    EXPECT_EQ(state.GetCurrent(0), entry);
}

// A walk loop lasts 0.5 s with its step at 0.25 s. At 0.125 s a frame, steps fall on frames 2 and
// 6 and completions on 4 and 8.
TEST_F(SkelStateTest, ALoopingEntryCompletesAndRepeatsItsEventsEveryLoop) {
    state.SetAnimation(0, "walk", true);
    Tick(0.125f, 8);
    EXPECT_EQ(log.lines, (Lines{"0 start walk", "2 event walk step", "4 complete walk",
                                "6 event walk step", "8 complete walk"}));
}

TEST_F(SkelStateTest, TheSkeletonAndStateTimeScalesMultiply) {
    state.SetAnimation(0, "walk", true);
    actor->SetTimeScale(0.5f);
    state.SetTimeScale(2);
    // 0.5 times 2 is 1, so two frames advance the track by the full 0.25 s. With the actor's scale
    // at 0 the product is 0 and the time stands still.
    Tick(0.125f, 2);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime(), 0.25f);
    actor->SetTimeScale(0);
    Tick(0.125f, 4);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime(), 0.25f);
}

TEST_F(SkelStateTest, AQueuedEntryStartsWhenThePreviousEndsWithTheLeftoverTime) {
    state.SetAnimation(0, "flinch", false);
    // A delay of 0 means "when the previous entry ends" and is replaced by the computed time, 0.5
    // s here.
    auto idle = state.AddAnimation(0, "idle", true, 0);
    EXPECT_FLOAT_EQ(idle->delay(), 0.5f);  // the end of flinch
    EXPECT_EQ(state.GetCurrent(0)->next(), idle.get());
    // Reaching 0.5 s exactly completes flinch but does not switch yet. The third step brings 0.75
    // s, and idle starts with the 0.25 s left over.
    Tick(0.25f, 2);
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "flinch");
    Tick(0.25f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.25f);
    EXPECT_EQ(log.lines, (Lines{"0 start flinch", "2 complete flinch", "3 interrupt flinch",
                                "3 start idle", "3 end flinch", "3 dispose flinch"}));
}

TEST_F(SkelStateTest, APositiveDelayCountsFromThePreviousEntrysStart) {
    state.SetAnimation(0, "flinch", false);
    auto idle = state.AddAnimation(0, "idle", true, 0.375f);
    // Three frames reach the delay of 0.375 s exactly, with no switch yet. The fourth passes it by
    // 0.125 s, which becomes idle's track time.
    Tick(0.125f, 3);
    EXPECT_NE(state.GetCurrent(0), idle);
    Tick(0.125f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.125f);
}

TEST_F(SkelStateTest, QueuingAfterALoopingEntryWaitsForItsNextLoopEnd) {
    auto walk = state.SetAnimation(0, "walk", true);
    Tick(0.25f, 3);  // 0.75 s: in the second loop
    auto hit = state.AddAnimation(0, "flinch", false, 0);
    EXPECT_FLOAT_EQ(hit->delay(), 1.0f);
    Tick(0.25f);  // 1.0 s reached: the switch comes with the next step
    EXPECT_EQ(state.GetCurrent(0), walk);
    Tick(0.25f);
    EXPECT_EQ(state.GetCurrent(0), hit);
    EXPECT_FLOAT_EQ(hit->trackTime(), 0.25f);
}

TEST_F(SkelStateTest, ATrackFrozenAtTimeScaleZeroHoldsItsQueue) {
    auto hit = state.SetAnimation(0, "flinch", false);
    state.AddAnimation(0, "idle", true, 0);
    Tick(0.125f);
    // The queue counts the entry's own track time, not frame time. Two seconds of frames pass, yet
    // the track stays at 0.125 s, short of the 0.5 s idle waits for.
    hit->SetTimeScale(0);
    Tick(0.25f, 8);
    EXPECT_EQ(state.GetCurrent(0), hit);
    EXPECT_FLOAT_EQ(hit->trackTime(), 0.125f);
    hit->SetTimeScale(1);
    Tick(0.25f, 3);
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "idle");
}

TEST_F(SkelStateTest, SetAnimationReplacesAndDropsTheQueue) {
    state.SetAnimation(0, "walk", true);
    auto queued = state.AddAnimation(0, "flinch", false, 0);
    Tick(0.125f);
    state.SetAnimation(0, "attack", false);
    // The queued flinch never started, so it gets a dispose note but no end note, and it goes
    // before walk is interrupted.
    EXPECT_TRUE(queued->isDisposed());
    EXPECT_EQ(log.lines, (Lines{"0 start walk", "1 dispose flinch", "1 interrupt walk",
                                "1 start attack", "1 end walk", "1 dispose walk"}));
    // An entry replaced before it was ever applied goes without interrupting anything.
    log.lines.clear();
    // No Tick has run since attack was set. Its end and dispose therefore come before idle's
    // start, whereas walk, which had played, ended after its successor started.
    state.SetAnimation(0, "idle", true);
    EXPECT_EQ(log.lines,
              (Lines{"1 interrupt attack", "1 end attack", "1 dispose attack", "1 start idle"}));
}

TEST_F(SkelStateTest, ClearingEndsTheCurrentEntriesAndDisposesTheQueued) {
    state.SetAnimation(0, "walk", true);
    state.SetAnimation(1, "attack", false);
    state.AddAnimation(1, "flinch", false, 0);
    log.lines.clear();
    state.ClearTracks();
    // Tracks are cleared in ascending order, and within a track the current entry goes before the
    // queued one. Flinch never started, so it is only disposed.
    EXPECT_EQ(log.lines, (Lines{"0 end walk", "0 dispose walk", "0 end attack", "0 dispose attack",
                                "0 dispose flinch"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.trackCount(), 0);
    // A frame with no tracks left must also run without trouble.
    Tick(0.25f);
}

TEST_F(SkelStateTest, HandlersMaySetAnimationsAndTheirNotesComeAfter) {
    // The handler replaces flinch while its completion is being delivered. The notes this causes
    // follow that completion in the same frame, in the usual order of interrupt, start, end,
    // dispose.
    auto c = state.onComplete().Subscribe([this](TrackEntry& e) {
        if (e.animation().name() == "flinch") state.SetAnimation(0, "walk", true);
    });
    state.SetAnimation(0, "flinch", false);
    Tick(0.25f, 2);
    EXPECT_EQ(log.lines, (Lines{"0 start flinch", "2 complete flinch", "2 interrupt flinch",
                                "2 start walk", "2 end flinch", "2 dispose flinch"}));
    Tick(0.25f);
    EXPECT_EQ(log.lines.back(), "3 event walk step");
}

TEST_F(SkelStateTest, AThrowingHandlerLosesOnlyItsOwnNote) {
    bool threw = false;
    auto c = state.onEvent().Subscribe([&](TrackEntry&, const Event&) {
        // The flag limits the fault to the first step event, on frame 1. Later events and both
        // completions, on frames 2 and 4, must still arrive.
        if (!threw) {
            threw = true;
            throw std::runtime_error("handler fault");
        }
    });
    log::TestSink sink;
    state.SetAnimation(0, "walk", true);
    Tick(0.25f);  // the throw leaves the behaviour's Update; the frame goes on
    Tick(0.25f, 3);
    EXPECT_EQ(log.lines.back(), "4 complete walk");
    EXPECT_TRUE(sink.Contains("handler fault"));
}

TEST_F(SkelStateTest, UnknownAnimationsAndBadTracksAreRefused) {
    EXPECT_THROW(state.SetAnimation(0, "fly", true), std::invalid_argument);
    EXPECT_THROW(state.AddAnimation(-1, "walk", true, 0), std::invalid_argument);
    // Asking about a track that was never used gives null, not an exception.
    EXPECT_EQ(state.GetCurrent(7), nullptr);
}

TEST_F(SkelStateTest, RoutinesWaitForCompletionsEndsAndEvents) {
    class Host : public MonoBehaviour {};
    auto* host = actor->gameObject()->AddComponent<Host>();
    std::vector<std::string> steps;
    struct Script {
        // A coroutine keeps its parameters in its own frame, but these are pointers, so the state,
        // the list and the runtime must outlive the routine. A static function also avoids lambda
        // captures, which would die with the lambda object.
        static Routine Run(AnimationState* state, std::vector<std::string>* steps,
                           const Runtime* rt) {
            auto attack = state->SetAnimation(0, "attack", false);
            co_await WaitForSkeletonEvent(*state, "strike");
            steps->push_back("skill@" + std::to_string(rt->time().frameCount()));
            co_await WaitForAnimationComplete(attack);
            steps->push_back("done@" + std::to_string(rt->time().frameCount()));
            co_await WaitForAnimationComplete(attack);  // finished already: no wait
            auto walk = state->SetAnimation(0, "walk", true);
            state->AddAnimation(0, "idle", true, 0);
            co_await WaitForTrackEntryEnd(walk);
            steps->push_back("walked@" + std::to_string(rt->time().frameCount()));
        }
    };
    host->StartCoroutine(Script::Run(&state, &steps, &rt));
    // At 0.25 s a frame, the first strike comes at 0.5 s on frame 2 and the completion at 1.0 s on
    // frame 4. Walk is set in that frame's routine phase, reaches its loop end on frame 6 and
    // gives way to idle on frame 7.
    Tick(0.25f, 8);
    // Events fire in Update; the routine sees them in the same frame's routine phase.
    EXPECT_EQ(steps, (Lines{"skill@2", "done@4", "walked@7"}));
}

}  // namespace
}  // namespace eng::skel
