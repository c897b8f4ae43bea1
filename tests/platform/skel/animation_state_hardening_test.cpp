// Tracks under pressure: handlers that destroy their owner during the game's own calls,
// steps longer than a loop, time scales that would stick or run backwards, and reuse of
// ended entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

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

    // One whose handler is still subscribed is reused once nobody holds it, and its
    // handler never hears a later animation.
    int heard = 0;
    auto withHandler = state.SetAnimation(0, "flinch", false);
    withHandler->onStart().Subscribe([&](TrackEntry&) { ++heard; }).Release();
    TrackEntry* handlerAddress = withHandler.get();
    withHandler.reset();
    state.SetAnimation(0, "walk", true);
    bool reusedIt = false;
    for (int i = 0; i < 4; ++i) {
        auto e = state.SetAnimation(0, i % 2 ? "walk" : "idle", true);
        reusedIt = reusedIt || e.get() == handlerAddress;
    }
    EXPECT_TRUE(reusedIt);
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

// Handlers subscribed for good and never disconnected do not pin their entries: a long
// run of animations keeps reusing a few, and each handler hears only its own entry.
TEST_F(SkelHardeningTest, ReleasedHandlersDoNotKeepTheirEntriesFromReuse) {
    AnimationState& state = *Actor()->state();
    std::set<const TrackEntry*> addresses;
    int ends = 0;
    for (int i = 0; i < 40; ++i) {
        auto e = state.SetAnimation(0, i % 2 ? "walk" : "idle", true);
        e->onEnd().Subscribe([&](TrackEntry&) { ++ends; }).Release();
        addresses.insert(e.get());
    }
    EXPECT_LE(addresses.size(), 3u);
    EXPECT_EQ(ends, 39);  // every entry but the last has ended, once each
}

// A weak handle to an entry that ended reads expired, also after its storage is reused.
TEST_F(SkelHardeningTest, AWeakHandleNeverReachesTheEntryThatReusedItsStorage) {
    AnimationState& state = *Actor()->state();
    std::weak_ptr<TrackEntry> weak = state.SetAnimation(0, "attack", false);
    const TrackEntry* address = weak.lock().get();
    state.SetAnimation(0, "walk", true);
    EXPECT_TRUE(weak.expired());
    auto reused = state.SetAnimation(0, "flinch", false);
    ASSERT_EQ(reused.get(), address) << "the storage should have been reused";
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);
    std::weak_ptr<TrackEntry> fresh = reused;
    EXPECT_EQ(fresh.lock(), reused);
}

// An entry that leaves its track from a handler, in a step crossing many loops, delivers
// nothing more of that step: neither the later loops' events nor their completions.
TEST_F(SkelHardeningTest, AnEntryReplacedFromAHandlerDeliversNothingMore) {
    struct Case {
        const char* name;
        bool entryHandler;  // on the entry, else on the state
        bool clear;         // the handler clears the track, else sets another animation
    };
    const Case cases[] = {
        {"state handler sets", false, false},
        {"entry handler sets", true, false},
        {"entry handler clears", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* actor = Actor();
        actor->SetUpdateTiming(UpdateTiming::ManualUpdate);
        AnimationState& state = *actor->state();
        NoteLog log(state, rt);
        auto walk = state.SetAnimation(0, "walk", true);
        actor->Update(0.1f);
        auto replace = [&state, c](TrackEntry& e, const Event&) {
            if (e.animation().name() != "walk") return;
            if (c.clear)
                state.ClearTrack(0);
            else
                state.SetAnimation(0, "idle", true);
        };
        Connection on = c.entryHandler ? walk->onEvent().Subscribe(replace)
                                       : state.onEvent().Subscribe(replace);
        walk.reset();
        log.lines.clear();
        actor->Update(10.0f);  // 20 loops of walk
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 event walk step"), 1);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 complete walk"), 0);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 end walk"), 1);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 dispose walk"), 1);
        Object::DestroyImmediate(actor->gameObject());
    }
}

// Times that are not numbers would stick: refused, the previous value kept, and the
// queue behind the entry still moves on.
TEST_F(SkelHardeningTest, NonFiniteTrackTimesAreRefused) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (TrackEntry::*set)(float);
        float (TrackEntry::*get)() const;
        float bad;
    };
    const Case cases[] = {
        {"track time NaN", &TrackEntry::SetTrackTime, &TrackEntry::trackTime, kNaN},
        {"track time inf", &TrackEntry::SetTrackTime, &TrackEntry::trackTime, kInf},
        {"track end NaN", &TrackEntry::SetTrackEnd, &TrackEntry::trackEnd, kNaN},
        {"track end -inf", &TrackEntry::SetTrackEnd, &TrackEntry::trackEnd, -kInf},
        {"delay NaN", &TrackEntry::SetDelay, &TrackEntry::delay, kNaN},
        {"delay inf", &TrackEntry::SetDelay, &TrackEntry::delay, kInf},
        {"animation start NaN", &TrackEntry::SetAnimationStart, &TrackEntry::animationStart,
         kNaN},
        {"animation end NaN", &TrackEntry::SetAnimationEnd, &TrackEntry::animationEnd, kNaN},
        {"animation end inf", &TrackEntry::SetAnimationEnd, &TrackEntry::animationEnd, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* actor = Actor();
        actor->SetUpdateTiming(UpdateTiming::ManualUpdate);
        AnimationState& state = *actor->state();
        auto entry = state.SetAnimation(0, "flinch", false);
        auto idle = state.AddAnimation(0, "idle", true, 0);
        const float before = ((*entry).*c.get)();
        log::TestSink sink;
        ((*entry).*c.set)(c.bad);
        EXPECT_EQ(((*entry).*c.get)(), before);
        EXPECT_TRUE(sink.Contains("refused"));
        for (int i = 0; i < 4; ++i) actor->Update(0.25f);
        EXPECT_EQ(state.GetCurrent(0), idle);
        Object::DestroyImmediate(actor->gameObject());
    }
    // A track end of +infinity means never, as the default does.
    auto entry = Actor("never")->state()->SetAnimation(0, "flinch", false);
    entry->SetTrackEnd(kInf);
    EXPECT_EQ(entry->trackEnd(), kInf);
}

// Whatever was set on an entry before it ended, its reused storage starts as a new one.
TEST_F(SkelHardeningTest, AReusedEntryKeepsNothingOfItsLastUse) {
    struct Case {
        const char* name;
        std::function<void(TrackEntry&)> set;
    };
    const Case cases[] = {
        {"track end", [](TrackEntry& e) { e.SetTrackEnd(0.1f); }},
        {"track time", [](TrackEntry& e) { e.SetTrackTime(0.3f); }},
        {"delay", [](TrackEntry& e) { e.SetDelay(2); }},
        {"animation start", [](TrackEntry& e) { e.SetAnimationStart(0.2f); }},
        {"animation end", [](TrackEntry& e) { e.SetAnimationEnd(0.3f); }},
        {"time scale", [](TrackEntry& e) { e.SetTimeScale(2); }},
        {"loop", [](TrackEntry& e) { e.SetLoop(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* actor = Actor();
        actor->SetUpdateTiming(UpdateTiming::ManualUpdate);
        AnimationState& state = *actor->state();
        const TrackEntry* used = nullptr;
        {
            auto first = state.SetAnimation(0, "attack", false);
            c.set(*first);
            used = first.get();
        }
        actor->Update(0.25f);
        state.ClearTrack(0);
        auto reused = state.SetAnimation(0, "attack", false);
        ASSERT_EQ(reused.get(), used) << "the storage should have been reused";
        EXPECT_EQ(reused->trackEnd(), std::numeric_limits<float>::max());
        EXPECT_EQ(reused->trackTime(), 0.0f);
        EXPECT_EQ(reused->delay(), 0.0f);
        EXPECT_EQ(reused->animationStart(), 0.0f);
        EXPECT_EQ(reused->animationEnd(), 1.0f);
        EXPECT_EQ(reused->timeScale(), 1.0f);
        EXPECT_FALSE(reused->loop());
        // And it plays as a new one: the whole second, its strikes, its completion.
        NoteLog log(state, rt);
        for (int i = 0; i < 5; ++i) actor->Update(0.25f);
        EXPECT_EQ(state.GetCurrent(0), reused);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 event attack strike"), 2);
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "0 complete attack"), 1);
        Object::DestroyImmediate(actor->gameObject());
    }
}

}  // namespace
}  // namespace eng::skel
