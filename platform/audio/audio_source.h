#pragma once
// AudioSource: plays clips on its object. The main voice plays `clip` (looping or
// once); PlayOneShot lays extra voices over it, each with its own volume scale. Volume and
// volume scale are clamped to [0, 1], pitch to [-3, 3] (negative plays backwards), time to
// the clip; a value that is not a number (NaN, infinities for time) is refused with a
// warning and the previous one stays (a one-shot with a NaN scale is not played).
// isPlaying is true while the main voice plays or any one-shot sounds; a voice that does
// not loop stops at its clip's end, and the main voice then rewinds. Muted voices play
// on silently. Playing a disabled source (or one on an inactive object) is refused with
// a warning; disabling a source stops it. With playOnAwake (the default) the clip plays
// whenever the source is enabled. Stepped by the AudioMixer on real time.
// volume() / SetVolume fit the tween kit's volume shortcuts.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace eng::audio {

class AudioMixer;
struct Voice;

class AudioSource : public Behaviour {
  public:
    AudioSource();
    // Settings and clip; the copy is silent until played.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    AudioSource& operator=(const AudioSource&) = delete;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the main voice.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }

    // The main voice's position, seconds; set while stopped it is where Play starts.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float t);
    bool isPlaying() const;

    // (Re)starts the main voice from its time (0 unless set while stopped).
    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    // Stops every voice; the main one rewinds.
    void Stop();
    void Pause();
    void UnPause();

    // A temporary object at `position` that plays the clip once and then destroys itself.
    static AudioSource* PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

    // ---- for the mixer ----
    void Advance(double dt);
    void CollectVoices(std::vector<Voice>& out, float listenerVolume) const;

  private:
    friend class AudioMixer;
    struct OneShot {
        AudioClipPtr clip;
        double time = 0;
        float volumeScale = 1;
    };
    bool CanPlay(const char* what) const;
    void Record(const AudioClipPtr& clip, float scale, bool oneShot, float delay);

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    bool playing_ = false;  // main voice
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    double time_ = 0;
    double delay_ = 0;
    std::vector<OneShot> oneShots_;
    AudioMixer* mixer_ = nullptr;
    size_t mixerSlot_ = 0;  // where the mixer keeps it: removal is constant time
};

}  // namespace eng::audio
