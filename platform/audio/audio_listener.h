#pragma once
// AudioListener: the ears of the scene. The run-wide listener volume and pause are
// reached through its static members (they live in the AudioMixer of the current
// Runtime; without one they read 1 and false and cannot be set).
#include "platform/core/behaviour.h"

namespace eng::audio {

class AudioListener : public Behaviour {
  public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Behaviour(other) {}
    ~AudioListener() override;

    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool pause);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng::audio
