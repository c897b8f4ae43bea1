#pragma once
// Animation: the legacy clip player. It holds named clip states; Play starts one and
// stops the others, PlayQueued lines a copy of one up to start once everything playing
// now has finished (CompleteOthers) or at once (PlayNow). States advance on scaled time
// each frame and fire their clips' events to the object's receivers. A state that does
// not loop stops at its end and rewinds; ClampForever holds the end and keeps playing.
// IsPlaying(name) is true while a state of that clip plays or a copy of it waits in the
// queue. With playAutomatically the default clip plays whenever the component is
// enabled. A state pointer stays valid while its clip is in the component; a queued copy
// only until it finishes.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace eng::anim {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class QueueMode { CompleteOthers, PlayNow };
enum class PlayMode { StopSameLayer, StopAll };

class Animation;

class AnimationState {
  public:
    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    float time() const { return static_cast<float>(time_); }
    void SetTime(float time);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    // Default: the component's wrap mode, and then the clip's own loop flag.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    float weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    bool isQueuedClone() const { return clone_; }

  private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    bool enabled_ = false;
    bool waiting_ = false;  // a queued copy not started yet
    bool clone_ = false;
    QueueMode queueMode_ = QueueMode::CompleteOthers;
    double time_ = 0;
    bool fresh_ = true;
    float speed_ = 1;
    float weight_ = 1;
    WrapMode wrapMode_ = WrapMode::Default;
};

class Animation : public Behaviour, private detail::AnimTickable {
  public:
    Animation();
    // Copies the clips and settings; nothing plays in the copy until told (or enabled
    // with playAutomatically).
    Animation(const Animation& other);
    ~Animation() override;
    Animation& operator=(const Animation&) = delete;

    // The default clip; setting one also adds it under its name.
    const AnimationClipPtr& clip() const { return clip_; }
    void SetClip(AnimationClipPtr clip);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool v) { playAutomatically_ = v; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Adds (or replaces) the state `newName` (the clip's name when empty).
    void AddClip(AnimationClipPtr clip, std::string newName = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Every state's clip, in the order added; setting adds each under its own name.
    std::vector<AnimationClipPtr> clips() const;
    void SetClips(std::vector<AnimationClipPtr> clips);
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // False (with a warning for an unknown name) when nothing could start.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Advances the states by `deltaTime` now, as a frame would.
    void Advance(float deltaTime);

    eng::Event<const AnimationEvent&>& animationEventFired() { return eventFired_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void AnimTick(float scaledDt, float /*unscaledDt*/) override { Advance(scaledDt); }
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void Step(AnimationState& s, double dt);
    void StartWaiting();
    void DispatchPending();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> queue_;  // queued copies, in order
    AnimationClipPtr clip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<std::pair<AnimationClipPtr, AnimationEvent>> pending_;
    bool dispatching_ = false;
    eng::Event<const AnimationEvent&> eventFired_;
};

}  // namespace eng::anim
