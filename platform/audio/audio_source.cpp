/*
 * Plays one main voice and a list of one-shots by keeping time; no samples are touched. Play and
 * PlayOneShot set up voices and record the play with the mixer, Advance moves them and drops the
 * finished ones, and CollectVoices reports what sounds at the moment. OnEnable joins the mixer
 * that calls Advance, and OnDisable leaves it. One paused_ flag holds back the main voice and the
 * one-shots alike.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::audio {

AudioSource::AudioSource() = default;

// Playback state, mixer_ and mixerSlot_ keep their defaults: the mixer's list holds the original,
// and the copy joins in its own OnEnable.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      ignoreListenerPause_(other.ignoreListenerPause_) {}

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Remove(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
}

namespace {

// std::clamp lets NaN through: a NaN time never reaches the clip's end.
bool Refused(float v, bool allowInfinite, const char* what, const std::string& source) {
    if (std::isnan(v) || (!allowInfinite && std::isinf(v))) {
        log::Get("Audio")->warn("{} on '{}': {} refused", what, source, v);
        return true;
    }
    return false;
}

}  // namespace

void AudioSource::SetVolume(float v) {
    if (Refused(v, true, "SetVolume", name())) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float p) {
    if (Refused(p, true, "SetPitch", name())) return;
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::SetTime(float t) {
    if (Refused(t, false, "SetTime", name())) return;
    // Without a clip the range is [0, 0], so the clip has to be set before the time.
    const double len = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(static_cast<double>(t), 0.0, len);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return playing_ || !oneShots_.empty();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        log::Get("Audio")->warn("{} on '{}': cannot play a disabled audio source", what, name());
        return false;
    }
    return true;
}

void AudioSource::Record(const AudioClipPtr& clip, float scale, bool oneShot, float delay) {
    if (!mixer_) return;
    PlayRecord r;
    r.source = name();
    r.sourceId = GetInstanceID();
    r.clip = clip ? clip->name() : std::string();
    r.volume = volume_ * scale;
    r.volumeScale = scale;
    r.pitch = pitch_;
    r.oneShot = oneShot;
    r.loop = !oneShot && loop_;
    r.muted = mute_;
    r.delay = delay;
    mixer_->Record(std::move(r));
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        log::Get("Audio")->warn("Play on '{}': the audio source has no clip", name());
        return;
    }
    // Restarting rewinds; a time set while stopped is where it starts.
    if (playing_) time_ = 0;
    // Without looping, backwards play from 0 would end at the first step, so it starts at the
    // clip's end: with pitch -1 a 3 s clip runs from 3 down to 0.
    if (pitch_ < 0 && time_ == 0) time_ = clip_->length();
    playing_ = true;
    paused_ = false;
    // A negative, NaN or infinite delay counts as none.
    delay_ = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
    Record(clip_, 1, false, delay);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        log::Get("Audio")->warn("PlayOneShot on '{}' was called with no clip", name());
        return;
    }
    if (Refused(volumeScale, true, "PlayOneShot volume scale", name())) return;
    if (!CanPlay("PlayOneShot")) return;
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    oneShots_.push_back({clip, 0, volumeScale});
    Record(clip, volumeScale, true, 0);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Ignored when idle: PlayOneShot doesn't clear paused_, so a one-shot started later would sit
    // silent until UnPause.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume) {
    auto* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    // Advance destroys the object once no voice is left, so callers must not keep the returned
    // pointer past the clip's end.
    source->destroyWhenDone_ = true;
    source->Play();
    if (!source->playing_) Object::Destroy(go);
    return source;
}

void AudioSource::Advance(double dt) {
    if (paused_) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (playing_ && clip_) {
        double step = dt;
        if (delay_ > 0) {
            delay_ -= step;
            // What is left of the step once the delay runs out still moves the voice: a delay of
            // 0.1 with a step of 0.25 leaves 0.15 to play.
            step = delay_ < 0 ? -delay_ : 0;
            if (delay_ < 0) delay_ = 0;
        }
        const double len = clip_->length();
        time_ += step * pitch_;
        if (loop_) {
            // Wraps both ways, as fmod keeps the sign: in a 2 s clip 2.5 becomes 0.5, and -0.5
            // becomes 1.5. A zero length would make fmod give NaN.
            if (len > 0)
                time_ = std::fmod(time_, len) + (time_ < 0 ? len : 0);
            else
                time_ = 0;
        } else if ((pitch_ >= 0 && time_ >= len) || (pitch_ < 0 && time_ <= 0)) {
            playing_ = false;
            time_ = 0;
        }
    }
    // One-shots take the size of the pitch, not its sign, so they run forward even while the main
    // voice plays backwards, and they ignore its delay.
    for (auto& o : oneShots_) o.time += dt * std::fabs(pitch_);
    std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->length(); });
    if (destroyWhenDone_ && !playing_ && oneShots_.empty()) {
        // Cleared first so that a later step doesn't ask for the destruction again.
        destroyWhenDone_ = false;
        Object::Destroy(gameObject());
    }
}

void AudioSource::CollectVoices(std::vector<Voice>& out, float listenerVolume) const {
    if (paused_) return;
    const float gain = mute_ ? 0.0f : listenerVolume;
    // A main voice still waiting out its delay isn't sounding yet and is left out; a muted one is
    // listed at volume 0.
    if (playing_ && clip_ && delay_ <= 0)
        out.push_back({this, clip_, time_, volume_ * gain, false, loop_});
    for (const auto& o : oneShots_)
        out.push_back({this, o.clip, o.time, volume_ * o.volumeScale * gain, true, false});
}

void AudioSource::OnEnable() {
    if (!mixer_) {
        mixer_ = AudioMixer::Current();
        if (mixer_) mixer_->Add(this);
    }
    // Has to follow the Add above, since Record drops plays while mixer_ is null.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (mixer_) {
        mixer_->Remove(this);
        mixer_ = nullptr;
    }
}

}  // namespace eng::audio
