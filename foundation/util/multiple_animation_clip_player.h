#pragma once
// MultipleAnimationClipPlayer: several clips behind a mixer; the selected one plays
// (weight 1, the others 0). The graph is made on the first operation that acts on it.
// The mixer's speed applies to every clip. Before a clip is chosen (or without clips)
// the operations on the current clip do nothing and read 0.
#include <vector>

#include "foundation/util/animation_clip_player_base.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/playable.h"
#include "platform/anim/playable_graph.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Util {

class MultipleAnimationClipPlayer : public AnimationClipPlayerBase {
  public:
    MultipleAnimationClipPlayer() = default;
    MultipleAnimationClipPlayer(const MultipleAnimationClipPlayer& other);
    MultipleAnimationClipPlayer& operator=(const MultipleAnimationClipPlayer&) = delete;

    const std::vector<eng::anim::AnimationClipPtr>& Clips() const { return _animationClips; }
    // Replaces the clips (missing ones are dropped); a graph made for the old ones goes.
    void SetClips(std::vector<eng::anim::AnimationClipPtr> clips);

    // Clamps to the clips; weight 1 for it and 0 for the others; every clip paused at 0.
    void SetClipIndex(int index);
    int CurrentIndex() const { return current_; }

    // Clip 0 when none is chosen; mixer speed 1 when it is 0 or below; the clip from 0.
    void Play() override;
    void Play(int index);
    eng::Task<> PlayAsync() override;
    eng::Task<> PlayAsync(int index);
    void Stop() override;
    void Pause() override;
    void Restart() override;
    void SetSpeed(float speed) override;
    // Selects the clip when it is not the current one; time = duration * value (not
    // clamped), paused.
    void SetNormalizedTime(int index, float value);
    float NormalizedTime() const override;
    void SetNormalizedTime(float value) override;
    float Time() const override;
    void SetTime(float time) override;
    float Length() const override;
    // The current clip's node is playing (Play, Pause and Stop act on it).
    bool IsPlaying() const override;

    const eng::anim::AnimationMixerPlayable& Mixer() const { return mixer_; }
    const std::vector<eng::anim::AnimationClipPlayable>& ClipNodes() const { return nodes_; }
    const eng::anim::PlayableGraph& Graph() const { return graph_; }

    void OnDestroy() override;

    static void Reflect(eng::reflect::TypeBuilder<MultipleAnimationClipPlayer>& t);

  private:
    bool EnsureMixer();
    // The current clip node, or null.
    const eng::anim::AnimationClipPlayable* Current() const;
    eng::anim::AnimationClipPlayable* Current();
    void Release();

    std::vector<eng::anim::AnimationClipPtr> _animationClips;
    eng::anim::PlayableGraph graph_;
    eng::anim::AnimationMixerPlayable mixer_;
    std::vector<eng::anim::AnimationClipPlayable> nodes_;
    int current_ = -1;
};

}  // namespace Brevik::Util
