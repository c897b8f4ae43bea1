// The clip players on a manual clock at a quarter-second frame step: the players' own
// graphs, their waits, the sequencer track that scrubs a player, the event trigger and
// the image pulse.
#include "foundation/util/animation_clip_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/util/animation_clip_player_track.h"
#include "foundation/util/animation_clips_player.h"
#include "foundation/util/custom_animation_event_trigger.h"
#include "foundation/util/image_scale_fade_loop_animation.h"
#include "foundation/util/multiple_animation_clip_player.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/task/cancellation_token_source.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "support/manual_clock_options.h"

namespace Brevik::Util {
namespace {

using eng::anim::AnimationClip;
using eng::anim::AnimationClipPtr;

// Each event is a time in the clip and the name of the method to call, as in {0.5f,
// "OnAnimationEvent"}.
AnimationClipPtr Clip(std::string name, float length,
                      std::vector<eng::anim::AnimationEvent> events = {}) {
    return std::make_shared<const AnimationClip>(std::move(name), length, false, std::move(events));
}

// Each test has its own runtime, so graph and tween counts do not carry over from one test to the
// next.
class ClipPlayerTest : public ::testing::Test {
  protected:
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Tick(kStep);
    }
    // Frames until the task completes (at most `limit`); -1 when it did not.
    int FramesUntil(const eng::Task<>& task, int limit = 40) {
        // Tests the task before each step, so the result is the number of frames run: 0 for a task
        // that was complete when passed in.
        for (int i = 0; i <= limit; ++i) {
            if (task.IsCompleted()) return i;
            Tick();
        }
        return -1;
    }
    std::size_t Graphs() { return eng::anim::AnimationSystem::Current()->graphCount(); }
    // The Animator is added first, so it is already there when a test puts a player on the object.
    eng::GameObject* Animated(const char* name) {
        auto* go = eng::GameObject::Create(name);
        go->AddComponent<eng::anim::Animator>();
        return go;
    }

    // A quarter has an exact binary value, so summed steps carry no rounding error: four of them
    // make exactly 1.
    static constexpr float kStep = 0.25f;
    eng::Runtime rt{::testing::ManualClockOptions()};
};

// ---- AnimationClipPlayer ----

TEST_F(ClipPlayerTest, AFirstUseShowsTimeZeroPausedAndPlayStartsOverAtAPositiveSpeed) {
    auto* player = Animated("cell")->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("open", 1.0f));
    EXPECT_FALSE(player->ClipNode().IsValid());  // nothing built by setting up
    // Stop on a fresh player builds the graph, so the object shows the clip's first moment without
    // having been played.
    player->Stop();
    ASSERT_TRUE(player->ClipNode().IsValid());
    EXPECT_FALSE(player->IsPlaying());
    Tick(2);
    EXPECT_EQ(player->Time(), 0.0f);

    player->SetSpeed(-1);  // as a backwards play leaves it
    player->SetTime(0.5f);
    // Play resets both the time and the direction. Two steps from 0 at speed 1 give 0.5; starting
    // from the old 0.5 would give 1.0, and the old speed of -1 would count down.
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    Tick(2);
    EXPECT_FLOAT_EQ(player->Time(), 0.5f);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.5f);
    player->Pause();
    Tick();
    EXPECT_FLOAT_EQ(player->Time(), 0.5f);
    player->Restart();  // on from where it stands
    Tick();
    EXPECT_FLOAT_EQ(player->Time(), 0.75f);

    // Normalized time is held between 0 and 1: 1.5 ends at the clip's length of 1 second and -2 at
    // its start.
    player->SetNormalizedTime(1.5f);
    EXPECT_FLOAT_EQ(player->Time(), 1.0f);
    player->SetNormalizedTime(-2.0f);
    EXPECT_FLOAT_EQ(player->Time(), 0.0f);
    player->SetTime(3.0f);  // time itself is not clamped
    EXPECT_FLOAT_EQ(player->Time(), 3.0f);
    EXPECT_FLOAT_EQ(player->Length(), 1.0f);
}

// The task ends when the clip's end is reached, but the player is not stopped by it: its time runs
// on past the length. A caller that wants it to stand still has to stop it.
TEST_F(ClipPlayerTest, PlayAsyncEndsAtTheEndAndKeepsPlaying) {
    auto* player = Animated("cell")->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("open", 1.0f));
    auto done = player->PlayAsync();
    EXPECT_FALSE(done.IsCompleted());
    EXPECT_EQ(FramesUntil(done), 5);  // four steps to 1, seen in the next update
    EXPECT_TRUE(player->IsPlaying());
    Tick();
    EXPECT_GT(player->Time(), 1.0f);
}

TEST_F(ClipPlayerTest, PlayBackwardsKeepsTheSpeedAndItsSign) {
    auto* player = Animated("cell")->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("open", 1.0f));
    player->SetSpeed(2);
    // Jumps to the end at once and then counts down. At speed 2 a quarter-second frame moves half
    // a second: 1, 0.5, 0, with the end noticed in the third frame.
    auto done = player->PlayBackwardsAsync();
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 1.0f);
    EXPECT_EQ(FramesUntil(done), 3);  // two half-second steps down to 0
    EXPECT_FALSE(player->IsPlaying());
    // The speed reads 2 and not -2 afterwards, so playing backwards does not disturb the direction
    // of a later play.
    EXPECT_DOUBLE_EQ(player->ClipNode().GetSpeed(), 2.0);
    EXPECT_FLOAT_EQ(player->Time(), 0.0f);
}

// Covers the two cases that could leave a caller waiting for good: no clip at all, and a clip
// whose length is 0. Both give a task that is already complete.
TEST_F(ClipPlayerTest, AClipOfNoLengthEndsAtOnceAndNoClipDoesNothing) {
    auto* empty = Animated("empty")->AddComponent<AnimationClipPlayer>();
    auto none = empty->PlayAsync();
    EXPECT_TRUE(none.IsCompleted());
    // Without a clip these calls build no graph and change nothing, and the values read as 0.
    empty->Stop();
    empty->SetNormalizedTime(0.5f);
    EXPECT_EQ(empty->Time(), 0.0f);
    EXPECT_EQ(empty->NormalizedTime(), 0.0f);
    EXPECT_EQ(empty->Length(), 0.0f);
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_FALSE(empty->Graph().IsValid());

    auto* flash = Animated("flash")->AddComponent<AnimationClipPlayer>();
    flash->SetClip(Clip("flash", 0.0f));
    auto forwards = flash->PlayAsync();
    EXPECT_TRUE(forwards.IsCompleted());  // 0 / 0 would never reach 1
    EXPECT_EQ(flash->NormalizedTime(), 0.0f);
    auto backwards = flash->PlayBackwardsAsync();
    EXPECT_TRUE(backwards.IsCompleted());
}

TEST_F(ClipPlayerTest, PlaysAutomaticallyOnTheFirstEnableOnlyAndRunsOnGameTime) {
    auto* go = Animated("cell");
    // The object is off while it is set up, so the clip and the flag are in place before the first
    // enable, when the flag is read.
    go->SetActive(false);
    auto* player = go->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("idle", 4.0f));
    player->_playAutomatically = true;
    go->SetActive(true);
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    go->SetActive(false);
    // The second enable must not play again; otherwise hiding and showing an object would undo a
    // Stop.
    go->SetActive(true);
    EXPECT_FALSE(player->IsPlaying());

    player->Play();
    // The clip runs on scaled time: at scale 0 two frames add nothing although the player is
    // playing, and at scale 1 the next frame adds 0.25.
    rt.time().SetTimeScale(0);
    Tick(2);
    EXPECT_EQ(player->Time(), 0.0f);
    rt.time().SetTimeScale(1);
    Tick();
    EXPECT_FLOAT_EQ(player->Time(), 0.25f);
}

// A graph lives in the animation system and not in the component, so each kind of player has to
// destroy its own or the count would grow with every object.
TEST_F(ClipPlayerTest, EveryPlayerDestroysItsGraphWithItself) {
    auto* one = Animated("one")->AddComponent<AnimationClipPlayer>();
    one->SetClip(Clip("a", 1.0f));
    one->Play();
    auto* many = Animated("many")->AddComponent<MultipleAnimationClipPlayer>();
    many->SetClips({Clip("a", 1.0f), Clip("b", 1.0f)});
    many->Play();
    auto* clips = Animated("clips")->AddComponent<AnimationClipsPlayer>();
    clips->SetClips({Clip("a", 1.0f)});
    // The clip lasts 1 second and only one step follows, so this wait is still open when its
    // player is destroyed.
    auto done = clips->PlayAsync(0);
    Tick();
    // The handles are copied out first, because the players can no longer be asked once they are
    // destroyed.
    const std::vector<eng::anim::PlayableGraph> graphs = {one->Graph(), many->Graph(),
                                                          clips->Graph()};
    for (const auto& g : graphs) EXPECT_TRUE(g.IsValid());
    EXPECT_EQ(Graphs(), 3u);

    eng::Object::Destroy(one->gameObject());
    // Here only the component is destroyed and its object stays; the other two go together with
    // their objects.
    eng::Object::Destroy(many);
    eng::Object::Destroy(clips->gameObject());
    Tick(2);
    for (const auto& g : graphs) EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(Graphs(), 0u);
    EXPECT_TRUE(done.IsCompleted());  // the wait of a destroyed player ends
}

// The event stands at 0.5, and three steps reach 0.75, so each play passes it once. The player and
// the trigger share an object, which is how the event finds its method.
TEST_F(ClipPlayerTest, ClipEventsReachTheEventTriggerOfTheObject) {
    auto* go = Animated("box");
    auto* trigger = go->AddComponent<CustomAnimationEventTrigger>();
    auto* player = go->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("open", 1.0f, {{0.5f, "OnAnimationEvent"}}));
    std::vector<std::string> calls;
    player->Play();
    Tick(3);  // no call-back yet: nothing happens
    trigger->SetData([&] { calls.push_back("first"); });
    trigger->SetData([&] { calls.push_back("second"); });  // replaces the first
    // Play starts from 0 again, so the event is passed a second time, now with a call-back set.
    player->Play();
    Tick(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    // A direct call takes the same way as a clip event and adds the second entry.
    trigger->OnAnimationEvent();
    EXPECT_EQ(calls.size(), 2u);
}

// ---- MultipleAnimationClipPlayer ----

TEST_F(ClipPlayerTest, SelectingAClipClampsTheIndexAndWeighsOnlyThatClip) {
    // The clips have lengths 1, 2 and 4, so each time read below shows which clip is the current
    // one.
    auto* player = Animated("deck")->AddComponent<MultipleAnimationClipPlayer>();
    player->SetClips({Clip("a", 1.0f), Clip("b", 2.0f), Clip("c", 4.0f)});
    // An index beyond the end becomes the last one, 2, and a negative one becomes 0; a wrong index
    // never leaves the player without a clip.
    player->SetClipIndex(9);
    EXPECT_EQ(player->CurrentIndex(), 2);
    const auto& mixer = player->Mixer();
    EXPECT_EQ(mixer.GetInputWeight(0), 0.0f);
    EXPECT_EQ(mixer.GetInputWeight(1), 0.0f);
    EXPECT_EQ(mixer.GetInputWeight(2), 1.0f);
    EXPECT_FLOAT_EQ(player->Length(), 4.0f);
    // Selecting only sets the weights; no clip starts to move until a play.
    for (const auto& node : player->ClipNodes())
        EXPECT_EQ(node.GetPlayState(), eng::anim::PlayState::Paused);

    // Measured on the current clip: 1.5 times 4 seconds is 6, past the end.
    player->SetNormalizedTime(1.5f);  // not clamped here
    EXPECT_FLOAT_EQ(player->Time(), 6.0f);
    // The first argument is the clip index and the second the normalized time: half of clip 0,
    // which is 1 second long, is 0.5.
    player->SetNormalizedTime(0, 0.5f);  // selects clip 0 first
    EXPECT_EQ(player->CurrentIndex(), 0);
    EXPECT_EQ(mixer.GetInputWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(player->Time(), 0.5f);
    player->SetClipIndex(-3);
    EXPECT_EQ(player->CurrentIndex(), 0);
}

TEST_F(ClipPlayerTest, PlayRestartsTheCurrentClipAtTheMixersSpeed) {
    auto* player = Animated("deck")->AddComponent<MultipleAnimationClipPlayer>();
    player->SetClips({Clip("a", 1.0f), Clip("b", 2.0f)});
    // The speed belongs to the mixer and so holds for all the clips. A play sets the -1 back to 1,
    // as the check on the mixer shows.
    player->SetSpeed(-1);
    auto done = player->PlayAsync(1);
    EXPECT_EQ(player->CurrentIndex(), 1);
    EXPECT_DOUBLE_EQ(player->Mixer().GetSpeed(), 1.0);
    Tick(2);
    // Two steps make 0.5 seconds of a clip of 2, which is 0.25.
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.25f);
    // Changing the speed during a play also changes the running wait: the 1.5 seconds left now
    // take half a second per frame.
    player->SetSpeed(2);
    EXPECT_EQ(FramesUntil(done), 4);  // three half-second steps to 2, seen a frame later
    // Starting another clip sets its time to 0 and takes the weight from the old one, so the two
    // never blend.
    player->Play(0);
    EXPECT_EQ(player->Time(), 0.0f);
    EXPECT_EQ(player->Mixer().GetInputWeight(1), 0.0f);
}

// IsPlaying has to turn false on a stop and on a pause. If it stayed true, the toggle would stop a
// player that is already standing and never start it again.
TEST_F(ClipPlayerTest, IsPlayingFollowsTheCurrentClipSoAToggleRestarts) {
    auto* player = Animated("deck")->AddComponent<MultipleAnimationClipPlayer>();
    player->SetClips({Clip("a", 1.0f), Clip("b", 1.0f)});
    EXPECT_FALSE(player->IsPlaying());
    // The caller's toggle: play when not playing, else stop.
    auto toggle = [&] { player->IsPlaying() ? player->Stop() : player->Play(); };
    toggle();
    EXPECT_TRUE(player->IsPlaying());
    toggle();
    EXPECT_FALSE(player->IsPlaying());
    toggle();
    EXPECT_TRUE(player->IsPlaying());
    Tick();
    EXPECT_FLOAT_EQ(player->Time(), 0.25f);
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    player->Restart();
    EXPECT_TRUE(player->IsPlaying());
}

// Having clips is not the same as having a current one. Until a clip is selected or played the
// index is -1, and stop, pause, restart and setting a time do not select one.
TEST_F(ClipPlayerTest, WithoutACurrentClipOrAnyClipTheOperationsReadZero) {
    auto* player = Animated("deck")->AddComponent<MultipleAnimationClipPlayer>();
    player->SetClips({Clip("a", 1.0f)});
    player->Stop();
    player->Pause();
    player->Restart();
    player->SetTime(0.5f);
    EXPECT_EQ(player->CurrentIndex(), -1);
    EXPECT_EQ(player->Time(), 0.0f);
    EXPECT_EQ(player->NormalizedTime(), 0.0f);
    EXPECT_EQ(player->Length(), 0.0f);
    EXPECT_FALSE(player->IsPlaying());

    auto* bare = Animated("bare")->AddComponent<MultipleAnimationClipPlayer>();
    bare->Play();
    bare->SetClipIndex(1);
    bare->SetNormalizedTime(0.5f);
    bare->SetSpeed(3);
    // With no clips there is nothing to clamp the index to, so it stays at -1 and the task is
    // complete at once.
    auto done = bare->PlayAsync(2);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(bare->CurrentIndex(), -1);
    EXPECT_FALSE(bare->Graph().IsValid());
    EXPECT_FALSE(bare->IsPlaying());
}

// ---- AnimationClipsPlayer ----

TEST_F(ClipPlayerTest, ClipsPlayerBuildsItsGraphAtCreationAndStartsItOnThePlay) {
    // Unlike the single player, this one has a valid graph as soon as the clips are set, though it
    // stands still until a play.
    auto* player = Animated("row")->AddComponent<AnimationClipsPlayer>();
    player->SetClips({Clip("in", 1.0f), Clip("out", 0.5f)});
    ASSERT_TRUE(player->Graph().IsValid());
    EXPECT_FALSE(player->Graph().IsPlaying());
    EXPECT_EQ(player->Graph().GetOutput(0).GetName(), "output");
    EXPECT_EQ(player->ClipCount(), 2);
    EXPECT_DOUBLE_EQ(player->ClipNodes()[1].GetDuration(), 0.5);
    player->Stop();  // before the first play: nothing to stop
    EXPECT_EQ(player->CurrentIndex(), -1);

    // Index 7 is clamped to the last clip, 1. That clip is 0.5 long, so it takes two steps and a
    // third frame to notice the end.
    auto done = player->PlayAsync(7);
    EXPECT_EQ(player->CurrentIndex(), 1);
    EXPECT_TRUE(player->Graph().IsPlaying());
    EXPECT_EQ(FramesUntil(done), 3);
    // Stop halts the graph and sets the clip back to 0; without that reset the next play would
    // begin at the old end.
    player->Stop();
    EXPECT_FALSE(player->Graph().IsPlaying());
    EXPECT_EQ(player->ClipNodes()[1].GetTime(), 0.0);
    auto again = player->PlayAsync(1);  // after a stop the clip plays again
    EXPECT_EQ(FramesUntil(again), 3);
}

// The token only keeps a new round from starting. The running round goes on to its end, so a pulse
// is not cut off halfway.
TEST_F(ClipPlayerTest, ACanceledRepeatFinishesItsRound) {
    auto* player = Animated("row")->AddComponent<AnimationClipsPlayer>();
    player->SetClips({Clip("pulse", 1.0f)});
    eng::CancellationTokenSource cancel;
    auto repeat = player->PlayRepeatAsync(0, cancel.Token());
    // The first round takes four steps and is seen to end in the fifth frame, so after seven the
    // clip is partly through the second.
    Tick(7);  // into the second round
    EXPECT_FALSE(repeat.IsCompleted());
    const float into = static_cast<float>(player->ClipNodes()[0].GetTime());
    EXPECT_GT(into, 0.0f);
    cancel.Cancel();
    const int left = FramesUntil(repeat);
    // More than one frame is still needed after the cancel, which shows that the round was not
    // broken off.
    EXPECT_GT(left, 1);
    EXPECT_GE(player->ClipNodes()[0].GetTime(), 1.0);
    // The wait ends as a success and not as canceled, so the caller needs no special handling for
    // a cancel.
    EXPECT_EQ(repeat.status(), eng::TaskStatus::Succeeded);
}

// A round of no length is over as soon as it starts. If each round did not wait for a frame, the
// loop would spin inside the first call and never give control back.
TEST_F(ClipPlayerTest, ARepeatOfAClipOfNoLengthTakesAFramePerRound) {
    auto* player = Animated("row")->AddComponent<AnimationClipsPlayer>();
    player->SetClips({Clip("blink", 0.0f)});
    eng::CancellationTokenSource cancel;
    auto repeat = player->PlayRepeatAsync(0, cancel.Token());  // must return
    EXPECT_FALSE(repeat.IsCompleted());
    Tick(3);
    cancel.Cancel();
    EXPECT_LE(FramesUntil(repeat, 2), 2);

    auto* none = Animated("none")->AddComponent<AnimationClipsPlayer>();
    EXPECT_TRUE(none->PlayAsync(0).IsCompleted());
    none->Stop();
}

// ---- sequencer ----

TEST_F(ClipPlayerTest, ASequencerTrackStretchesThePlayersClipOverItsClip) {
    auto* player = Animated("cell")->AddComponent<AnimationClipPlayer>();
    player->SetClip(Clip("open", 1.0f));
    auto asset = std::make_shared<eng::anim::TimelineAsset>("intro");
    auto& track = AnimationClipPlayerTrack::Add(*asset, "cell");
    // The track clip starts at 1 second and lasts 2, while the animation is 1 second long. The
    // track sets normalized time, so the animation is stretched to fill the whole span.
    auto& clip = AnimationClipPlayerClip::Add(*asset, track, 1.0, 2.0);
    EXPECT_EQ(clip.caps, eng::anim::ClipCaps::None);
    EXPECT_EQ(track.type, AnimationClipPlayerTrack::kTypeName);
    auto* director =
        eng::GameObject::Create("director")->AddComponent<eng::anim::PlayableDirector>();
    // The director must not start by itself, because the player is bound to the track only
    // afterwards.
    director->SetPlayOnAwake(false);
    director->SetPlayableAsset(asset);
    EXPECT_FALSE(director->SetGenericBinding("cell", player->gameObject()));  // not a player
    // The binding goes by the track name "cell" and takes the player component itself; the game
    // object that holds it is refused.
    EXPECT_TRUE(director->SetGenericBinding("cell", player));
    director->Play();
    Tick(4);  // 1 s: the clip begins
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.0f);
    // Two steps further on is half a second into a clip of 2 seconds, so 0.25; two more make 0.5.
    Tick(2);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.25f);
    Tick(2);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.5f);
    EXPECT_FALSE(player->IsPlaying());  // scrubbed, not played

    AnimationClipPlayerBehaviour behaviour;  // anything else bound is ignored
    eng::anim::FrameData frame;
    frame.localTime = 1;
    frame.duration = 2;
    behaviour.ProcessFrame(frame, player->gameObject());
    behaviour.ProcessFrame(frame, nullptr);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.5f);
}

// ---- image pulse ----

TEST_F(ClipPlayerTest, TheImagePulseRunsOnePairOfTweensOnUnscaledTime) {
    auto* parent = eng::GameObject::CreateUI("soul");
    auto* image =
        eng::GameObject::CreateUI("icon", parent->transform())->AddComponent<eng::ui::Image>();
    auto* pulse = parent->AddComponent<ImageScaleFadeLoopAnimation>();
    // The pulse has no copy before Init, and an Init with null makes none, so On has nothing to
    // act on and the state stays off.
    pulse->On();  // nothing to pulse yet
    EXPECT_FALSE(pulse->IsOn());
    pulse->Init(nullptr);
    EXPECT_EQ(pulse->PulseImage(), nullptr);
    pulse->Init(image, 3.0f, 1.0f);
    // The pulse works on a copy under the same parent, so the original image keeps its size and
    // colour. The copy stays inactive until On.
    eng::ui::Image* copy = pulse->PulseImage();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, image);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FALSE(copy->gameObject()->activeSelf());

    auto& tweens = eng::tween::TweenManager::Current();
    // Counts are compared with this starting value, so tweens from elsewhere would not upset the
    // checks.
    const int before = tweens.TotalActiveTweens();
    pulse->On();
    // A second On while running adds nothing. Two tweens are one pair, one for the scale and one
    // for the fade; a second pair would fight over the same image.
    pulse->On();
    EXPECT_EQ(tweens.TotalActiveTweens(), before + 2);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    rt.time().SetTimeScale(0);
    Tick(2);  // half a pulse (the default out-quad ease: 3/4 of the way) though paused
    // Half way, out-quad gives 1 - 0.5 * 0.5 = 0.75. The alpha falls from 1 towards 0 and stands
    // at 0.25; the scale grows from 1 towards 3 and stands at 2.5.
    EXPECT_NEAR(copy->color().a, 0.25f, 0.01f);
    EXPECT_NEAR(copy->transform()->localScale().x, 2.5f, 0.01f);
    // Five steps make 1.25 seconds, so the second pulse is at 0.25 and its ease at 0.4375. That
    // puts the alpha near 0.56 and the scale near 1.88: the image has jumped back and starts
    // again.
    Tick(3);  // a quarter into the next pulse
    EXPECT_GT(copy->color().a, 0.4f);
    EXPECT_LT(copy->transform()->localScale().x, 2.0f);

    pulse->Off();
    pulse->Off();
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    // The tween count is read only after another frame has run.
    Tick();
    EXPECT_EQ(tweens.TotalActiveTweens(), before);
    // On begins from full alpha and scale 1, whatever point the last pulse had reached when it was
    // turned off.
    pulse->On();
    EXPECT_EQ(copy->color().a, 1.0f);
    EXPECT_EQ(copy->transform()->localScale().x, 1.0f);
    // Destroyed while the pulse is on: the component has to end its own tweens, which would
    // otherwise go on changing the copy.
    eng::Object::Destroy(pulse);
    Tick();
    EXPECT_EQ(tweens.TotalActiveTweens(), before);
}

}  // namespace
}  // namespace Brevik::Util
