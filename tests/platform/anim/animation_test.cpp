// The legacy Animation player and the particle system's timing.
#include <gtest/gtest.h>

#include "anim_test_support.h"

namespace eng::anim {
namespace {

using testing::AnimTest;
using testing::EventRecorder;

AnimationClipPtr TestClip(std::string name, float length, bool loop = false,
                          std::vector<AnimationEvent> events = {}) {
    return std::make_shared<const AnimationClip>(std::move(name), length, loop, std::move(events));
}

class LegacyAnimationTest : public AnimTest {
  protected:
    LegacyAnimationTest() {
        go = GameObject::Create("door");
        anim = go->AddComponent<Animation>();
        anim->SetPlayAutomatically(false);
        // The event sits at 0.5 s, exactly the clip's length, to check that a clip's last instant
        // still fires before the clip stops.
        anim->AddClip(TestClip("open", 0.5f, false, {{0.5f, "OnOpened"}}));
        anim->AddClip(TestClip("swing", 1.0f, true));
        anim->AddClip(TestClip("close", 0.5f));
        recorder = go->AddComponent<EventRecorder>();
        recorder->accept = {"OnOpened"};
    }
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    EventRecorder* recorder = nullptr;
};

// Two ticks of 0.25 s cover the 0.5 s clip. The second one fires the end event, stops the state
// and rewinds it, so time() reads 0 and not 0.5 afterwards.
TEST_F(LegacyAnimationTest, PlayRunsOneClipToItsEndAndRewindsIt) {
    EXPECT_TRUE(anim->Play("open"));
    EXPECT_TRUE(anim->IsPlaying("open"));
    Tick(0.25f);
    EXPECT_FLOAT_EQ(anim->GetState("open")->normalizedTime(), 0.5f);
    Tick(0.25f);
    EXPECT_FALSE(anim->IsPlaying("open"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("open")->time(), 0.0f);
    EXPECT_EQ(recorder->Frames("OnOpened"), (std::vector<int>{2}));
}

TEST_F(LegacyAnimationTest, PlayStopsTheOthersAndLoopsKeepGoing) {
    anim->Play("swing");
    Tick(0.25f, 6);
    EXPECT_TRUE(anim->IsPlaying("swing"));
    EXPECT_FLOAT_EQ(anim->GetState("swing")->normalizedTime(), 1.5f);
    anim->Play("close");
    EXPECT_FALSE(anim->IsPlaying("swing"));
    EXPECT_TRUE(anim->IsPlaying("close"));
}

// IsPlaying goes by clip name and counts a waiting copy, while the copy's own enabled() stays
// false until its turn. The copy starts at 0 in the tick that ends "open", so it needs two more
// ticks of 0.25 s to finish its own 0.5 s.
TEST_F(LegacyAnimationTest, PlayQueuedWaitsForWhatPlaysAndCountsAsPlayingMeanwhile) {
    anim->Play("open");
    AnimationState* queued = anim->PlayQueued("close");
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(queued->isQueuedClone());
    EXPECT_TRUE(anim->IsPlaying("close"));
    EXPECT_FALSE(queued->enabled());
    Tick(0.25f, 2);  // "open" ends: the copy of "close" starts
    EXPECT_FALSE(anim->IsPlaying("open"));
    EXPECT_TRUE(anim->IsPlaying("close"));
    EXPECT_TRUE(queued->enabled());
    Tick(0.25f, 2);
    EXPECT_FALSE(anim->IsPlaying("close"));
    EXPECT_FALSE(anim->isPlaying());
}

// PlayNow neither waits for the loop nor stops it: after 0.5 s the copy has fired its end event
// and is gone, while "swing" runs on.
TEST_F(LegacyAnimationTest, PlayNowStartsTheCopyBesideTheOthers) {
    anim->Play("swing");
    anim->PlayQueued("open", QueueMode::PlayNow);
    Tick(0.25f, 2);
    EXPECT_EQ(recorder->Count("OnOpened"), 1);
    EXPECT_TRUE(anim->IsPlaying("swing"));
    EXPECT_FALSE(anim->IsPlaying("open"));
}

TEST_F(LegacyAnimationTest, ClampForeverHoldsTheEndAndPlayAutomaticallyStartsTheDefaultClip) {
    anim->GetState("close")->SetWrapMode(WrapMode::ClampForever);
    anim->Play("close");
    Tick(0.25f, 4);
    EXPECT_TRUE(anim->IsPlaying("close"));
    // One second has passed on a 0.5 s clip, yet the state holds at 1.0, not 2.0, and still counts
    // as playing.
    EXPECT_FLOAT_EQ(anim->GetState("close")->normalizedTime(), 1.0f);

    auto* other = GameObject::Create("auto")->AddComponent<Animation>();
    other->SetClip(TestClip("spin", 1.0f, true));
    go->SetActive(false);
    // The clip was set after the component had been added, so the object is switched off and on to
    // give the automatic start another chance with a clip in place.
    other->gameObject()->SetActive(false);
    other->gameObject()->SetActive(true);
    EXPECT_TRUE(other->IsPlaying("spin"));
    EXPECT_EQ(other->GetClipCount(), 1);
}

// An unknown name gives false or null, and a known clip is refused too while its object is
// inactive.
TEST_F(LegacyAnimationTest, UnknownClipsAndInactiveObjectsPlayNothing) {
    EXPECT_FALSE(anim->Play("fly"));
    EXPECT_EQ(anim->PlayQueued("fly"), nullptr);
    go->SetActive(false);
    EXPECT_FALSE(anim->Play("open"));
    EXPECT_FALSE(anim->isPlaying());
}

// ---- particles ----

class ParticleSystemTest : public AnimTest {
  protected:
    // The values are written to a system that may already be running, so a test must call this
    // before the ticks it wants them to govern.
    ParticleSystem* Make(const char* name, Transform* parent, float duration, bool loop,
                         float lifetime) {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        ps->main().duration = duration;
        ps->main().loop = loop;
        ps->main().startLifetime = lifetime;
        return ps;
    }
};

// The life is 1 s of emission plus 0.5 s for the last particle, 1.5 s or six ticks. isPlaying
// stays true through the tail after emission ends, and turns to stopped when the last particle is
// gone.
TEST_F(ParticleSystemTest, ANonLoopingSystemLivesForItsDurationPlusTheLifetimeOfWhatItEmitted) {
    auto* ps = Make("burst", nullptr, 1.0f, false, 0.5f);
    ps->Play();  // playOnAwake already started it; Play again changes nothing
    EXPECT_TRUE(ps->isPlaying());
    Tick(0.25f, 4);  // emission over at 1 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->isPlaying());
    Tick(0.25f);
    EXPECT_TRUE(ps->IsAlive());
    Tick(0.25f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
}

// The root alone ends after 0.5 s, the child after 0.5 + 2.0 = 2.5 s. After two ticks only the
// answer that includes children is still true, and eight more ticks bring the child to its end.
TEST_F(ParticleSystemTest, IsAliveWithChildrenCoversTheSystemsBelow) {
    auto* root = Make("fx", nullptr, 0.5f, false, 0.0f);
    auto* child = Make("sparks", root->transform(), 0.5f, false, 2.0f);
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
    root->Play();  // with children
    Tick(0.25f, 2);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive(true));
    EXPECT_TRUE(child->IsAlive());
    Tick(0.25f, 8);
    EXPECT_FALSE(root->IsAlive(true));
    // An inactive child is not alive.
    root->Play();
    child->gameObject()->SetActive(false);
    Tick(0.25f, 3);
    EXPECT_FALSE(root->IsAlive(true));
}

// An explicit Stop reads as stopped at once, though particles remain. Those emitted up to that
// moment have 1 s to live, so three ticks leave some alive and the fourth ends them.
TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearEndsThem) {
    auto* ps = Make("smoke", nullptr, 5.0f, true, 1.0f);
    Tick(0.25f, 4);
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Tick(0.25f, 3);
    EXPECT_TRUE(ps->IsAlive());
    Tick(0.25f);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Tick(0.25f);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PausedAndUnscaledTimeAndStopActions) {
    auto* ps = Make("ring", nullptr, 0.5f, false, 0.0f);
    ps->main().useUnscaledTime = true;
    ps->main().stopAction = ParticleSystemStopAction::Callback;
    int stops = 0;
    auto c = ps->stopped().Subscribe([&](ParticleSystem&) { ++stops; });
    rt.time().SetTimeScale(0);
    // Unscaled time keeps running at scale 0, so it is the pause alone that holds the system: the
    // four ticks would otherwise outlast its 0.5 s.
    ps->Pause();
    Tick(0.25f, 4);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_TRUE(ps->IsAlive());
    ps->Play();
    Tick(0.25f, 2);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(stops, 1);

    auto* gone = Make("gone", nullptr, 0.25f, false, 0.0f);
    gone->main().stopAction = ParticleSystemStopAction::Destroy;
    Ref<GameObject> ref(gone->gameObject());
    // This second system was left on scaled time, so it needs the scale back at 1 to reach its end
    // and be destroyed.
    rt.time().SetTimeScale(1);
    Tick(0.25f, 2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace eng::anim
