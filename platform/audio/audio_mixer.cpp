/*
 * Steps the enabled audio sources once a frame and keeps a bounded record of what they played.
 * Sources enter through Add and leave through Remove, and each carries its own index into
 * sources_, so the list and those indexes must change together. Leaving blanks the slot instead of
 * shifting the list, which lets a source drop out while Step is walking it; Compact closes the
 * gaps later.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::audio {

AudioMixer::AudioMixer(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddFrameHook(FramePhase::Input,
                                  [this] { Step(runtime_.time().unscaledDeltaTime()); });
}

AudioMixer::~AudioMixer() {
    // The hook's lambda holds this, so it must not outlive the mixer.
    runtime_.RemoveFrameHook(hook_);
}

AudioMixer* AudioMixer::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<AudioMixer>() : nullptr;
}

bool AudioMixer::Holds(const AudioSource* source) const {
    // A source outside the list still carries a slot, 0 by default or a stale one, so the entry
    // must also point back at it.
    return source->mixerSlot_ < sources_.size() && sources_[source->mixerSlot_] == source;
}

void AudioMixer::Add(AudioSource* source) {
    if (!source || Holds(source)) return;
    source->mixerSlot_ = sources_.size();
    sources_.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    if (!source || !Holds(source)) return;
    sources_[source->mixerSlot_] = nullptr;
    ++holes_;
    // Compacting only once half the list is holes keeps each removal constant time.
    if (!stepping_ && holes_ * 2 > sources_.size()) Compact();
}

void AudioMixer::Compact() {
    size_t w = 0;
    for (AudioSource* s : sources_) {
        if (!s) continue;
        s->mixerSlot_ = w;
        sources_[w++] = s;
    }
    sources_.resize(w);
    holes_ = 0;
}

void AudioMixer::Step(float dt) {
    stepping_ = true;
    // The count is fixed up front and the list is read by index: an Add during the loop can
    // reallocate the vector, and the newcomer then waits for the next step.
    const size_t n = sources_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = sources_[i];
        if (!s) continue;
        if (paused_ && !s->ignoreListenerPause()) continue;
        s->Advance(dt);
    }
    stepping_ = false;
    if (holes_) Compact();
}

int AudioMixer::CountPlays(std::string_view clipName) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(),
                                          [&](const PlayRecord& r) { return r.clip == clipName; }));
}

std::vector<Voice> AudioMixer::ActiveVoices() const {
    std::vector<Voice> out;
    for (const AudioSource* s : sources_)
        if (s) s->CollectVoices(out, listenerVolume_);
    return out;
}

void AudioMixer::SetListenerVolume(float v) {
    // std::clamp would let NaN through, and it would then spoil the volume of the voices reported.
    if (std::isnan(v)) {
        log::Get("Audio")->warn("listener volume {} refused", v);
        return;
    }
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioMixer::Record(PlayRecord record) {
    record.frame = runtime_.time().frameCount();
    record.time = runtime_.time().unscaledTimeAsDouble();
    // With capacity 0 the erase below would take 0 - 0 + 1 = 1 record from an empty vector.
    if (historyCapacity_ == 0) return;
    if (history_.size() >= historyCapacity_)
        history_.erase(history_.begin(),
                       history_.begin() + static_cast<long>(history_.size() - historyCapacity_ + 1));
    history_.push_back(std::move(record));
}

void AudioMixer::SetHistoryCapacity(size_t capacity) {
    historyCapacity_ = capacity;
    if (history_.size() > capacity)
        history_.erase(history_.begin(),
                       history_.begin() + static_cast<long>(history_.size() - capacity));
}

void AudioMixer::SetListener(AudioListener* listener) {
    listener_ = Ref<AudioListener>(listener);
}

}  // namespace eng::audio
