/*
 * Builds clips whose events are checked and in time order, as the event walk expects. FromJson
 * only reads the fields and passes them to the constructor, so clips made in code and from JSON
 * meet the same rules.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/json_fields.h"

namespace eng::anim {

AnimationClip::AnimationClip(std::string name, float length, bool loop,
                             std::vector<AnimationEvent> events)
    : name_(std::move(name)), length_(length), loop_(loop), events_(std::move(events)) {
    // The negated comparison also rejects NaN, which length_ < 0 would let through.
    if (!(length_ >= 0))
        throw std::invalid_argument("clip '" + name_ + "': length must be 0 or more");
    for (const auto& e : events_) {
        // Both ends are allowed: a 1 s clip takes events at 0 and 1 but not at 1.5.
        if (!(e.time >= 0 && e.time <= length_))
            throw std::invalid_argument("clip '" + name_ + "': event '" + e.functionName + "' at " +
                                        std::to_string(e.time) + " s lies outside the clip");
        if (e.functionName.empty())
            throw std::invalid_argument("clip '" + name_ + "': an event has no function name");
    }
    // The event walk follows list order, reversed when time runs backwards; the stable sort keeps
    // events of equal time in the order given.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& j) {
    std::string where = "clip";
    std::string name = detail::RequireString(j, "name", where);
    where = "clip '" + name + "'";
    float length = static_cast<float>(detail::RequireNumber(j, "length", where));
    bool loop = detail::OptBool(j, "loop", where, false);
    std::vector<AnimationEvent> events;
    if (detail::Member(j, "events", where)) {
        const auto& list = detail::RequireArray(j, "events", where);
        for (size_t i = 0; i < list.size(); ++i) {
            // Messages number events from 0 in file order, as sorting happens later, in the
            // constructor.
            std::string at = where + " event " + std::to_string(i);
            AnimationEvent e;
            e.time = static_cast<float>(detail::RequireNumber(list[i], "time", at));
            e.functionName = detail::RequireString(list[i], "function", at);
            e.stringParameter = detail::OptString(list[i], "string", at);
            e.floatParameter = static_cast<float>(detail::OptNumber(list[i], "float", at, 0));
            e.intParameter = detail::OptInt(list[i], "int", at, 0);
            events.push_back(std::move(e));
        }
    }
    return AnimationClip(std::move(name), length, loop, std::move(events));
}

}  // namespace eng::anim
