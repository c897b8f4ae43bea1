#pragma once
// Registration of the audio kit with the reflection and resources kits. RegisterTypes()
// (idempotent, process-wide, thread-safe) must run before templates that name these
// components are instantiated; it registers AudioSource (clip, volume, pitch, loop, mute,
// playOnAwake, ignoreListenerPause), AudioListener, and the AudioClip loader (.clip.json).
namespace eng::audio {

void RegisterTypes();

}  // namespace eng::audio
