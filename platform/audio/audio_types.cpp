/*
 * Makes the audio components known to the reflection registry by name and teaches the resources
 * kit to load clips, all in one pass that runs once per process.
 */
#include "platform/audio/audio_types.h"

#include <mutex>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"

namespace eng::audio {

namespace {

using reflect::Registry;
using reflect::TypeBuilder;

void RegisterAll() {
    Registry::Register<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
        // Values set by name go through the same setters that code calls, so the clamping and the
        // refusal of NaN hold for them too.
        t.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
            .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
            .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
            .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
            .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
            .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake)
            .Property("ignoreListenerPause", &AudioSource::ignoreListenerPause,
                      &AudioSource::SetIgnoreListenerPause);
    });
    Registry::Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>({".clip.json"}, [](const AssetSource& source) {
        try {
            return AudioClip::FromJson(source.ParseJson(), source.name());
        } catch (const std::invalid_argument& e) {
            // The clip's error names the problem but not the asset, so the origin is put in front;
            // other exception types pass through unchanged.
            throw std::runtime_error(source.origin() + ": " + e.what());
        }
    });
}

}  // namespace

void RegisterTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished, so none goes on with the types
    // half registered.
    std::call_once(once, RegisterAll);
}

}  // namespace eng::audio
