#pragma once
// Sequencer types that scrub an AnimationClipPlayer: a track of AnimationClipPlayerTrack
// binds a player; each frame one of its AnimationClipPlayerClip clips is under the play
// head, its behaviour sets the bound player's normalised time to the clip's local time
// over the clip's duration, so the player's clip is stretched over the sequencer clip.
// A clip supports no looping, extrapolation, clip-in offset, speed change or blending.
#include <memory>
#include <string_view>

#include "platform/anim/timeline_asset.h"

namespace Brevik::Util {

class AnimationClipPlayerBehaviour : public eng::anim::PlayableBehaviour {
  public:
    // Anything bound but a live AnimationClipPlayer is ignored.
    void ProcessFrame(const eng::anim::FrameData& info, eng::Object* playerData) override;
};

class AnimationClipPlayerTrack {
  public:
    static constexpr std::string_view kTypeName = "AnimationClipPlayerTrack";
    AnimationClipPlayerTrack() = delete;
    // Adds a track that binds AnimationClipPlayer components only.
    static eng::anim::TimelineTrack& Add(eng::anim::TimelineAsset& asset, std::string name);
};

class AnimationClipPlayerClip {
  public:
    static constexpr std::string_view kTypeName = "AnimationClipPlayerClip";
    AnimationClipPlayerClip() = delete;
    // Adds a clip whose behaviour is a copy of `templateBehaviour` per play.
    static eng::anim::TimelineClip& Add(eng::anim::TimelineAsset& asset,
                                        eng::anim::TimelineTrack& track, double start,
                                        double duration,
                                        AnimationClipPlayerBehaviour templateBehaviour = {});
    // The behaviour factory for this clip type, for TimelineAsset::FromJson.
    static eng::anim::TimelineClip::BehaviourFactory Factory(
        AnimationClipPlayerBehaviour templateBehaviour = {});
};

}  // namespace Brevik::Util
