#pragma once
// AudioClip: a sound's facts without its samples: a name, a length in seconds, the
// channel count and the sample rate. Immutable; held by AudioClipPtr. JSON form
// (".clip.json"): {"length": 1.5, "channels": 2, "frequency": 44100} (channels and
// frequency optional; the name is the file's unless "name" is given).
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng::audio {

class AudioClip {
  public:
    // Throws std::invalid_argument for a negative or non-finite length, fewer than one
    // channel or a frequency below 1.
    AudioClip(std::string name, float length, int channels = 2, int frequency = 44100);

    static std::shared_ptr<const AudioClip> Create(std::string name, float length, int channels = 2,
                                                   int frequency = 44100);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    long long samples() const;

    // Throws std::invalid_argument naming the problem.
    static std::shared_ptr<const AudioClip> FromJson(const nlohmann::json& j, std::string name);
    // Throws std::runtime_error naming the file.
    static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& path);

  private:
    std::string name_;
    float length_;
    int channels_;
    int frequency_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng::audio
