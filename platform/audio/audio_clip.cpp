/*
 * Creates immutable audio clip descriptions (name, length, channels and frequency) from values,
 * JSON or a file. LoadFile reads and names the JSON, FromJson checks the field types, and the
 * constructor checks the ranges of the values on each route.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::audio {

// The checks read the members, since the name parameter has already been moved from.
AudioClip::AudioClip(std::string name, float length, int channels, int frequency)
    : name_(std::move(name)), length_(length), channels_(channels), frequency_(frequency) {
    const std::string where = "audio clip '" + name_ + "': ";
    // The finite test is needed because NaN would pass the comparison with 0.
    if (!std::isfinite(length_) || length_ < 0)
        throw std::invalid_argument(where + "length must be 0 or more seconds");
    if (channels_ < 1) throw std::invalid_argument(where + "needs at least one channel");
    if (frequency_ < 1) throw std::invalid_argument(where + "frequency must be 1 Hz or more");
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, float length, int channels,
                                                   int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), length, channels, frequency);
}

// Counts per channel: 0.5 seconds at 44100 Hz gives 22050, whether mono or stereo. The product is
// taken in double because float cannot hold every whole number above 16,777,216.
long long AudioClip::samples() const {
    return static_cast<long long>(std::llround(static_cast<double>(length_) * frequency_));
}

std::shared_ptr<const AudioClip> AudioClip::FromJson(const nlohmann::json& j, std::string name) {
    std::string where = "audio clip '" + name + "': ";
    if (!j.is_object())
        throw std::invalid_argument(where + "expects an object, got " + j.type_name());
    // A name in the JSON replaces the one passed in, also in later messages.
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) throw std::invalid_argument(where + "\"name\" must be a string");
        name = it->get<std::string>();
        where = "audio clip '" + name + "': ";
    }
    auto it = j.find("length");
    if (it == j.end()) throw std::invalid_argument(where + "\"length\" is missing");
    if (!it->is_number())
        throw std::invalid_argument(where + "\"length\" must be a number of seconds");
    // A missing key takes the fallback. A value such as 2.0 is refused because it is not stored as
    // an integer, and the upper limit of 1000000 keeps the narrowing to int from overflowing.
    auto whole = [&](const char* key, int fallback) {
        auto m = j.find(key);
        if (m == j.end()) return fallback;
        if (!m->is_number_integer() || m->get<long long>() < 1 || m->get<long long>() > 1000000)
            throw std::invalid_argument(where + "\"" + key + "\" must be a whole number from 1");
        return static_cast<int>(m->get<long long>());
    };
    return Create(std::move(name), it->get<float>(), whole("channels", 2),
                  whole("frequency", 44100));
}

// The file name supplies the default clip name: "jump.clip.json" gives "jump", and "beep.json"
// falls back to the stem "beep".
std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& path) {
    std::string file = path.filename().string();
    const std::string ext = ".clip.json";
    std::string name = file.size() > ext.size() && file.ends_with(ext)
                           ? file.substr(0, file.size() - ext.size())
                           : path.stem().string();
    // The checked reader: depth and size limits; its errors name the file and the position.
    const nlohmann::json j = codec::ReadJsonFile(path, {.ignoreComments = true});
    // Content errors are rethrown as std::runtime_error with the path in front; errors from the
    // reader above pass through unchanged.
    try {
        return FromJson(j, std::move(name));
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace eng::audio
