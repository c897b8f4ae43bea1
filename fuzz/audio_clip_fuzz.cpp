// Audio clip descriptions (".clip.json") from any bytes: a clip with a finite length of
// 0 or more, at least one channel and a frequency of 1 Hz or more, or
// std::invalid_argument; nothing else.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/codec/json_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = eng::codec::ParseJsonOrDiscarded(text, {.ignoreComments = true});
    if (j.is_discarded()) return 0;
    try {
        const auto clip = eng::audio::AudioClip::FromJson(j, "fuzz");
        if (!std::isfinite(clip->length()) || clip->length() < 0 || clip->channels() < 1 ||
            clip->frequency() < 1 || clip->samples() < 0)
            std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
