/*
 * Connects sequencer clips to an AnimationClipPlayer. Add on the track type makes a track bound to
 * that component, Add on the clip type places a clip with a behaviour factory, and the behaviour
 * then scrubs the bound player each frame.
 */
#include "foundation/util/animation_clip_player_track.h"

#include <string>
#include <utility>

#include "foundation/util/animation_clip_player.h"

namespace Brevik::Util {

void AnimationClipPlayerBehaviour::ProcessFrame(const eng::anim::FrameData& info,
                                                eng::Object* playerData) {
    auto* player = dynamic_cast<AnimationClipPlayer*>(playerData);
    // A duration of 0 would divide by zero. At 1.5 s into a clip of 6 s the player is set to 0.25.
    if (player == nullptr || !(info.duration > 0)) return;
    player->SetNormalizedTime(static_cast<float>(info.localTime / info.duration));
}

eng::anim::TimelineTrack& AnimationClipPlayerTrack::Add(eng::anim::TimelineAsset& asset,
                                                        std::string name) {
    return asset.AddTrack(std::move(name)).BindsTo<AnimationClipPlayer>(std::string(kTypeName));
}

eng::anim::TimelineClip::BehaviourFactory AnimationClipPlayerClip::Factory(
    AnimationClipPlayerBehaviour templateBehaviour) {
    // The template is captured by value, so the factory stays usable after the caller's object is
    // gone.
    return [templateBehaviour] {
        return std::make_unique<AnimationClipPlayerBehaviour>(templateBehaviour);
    };
}

eng::anim::TimelineClip& AnimationClipPlayerClip::Add(
    eng::anim::TimelineAsset& asset, eng::anim::TimelineTrack& track, double start, double duration,
    AnimationClipPlayerBehaviour templateBehaviour) {
    auto& clip = asset.AddClip(track, start, duration, Factory(std::move(templateBehaviour)),
                               std::string(kTypeName));
    clip.type = std::string(kTypeName);
    clip.caps = eng::anim::ClipCaps::None;
    return clip;
}

}  // namespace Brevik::Util
