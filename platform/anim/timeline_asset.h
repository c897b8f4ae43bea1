#pragma once
// TimelineAsset: tracks of clips laid out in time, for a PlayableDirector to play. A
// clip spans [start, start + duration) and brings a PlayableBehaviour (made fresh for
// each play of a director): told when the play head enters the clip, every frame inside
// it (with the track's bound object), and when it leaves. The asset is built in code, or
// read from JSON with a factory that makes the behaviours by clip type:
//   {"name": "intro", "duration": 3,
//    "tracks": [{"name": "player", "clips": [{"type": "ClipPlayer", "start": 0, "duration": 2}]}]}
// "duration" is optional (the end of the last clip). Immutable once shared with a director.
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {
class Object;
}

namespace eng::anim {

struct TimelineClip;

// What a behaviour learns each frame of its clip.
struct FrameData {
    double localTime = 0;  // seconds since the clip began (clamped to its duration)
    double duration = 0;   // of the clip
    double deltaTime = 0;  // the director's step this frame
    float weight = 1;
    const TimelineClip* clip = nullptr;
    double normalizedTime() const { return duration > 0 ? localTime / duration : 0.0; }
};

class PlayableBehaviour {
  public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnBehaviourPlay(const FrameData& /*info*/) {}
    virtual void OnBehaviourPause(const FrameData& /*info*/) {}
    // `playerData`: the track's bound object, or null (unbound or destroyed).
    virtual void ProcessFrame(const FrameData& /*info*/, Object* /*playerData*/) {}
};

struct TimelineClip {
    using BehaviourFactory = std::function<std::unique_ptr<PlayableBehaviour>()>;
    std::string displayName;
    double start = 0;
    double duration = 1;
    BehaviourFactory createBehaviour;  // may be empty: a clip that does nothing
    double end() const { return start + duration; }
};

struct TimelineTrack {
    std::string name;
    std::vector<TimelineClip> clips;
};

class TimelineAsset {
  public:
    explicit TimelineAsset(std::string name = "Timeline") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The reference lasts until the next AddTrack.
    TimelineTrack& AddTrack(std::string name);
    // Throws std::invalid_argument for a negative start or duration.
    TimelineClip& AddClip(TimelineTrack& track, double start, double duration,
                          TimelineClip::BehaviourFactory behaviour = {},
                          std::string displayName = {});
    const std::vector<TimelineTrack>& tracks() const { return tracks_; }
    const TimelineTrack* FindTrack(std::string_view name) const;

    // The fixed duration when set (>= 0), else the end of the last clip.
    double duration() const;
    void SetFixedDuration(double seconds) { fixedDuration_ = seconds; }

    // Makes the behaviour of a JSON clip from its "type" and the whole clip object; an
    // empty factory makes a clip without a behaviour.
    using ClipFactory = std::function<TimelineClip::BehaviourFactory(const std::string& type,
                                                                     const nlohmann::json& clip)>;
    // Throws std::invalid_argument naming the problem (also for a type the factory refuses
    // by throwing).
    static std::shared_ptr<const TimelineAsset> FromJson(const nlohmann::json& j,
                                                         const ClipFactory& factory,
                                                         std::string name = {});

  private:
    std::string name_;
    std::vector<TimelineTrack> tracks_;
    double fixedDuration_ = -1;
};

using TimelineAssetPtr = std::shared_ptr<const TimelineAsset>;

}  // namespace eng::anim
