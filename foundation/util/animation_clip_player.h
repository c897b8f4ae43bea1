#pragma once
// AnimationClipPlayer: plays one clip forwards or backwards. The clip node is made on the
// first operation that acts on it: a graph, the node playing into the object's animator
// (looked up then), paused at once, so a player that was only set up shows time 0. With
// _playAutomatically it plays when first enabled. A sequencer track of
// AnimationClipPlayerTrack can scrub it.
#include "foundation/util/animation_clip_player_base.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/playable.h"
#include "platform/anim/playable_graph.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Util {

class AnimationClipPlayer : public AnimationClipPlayerBase {
  public:
    AnimationClipPlayer() = default;
    // The settings; the copy builds its own graph.
    AnimationClipPlayer(const AnimationClipPlayer& other);
    AnimationClipPlayer& operator=(const AnimationClipPlayer&) = delete;

    const eng::anim::AnimationClipPtr& Clip() const { return _animationClip; }
    // Replaces the clip; a graph made for the old one goes.
    void SetClip(eng::anim::AnimationClipPtr clip);
    bool _playAutomatically = false;

    // Speed 1 when it is 0 or below, time 0, play.
    void Play() override;
    eng::Task<> PlayAsync() override;
    // Plays from the end at the negated speed down to 0, then pauses and negates the speed
    // back.
    eng::Task<> PlayBackwardsAsync();
    void Stop() override;
    void Pause() override;
    void Restart() override;
    void SetSpeed(float speed) override;
    float NormalizedTime() const override;
    // Clamped to [0, 1].
    void SetNormalizedTime(float value) override;
    // Unclamped.
    float Time() const override;
    void SetTime(float time) override;
    float Length() const override;
    bool IsPlaying() const override;

    // The clip node (invalid before the first use or without a clip), for tests and tools.
    const eng::anim::AnimationClipPlayable& ClipNode() const { return node_; }
    const eng::anim::PlayableGraph& Graph() const { return graph_; }

    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(eng::reflect::TypeBuilder<AnimationClipPlayer>& t);

  private:
    bool EnsureNode();
    void Release();
    static eng::Task<> Backwards(eng::Ref<AnimationClipPlayer> self);

    eng::anim::AnimationClipPtr _animationClip;
    eng::anim::PlayableGraph graph_;
    eng::anim::AnimationClipPlayable node_;
    bool enabledOnce_ = false;
};

}  // namespace Brevik::Util
