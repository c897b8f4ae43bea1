#pragma once
// PlayableDirector: plays a TimelineAsset on its object. Playing, each frame it moves its
// time by the frame's step (game time, unscaled, or only Evaluate when Manual) and runs
// the clips under the play head: OnBehaviourPlay when a clip is entered, ProcessFrame
// with the track's bound object, OnBehaviourPause when it is left (or the director
// stops). At the end: None stops (time back to 0), Hold stays on the last frame and keeps
// playing, Loop starts over. Directors step before animators in the frame. A behaviour
// that throws is logged and skipped, as an animator's event receivers are: that clip and
// the others go on being run.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/playable_core.h"
#include "platform/anim/timeline_asset.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace eng::anim {

enum class DirectorWrapMode { Hold, Loop, None };

class PlayableDirector : public Behaviour, private detail::AnimTickable {
  public:
    PlayableDirector();
    // Asset, bindings and settings; the copy is stopped.
    PlayableDirector(const PlayableDirector& other);
    ~PlayableDirector() override;
    PlayableDirector& operator=(const PlayableDirector&) = delete;

    const TimelineAssetPtr& playableAsset() const { return asset_; }
    // Stops first when playing.
    void SetPlayableAsset(TimelineAssetPtr asset);

    // An object the track does not accept (TimelineTrack::BindsTo) is refused with a
    // warning and leaves the binding as it was.
    bool SetGenericBinding(const TimelineTrack* track, Object* value);
    // By track name; false when the asset has no such track or the track refuses it.
    bool SetGenericBinding(std::string_view trackName, Object* value);
    Object* GetGenericBinding(const TimelineTrack* track) const;

    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    DirectorWrapMode extrapolationMode() const { return wrap_; }
    void SetExtrapolationMode(DirectorWrapMode mode) { wrap_ = mode; }
    DirectorUpdateMode timeUpdateMode() const { return updateMode_; }
    void SetTimeUpdateMode(DirectorUpdateMode mode) { updateMode_ = mode; }

    double time() const { return time_; }
    // Jumps; the clips under the new time are run at the next step or Evaluate.
    void SetTime(double time) { time_ = time; }
    double duration() const { return asset_ ? asset_->duration() : 0.0; }
    PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }

    void Play();
    void Play(TimelineAssetPtr asset);
    void Pause();
    void Resume();
    // Leaves every active clip, drops the behaviours, time back to 0.
    void Stop();
    // Runs the clips at the current time without moving it.
    void Evaluate();

    eng::Event<PlayableDirector&>& played() { return played_; }
    eng::Event<PlayableDirector&>& paused() { return paused_; }
    eng::Event<PlayableDirector&>& stopped() { return stopped_; }

    void OnEnable() override;
    void OnDisable() override;
    // Bindings into the cloned tree follow the clone.
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    struct ClipRun {
        const TimelineClip* clip = nullptr;
        size_t track = 0;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool active = false;
    };
    void AnimTick(float scaledDt, float unscaledDt) override;
    void Build();
    void Run(double dt, bool holdingEnd);
    FrameData Frame(const ClipRun& c, double dt) const;

    TimelineAssetPtr asset_;
    std::vector<Ref<Object>> bindings_;  // by track index
    bool playOnAwake_ = true;
    DirectorWrapMode wrap_ = DirectorWrapMode::Hold;
    DirectorUpdateMode updateMode_ = DirectorUpdateMode::GameTime;
    double time_ = 0;
    bool playing_ = false;
    bool built_ = false;
    bool running_ = false;
    int generation_ = 0;  // bumped by Stop, so a run notices a stop from a call-back
    std::vector<ClipRun> clips_;
    std::vector<ClipRun> retired_;  // stopped during a run; freed after it
    eng::Event<PlayableDirector&> played_, paused_, stopped_;
};

}  // namespace eng::anim
