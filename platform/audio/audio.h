#pragma once
// The audio kit (headless). Contract:
//  - AudioClip: name, length, channels, frequency (".clip.json": {"length": seconds}).
//  - AudioSource plays a clip (loop, volume, pitch, mute, time clamped to the clip) and
//    one-shots with a volume scale; AudioListener holds the run's volume and pause.
//  - AudioMixer (a Runtime service) moves every source by real time at the start of the
//    frame and records what played, so tests can read what was heard.
//  - RegisterTypes() registers the components and asset loaders with the reflection
//    and resources kits (call it once at start-up, before templates are instantiated).
// Frame-loop only.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
