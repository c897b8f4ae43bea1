/*
 * Forwards the run-wide listener volume and pause to the current runtime's mixer, and keeps the
 * mixer told which listener is enabled; the component holds no sound state of its own.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_mixer.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::audio {

namespace {
AudioMixer* Mixer() {
    return Runtime::Current() ? AudioMixer::Current() : nullptr;
}
}  // namespace

AudioListener::~AudioListener() = default;

float AudioListener::volume() {
    AudioMixer* m = Mixer();
    return m ? m->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioMixer* m = Mixer()) m->SetListenerVolume(volume);
}

bool AudioListener::pause() {
    AudioMixer* m = Mixer();
    return m && m->paused();
}

void AudioListener::SetPause(bool pause) {
    if (AudioMixer* m = Mixer()) m->SetPaused(pause);
}

void AudioListener::OnEnable() {
    AudioMixer* m = Mixer();
    if (!m) return;
    if (m->listener() && m->listener() != this)
        log::Get("Audio")->warn("there are two audio listeners ('{}' and '{}'); '{}' takes over",
                                m->listener()->name(), name(), name());
    m->SetListener(this);
}

void AudioListener::OnDisable() {
    // Mixer() would make the service on first use, which a listener going away has no need of.
    AudioMixer* m = Runtime::Current() ? Runtime::Current()->FindService<AudioMixer>() : nullptr;
    // Once a second listener has taken over, disabling the first must leave the newcomer
    // registered.
    if (m && m->listener() == this) m->SetListener(nullptr);
}

}  // namespace eng::audio
