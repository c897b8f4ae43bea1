// Tracks under pressure: handlers that destroy their owner during the game's own calls,
// steps longer than a loop, time scales that would stick or run backwards, and reuse of
// ended entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "skel_test_support.h"

namespace eng::skel {
namespace {

using testing::NoteLog;
using testing::SkelTest;
using Lines = std::vector<std::string>;

class SkelHardeningTest : public SkelTest {};

// The game calls into the state from outside a frame step (an attack starts); a start or
// end handler destroys the actor or rebuilds its skeleton while the call is delivering.
TEST_F(SkelHardeningTest, AHandlerMayDestroyOrRebuildTheOwnerDuringTheGamesOwnCall) {
    struct Case {
        const char* name;
        bool rebuild;
        bool onEnd;
    };
    for (const Case& c :
         {Case{"destroy on start", false, false}, Case{"destroy on end", false, true},
          Case{"rebuild on start", true, false}, Case{"rebuild on end", true, true}}) {
        SCOPED_TRACE(c.name);
        auto* actor = Actor();
        Ref<GameObject> go(actor->gameObject());
        AnimationState* state = actor->state();
        state->SetAnimation(0, "walk", true);
        Tick(0.1f);
        int later = 0;
        auto handler = [&, actor, c](TrackEntry& e) {
            if (e.animation().name() != (c.onEnd ? "walk" : "death")) return;
            if (c.rebuild)
                actor->Initialize(true);
            else
                Object::DestroyImmediate(actor->gameObject());
        };
        auto h1 = c.onEnd ? state->onEnd().Subscribe(handler) : state->onStart().Subscribe(handler);
        // Handlers after the one that destroys still get their note.
        auto h2 = state->onDispose().Subscribe([&](TrackEntry&) { ++later; });
        auto entry = state->SetAnimation(0, "death", false);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animation().name(), "death");
        EXPECT_EQ(later, c.rebuild ? 2 : 1);  // a rebuild clears the old state's tracks
        EXPECT_EQ(static_cast<bool>(go), c.rebuild);
        if (go) Object::DestroyImmediate(go.get());
    }
}

TEST_F(SkelHardeningTest, ClearingFromOutsideSurvivesAHandlerThatDestroysTheActor) {
    for (bool all : {false, true}) {
        auto* actor = Actor();
        AnimationState* state = actor->state();
        state->SetAnimation(0, "walk", true);
        state->SetAnimation(1, "idle", true);
        Tick(0.1f);
        int ends = 0;
        auto c = state->onEnd().Subscribe([&, actor](TrackEntry&) {
            if (++ends == 1) Object::DestroyImmediate(actor->gameObject());
        });
        if (all)
            state->ClearTracks();
        else
            state->ClearTrack(0);
        EXPECT_EQ(ends, all ? 2 : 1);
    }
}

// A 10 s step over a 0.5 s loop crosses 20 loops: each loop's step key, then its completion.
TEST_F(SkelHardeningTest, AStepAcrossManyLoopsFiresEveryLoopsEventsAndCompletionsInOrder) {
    auto* actor = Actor();
    actor->SetUpdateTiming(UpdateTiming::ManualUpdate);  // the frame caps its delta
    NoteLog log(*actor->state(), rt);
    actor->state()->SetAnimation(0, "walk", true);
    actor->Update(0.1f);  // before the key at 0.25
    log.lines.clear();
    actor->Update(10.0f);  // track time 0.1 -> 10.1
    Lines expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back("0 event walk step");
        expected.push_back("0 complete walk");
    }
    EXPECT_EQ(log.lines, expected);
    log.lines.clear();
    actor->Update(0.2f);  // 10.1 -> 10.3 crosses 10.25 only
    EXPECT_EQ(log.lines, (Lines{"0 event walk step"}));
}

TEST_F(SkelHardeningTest, AVeryLongStepIsCappedToTheLatestLoops) {
    auto* actor = Actor();
    actor->SetUpdateTiming(UpdateTiming::ManualUpdate);
    NoteLog log(*actor->state(), rt);
    actor->state()->SetAnimation(0, "walk", true);
    actor->Update(0.1f);
    log.lines.clear();
    actor->Update(1000.0f);  // 2,000 loops
    int completes = 0, events = 0;
    for (const auto& l : log.lines)
        (l.find("complete") != std::string::npos ? completes : events)++;
    EXPECT_EQ(completes, AnimationState::kMaxLoopsPerStep);
    EXPECT_EQ(events, AnimationState::kMaxLoopsPerStep);
}

// A scale that is not finite, or negative, is refused: the previous one stays.
TEST_F(SkelHardeningTest, NonFiniteAndNegativeTimeScalesAreRefused) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -1.0f};
    for (float s : bad) {
        SCOPED_TRACE(s);
        auto* actor = Actor();
        NoteLog log(*actor->state(), rt);
        AnimationState& state = *actor->state();
        auto entry = state.SetAnimation(0, "flinch", false);
        auto idle = state.AddAnimation(0, "idle", true, 0);
        log::TestSink sink;
        entry->SetTimeScale(s);
        state.SetTimeScale(s);
        actor->SetTimeScale(s);
        EXPECT_EQ(entry->timeScale(), 1.0f);
        EXPECT_EQ(state.timeScale(), 1.0f);
        EXPECT_EQ(actor->timeScale(), 1.0f);
        EXPECT_TRUE(sink.Contains("refused"));
        // The queue still moves on, and a completion comes once.
        for (int i = 0; i < 4; ++i) actor->Update(0.25f);
        EXPECT_EQ(state.GetCurrent(0), idle);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 complete flinch"), 1);
        actor->Update(std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(std::isfinite(idle->trackTime()));
        Object::DestroyImmediate(actor->gameObject());
    }
}

TEST_F(SkelHardeningTest, EndedEntriesAreReusedOnlyWhenNobodyHoldsThem) {
    auto* actor = Actor();
    AnimationState& state = *actor->state();
    // Held by the caller: the next entries must be new objects.
    TrackEntryPtr held = state.SetAnimation(0, "attack", false);
    TrackEntry* heldAddress = held.get();
    state.SetAnimation(0, "walk", true);
    EXPECT_TRUE(held->isDisposed());
    auto next = state.SetAnimation(0, "idle", true);
    EXPECT_NE(next.get(), heldAddress);
    EXPECT_EQ(held->animation().name(), "attack");
    EXPECT_TRUE(held->isDisposed());

    // One with a handler still subscribed is not reused either (its handler must not
    // hear a later animation).
    int heard = 0;
    auto withHandler = state.SetAnimation(0, "flinch", false);
    withHandler->onStart().Subscribe([&](TrackEntry&) { ++heard; }).Release();
    TrackEntry* handlerAddress = withHandler.get();
    withHandler.reset();
    state.SetAnimation(0, "walk", true);
    for (int i = 0; i < 4; ++i) {
        auto e = state.SetAnimation(0, i % 2 ? "walk" : "idle", true);
        EXPECT_NE(e.get(), handlerAddress);
    }
    EXPECT_EQ(heard, 0);

    // Released ones come back fresh.
    AnimationState& other = *Actor("other")->state();
    TrackEntry* released = other.SetAnimation(0, "attack", false).get();
    other.GetCurrent(0)->SetTimeScale(3);
    other.SetAnimation(0, "walk", true);
    auto reused = other.SetAnimation(0, "flinch", false);
    EXPECT_EQ(reused.get(), released);
    EXPECT_FALSE(reused->isDisposed());
    EXPECT_EQ(reused->animation().name(), "flinch");
    EXPECT_EQ(reused->trackTime(), 0.0f);
    EXPECT_EQ(reused->timeScale(), 1.0f);
    EXPECT_EQ(reused->next(), nullptr);
}

}  // namespace
}  // namespace eng::skel
