#pragma once
// TimelineAsset: tracks of clips laid out in time, for a PlayableDirector to play. A
// clip spans [start, start + duration) and brings a PlayableBehaviour (made fresh for
// each play of a director): told when the play head enters the clip, every frame inside
// it (with the track's bound object), and when it leaves. The asset is built in code, or
// read from JSON with a factory that makes the behaviours by clip type:
//   {"name": "intro", "duration": 3,
//    "tracks": [{"name": "player", "clips": [{"type": "ClipPlayer", "start": 0, "duration": 2}]}]}
// "duration" is optional (the end of the last clip). Immutable once shared with a director.
// A track may have a type that binds one kind of object (BindsTo<T>: the director refuses
// any other binding); a clip may have a type and declares what it supports (ClipCaps).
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

// What a clip type supports beyond playing its span once at speed 1.
enum class ClipCaps : unsigned {
    None = 0,
    Looping = 1u << 0,
    Extrapolation = 1u << 1,
    ClipIn = 1u << 2,
    SpeedMultiplier = 1u << 3,
    Blending = 1u << 4,
    All = (1u << 5) - 1,
};
constexpr ClipCaps operator|(ClipCaps a, ClipCaps b) {
    return static_cast<ClipCaps>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasCaps(ClipCaps caps, ClipCaps wanted) {
    return (static_cast<unsigned>(caps) & static_cast<unsigned>(wanted)) ==
           static_cast<unsigned>(wanted);
}

struct TimelineClip {
    using BehaviourFactory = std::function<std::unique_ptr<PlayableBehaviour>()>;
    std::string displayName;
    double start = 0;
    double duration = 1;
    BehaviourFactory createBehaviour;  // may be empty: a clip that does nothing
    std::string type;                  // the clip type's name; empty for a plain clip
    ClipCaps caps = ClipCaps::All;
    double end() const { return start + duration; }
};

struct TimelineTrack {
    // True for an object the track may be bound to.
    using BindingFilter = std::function<bool(const Object&)>;
    std::string name;
    std::vector<TimelineClip> clips;
    std::string type;              // the track type's name; empty for a plain track
    BindingFilter acceptsBinding;  // empty: any object

    bool Accepts(const Object* value) const {
        return value == nullptr || !acceptsBinding || acceptsBinding(*value);
    }
    // Makes this a track of `typeName` that binds objects of type T only.
    template <class T>
    TimelineTrack& BindsTo(std::string typeName) {
        type = std::move(typeName);
        acceptsBinding = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        return *this;
    }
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
