#pragma once
// AnimationClipsPlayer: several clips, one played at a time into the object's animator,
// once or round after round. Its graph (game time, one node per clip, the output
// "output") is made at creation and again when the clips are replaced; it starts with
// the first play. Before the first play, or without clips, Stop does nothing and a play
// completes at once. The graph goes with the player.
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/playable.h"
#include "platform/anim/playable_graph.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/task/cancellation_token.h"
#include "platform/task/task.h"

namespace Brevik::Util {

class AnimationClipsPlayer : public eng::Behaviour {
  public:
    AnimationClipsPlayer() = default;
    AnimationClipsPlayer(const AnimationClipsPlayer& other);
    AnimationClipsPlayer& operator=(const AnimationClipsPlayer&) = delete;

    const std::vector<eng::anim::AnimationClipPtr>& Clips() const { return _animationClips; }
    int ClipCount() const { return static_cast<int>(_animationClips.size()); }
    // Replaces the clips (missing ones are dropped) and rebuilds the graph.
    void SetClips(std::vector<eng::anim::AnimationClipPtr> clips);
    int CurrentIndex() const { return current_; }

    // Plays the clip (index clamped) from 0; completes on the first frame at which it
    // reached its end (at once for a clip of no length; a destroyed player ends it).
    eng::Task<> PlayAsync(int index);
    // PlayAsync round after round until the token is canceled, which is noticed between
    // rounds; every round takes at least one frame.
    eng::Task<> PlayRepeatAsync(int index, eng::CancellationToken token);
    // Stops the graph; the current clip paused at 0.
    void Stop();

    const eng::anim::PlayableGraph& Graph() const { return graph_; }
    const std::vector<eng::anim::AnimationClipPlayable>& ClipNodes() const { return nodes_; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(eng::reflect::TypeBuilder<AnimationClipsPlayer>& t);

  private:
    void Build();
    void Release();
    bool Ended() const;
    static eng::Task<> Repeat(eng::Ref<AnimationClipsPlayer> self, int index,
                              eng::CancellationToken token);

    std::vector<eng::anim::AnimationClipPtr> _animationClips;
    eng::anim::PlayableGraph graph_;
    eng::anim::AnimationPlayableOutput output_;
    std::vector<eng::anim::AnimationClipPlayable> nodes_;
    int current_ = -1;
};

}  // namespace Brevik::Util
