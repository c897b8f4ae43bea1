#pragma once
// AudioMixer: the per-run service that plays sounds headlessly. At the start of every
// frame (the Input phase) it moves each enabled AudioSource's voices by the frame's
// real (unscaled) time times the source's pitch, ending voices that reach their clip's
// end; a source started during a frame starts moving the next. It records the latest plays
// and one-shots (history(), oldest first, at most historyCapacity() of them: older ones
// are dropped, so a long run holds a bounded record) and tells what sounds now
// (ActiveVoices()), for tests and tools.
// The listener's volume and pause (AudioListener) live here; while paused no source
// moves except those that ignore the listener's pause.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"

namespace eng {
class Runtime;
}

namespace eng::audio {

class AudioSource;
class AudioListener;

struct PlayRecord {
    std::int64_t frame = 0;
    double time = 0;     // unscaled time of the run
    std::string source;  // the source's object name
    int sourceId = 0;    // the source's instance id
    std::string clip;
    float volume = 0;       // source volume times volume scale (as asked; see muted)
    float volumeScale = 1;  // one-shots
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    float delay = 0;  // PlayDelayed
};

struct Voice {
    const AudioSource* source = nullptr;
    AudioClipPtr clip;
    double time = 0;
    float volume = 0;  // what it sounds at now: 0 when muted, times the listener volume
    bool oneShot = false;
    bool loop = false;
};

class AudioMixer {
  public:
    explicit AudioMixer(Runtime& runtime);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The service of Runtime::Current(), made on first use; null without a Runtime.
    static AudioMixer* Current();

    // One step by `dt` seconds of real time (what the frame hook runs).
    void Step(float dt);

    static constexpr size_t kDefaultHistoryCapacity = 512;
    const std::vector<PlayRecord>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }
    size_t historyCapacity() const { return historyCapacity_; }
    // Drops the oldest records beyond the new capacity at once; 0 keeps none.
    void SetHistoryCapacity(size_t capacity);
    // Plays of the clip in history().
    int CountPlays(std::string_view clipName) const;
    std::vector<Voice> ActiveVoices() const;

    float listenerVolume() const { return listenerVolume_; }
    // Clamped to [0, 1]; NaN is refused (logged, the volume stays).
    void SetListenerVolume(float v);
    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }
    AudioListener* listener() const { return listener_.get(); }

    // ---- used by sources and listeners ----
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Record(PlayRecord record);
    void SetListener(AudioListener* listener);
    size_t sourceCount() const { return sources_.size() - holes_; }

  private:
    bool Holds(const AudioSource* source) const;
    void Compact();

    Runtime& runtime_;
    int hook_ = -1;
    std::vector<AudioSource*> sources_;
    size_t holes_ = 0;
    bool stepping_ = false;
    std::vector<PlayRecord> history_;
    size_t historyCapacity_ = kDefaultHistoryCapacity;
    float listenerVolume_ = 1;
    bool paused_ = false;
    Ref<AudioListener> listener_;
};

}  // namespace eng::audio
