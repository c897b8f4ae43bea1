// Timelines from any JSON: a timeline whose clips all start at 0 or later with a
// duration of 0 or more, or std::invalid_argument naming the problem; nothing else. A
// clip type the factory refuses (by throwing) is refused the same way.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/anim/timeline_asset.h"
#include "platform/codec/json_limits.h"

namespace {

class Quiet : public eng::anim::PlayableBehaviour {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using eng::anim::TimelineAsset;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = eng::codec::ParseJsonOrDiscarded(text, {.ignoreComments = true});
    if (j.is_discarded()) return 0;
    const TimelineAsset::ClipFactory factory =
        [](const std::string& type, const nlohmann::json&) -> eng::anim::TimelineClip::BehaviourFactory {
        if (type == "Refused") throw std::runtime_error("no such clip type");
        if (type == "None") return {};
        return [] { return std::make_unique<Quiet>(); };
    };
    try {
        const auto timeline = TimelineAsset::FromJson(j, factory, "fuzz");
        const double duration = timeline->duration();
        if (std::isnan(duration)) std::abort();
        for (const auto& track : timeline->tracks()) {
            if (timeline->FindTrack(track.name) == nullptr) std::abort();
            for (const auto& clip : track.clips) {
                if (!(clip.start >= 0) || !(clip.duration >= 0)) std::abort();
                if (clip.createBehaviour) (void)clip.createBehaviour();
            }
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
