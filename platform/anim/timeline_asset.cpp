/*
 * Builds timelines of tracks and clips, either call by call or from JSON, and answers questions
 * about their length and tracks. The JSON reader goes through the same AddTrack and AddClip as
 * code does, so both routes meet the same checks on clip times. Errors carry the timeline, track
 * and clip position to make bad data easy to find.
 */
#include "platform/anim/timeline_asset.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/json_fields.h"

namespace eng::anim {

TimelineTrack& TimelineAsset::AddTrack(std::string name) {
    TimelineTrack track;
    track.name = std::move(name);
    tracks_.push_back(std::move(track));
    return tracks_.back();
}

// The returned reference points into the track's vector, so it lasts until the next clip is added
// to that track.
TimelineClip& TimelineAsset::AddClip(TimelineTrack& track, double start, double duration,
                                     TimelineClip::BehaviourFactory behaviour,
                                     std::string displayName) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(start >= 0) || !(duration >= 0))
        throw std::invalid_argument("timeline '" + name_ + "' track '" + track.name +
                                    "': a clip needs a start and a duration of 0 or more");
    TimelineClip clip;
    clip.displayName = std::move(displayName);
    clip.start = start;
    clip.duration = duration;
    clip.createBehaviour = std::move(behaviour);
    track.clips.push_back(std::move(clip));
    return track.clips.back();
}

// The first track wins when names repeat; null means no match.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view n) const {
    for (const auto& t : tracks_)
        if (t.name == n) return &t;
    return nullptr;
}

// A fixed duration of 0 counts as set. Otherwise the latest end wins, whatever the order of the
// clips: spans 0 to 4.5 and 3 to 4 give 4.5, and no clips give 0.
double TimelineAsset::duration() const {
    if (fixedDuration_ >= 0) return fixedDuration_;
    double end = 0;
    for (const auto& t : tracks_)
        for (const auto& c : t.clips) end = std::max(end, c.end());
    return end;
}

std::shared_ptr<const TimelineAsset> TimelineAsset::FromJson(const nlohmann::json& j,
                                                             const ClipFactory& factory,
                                                             std::string name) {
    std::string where = "timeline";
    // A name in the JSON replaces the argument, and later messages use the result.
    name = detail::OptString(j, "name", where, name);
    where = "timeline '" + name + "'";
    auto asset = std::make_shared<TimelineAsset>(name);
    if (detail::Member(j, "duration", where))
        asset->SetFixedDuration(detail::RequireNumber(j, "duration", where));
    if (detail::Member(j, "tracks", where)) {
        const auto& tracks = detail::RequireArray(j, "tracks", where);
        for (size_t t = 0; t < tracks.size(); ++t) {
            const std::string tw = where + " track " + std::to_string(t);
            // This reference stays good through the clip loop because the next AddTrack comes only
            // with the next track.
            auto& track = asset->AddTrack(detail::OptString(tracks[t], "name", tw));
            if (!detail::Member(tracks[t], "clips", tw)) continue;
            const auto& clips = detail::RequireArray(tracks[t], "clips", tw);
            for (size_t c = 0; c < clips.size(); ++c) {
                const std::string cw = tw + " clip " + std::to_string(c);
                const double start = detail::OptNumber(clips[c], "start", cw, 0);
                const double duration = detail::OptNumber(clips[c], "duration", cw, 1);
                const std::string type = detail::OptString(clips[c], "type", cw);
                TimelineClip::BehaviourFactory make;
                // Without a type or a factory, make stays empty and the clip has no behaviour.
                if (!type.empty() && factory) {
                    // Reports whatever standard exception the factory throws together with the
                    // clip's position, such as track 0 clip 2, counted from 0.
                    try {
                        make = factory(type, clips[c]);
                    } catch (const std::exception& e) {
                        detail::Fail(cw, "type '" + type + "': " + e.what());
                    }
                }
                // AddClip knows only the timeline and track names, so its error is reported again
                // with the clip's index.
                try {
                    asset
                        ->AddClip(track, start, duration, std::move(make),
                                  detail::OptString(clips[c], "name", cw))
                        .type = type;
                } catch (const std::invalid_argument& e) {
                    detail::Fail(cw, e.what());
                }
            }
        }
    }
    return asset;
}

}  // namespace eng::anim
