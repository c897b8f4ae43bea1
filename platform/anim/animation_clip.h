#pragma once
// AnimationClip: a named stretch of animation time (length in seconds, looping or not)
// with events at given times. The pose itself is not modelled: what the game reads of a
// clip is its name, its length and its events. Immutable once made; held by
// AnimationClipPtr. JSON form:
//   {"name": "show", "length": 1.0, "loop": false,
//    "events": [{"time": 0.5, "function": "OnOpen", "string": "a", "float": 1, "int": 2}]}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::anim {

class AnimationClip;

// One event of a clip: at `time` seconds it calls `functionName` on the receivers of the
// playing object (see AnimationEventReceiver), with the three optional arguments.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    // The clip that fired it; set on the copy handed to receivers.
    const AnimationClip* clip = nullptr;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    // Events are sorted by time (stable); throws std::invalid_argument for a negative
    // length or an event outside [0, length].
    AnimationClip(std::string name, float length, bool loop = false,
                  std::vector<AnimationEvent> events = {});

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Throws std::invalid_argument naming the problem.
    static AnimationClip FromJson(const nlohmann::json& j);

  private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

namespace detail {
// Calls `fn(event)` for every event crossed when a play head moves from `from` to `to`
// seconds of unwrapped time (time that keeps growing across loops). Forwards covers
// (from, to], backwards [to, from); `fromIncluded` also takes an event exactly at `from`
// (a fresh start). Looping, the events repeat every `length`; otherwise they come once,
// within [0, length]. At most `maxLoops` loops are walked per call, so a huge step
// cannot stall the frame. Non-finite times cross nothing.
template <class Fn>
void ForEachCrossedEvent(const std::vector<AnimationEvent>& events, double length, bool loop,
                         double from, double to, bool fromIncluded, Fn&& fn, int maxLoops = 64);
template <class Fn>
void ForEachCrossedEvent(const AnimationClip& clip, double from, double to, bool fromIncluded,
                         Fn&& fn) {
    ForEachCrossedEvent(clip.events(), clip.length(), clip.isLooping(), from, to, fromIncluded,
                        std::forward<Fn>(fn));
}
}  // namespace detail

}  // namespace eng::anim

#include <algorithm>
#include <cmath>

namespace eng::anim::detail {

template <class Fn>
void ForEachCrossedEvent(const std::vector<AnimationEvent>& events, double length, bool loop,
                         double from, double to, bool fromIncluded, Fn&& fn, int maxLoops) {
    if (events.empty() || from == to) return;
    // Never convert a non-finite value (floor(NaN) to an integer is undefined).
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(length)) return;
    const double len = length;
    auto crossed = [&](double t) {
        if (to > from) return (t > from || (fromIncluded && t == from)) && t <= to;
        return (t < from || (fromIncluded && t == from)) && t >= to;
    };
    if (!loop || len <= 0) {
        if (to > from) {
            for (const auto& e : events)
                if (crossed(e.time)) fn(e);
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (crossed(it->time)) fn(*it);
        }
        return;
    }
    // Loop k holds the events at k * len + e.time.
    const double lo = std::min(from, to), hi = std::max(from, to);
    constexpr double kMaxLoopIndex = 1e15;  // well inside long long
    if (std::fabs(lo / len) > kMaxLoopIndex || std::fabs(hi / len) > kMaxLoopIndex) return;
    long long first = static_cast<long long>(std::floor(lo / len));
    long long last = static_cast<long long>(std::floor(hi / len));
    if (last - first > maxLoops) {
        if (to > from)
            first = last - maxLoops;
        else
            last = first + maxLoops;
    }
    if (to > from) {
        for (long long k = first; k <= last; ++k)
            for (const auto& e : events) {
                const double t = static_cast<double>(k) * len + e.time;
                if (crossed(t)) fn(e);
            }
    } else {
        for (long long k = last; k >= first; --k)
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double t = static_cast<double>(k) * len + it->time;
                if (crossed(t)) fn(*it);
            }
    }
}

}  // namespace eng::anim::detail
