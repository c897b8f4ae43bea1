#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"

namespace eng::audio {

AudioMixer::AudioMixer(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddFrameHook(FramePhase::Input,
                                  [this] { Step(runtime_.time().unscaledDeltaTime()); });
}

AudioMixer::~AudioMixer() {
    runtime_.RemoveFrameHook(hook_);
}

AudioMixer* AudioMixer::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<AudioMixer>() : nullptr;
}

void AudioMixer::Add(AudioSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    *it = nullptr;
    ++holes_;
    if (!stepping_) {
        std::erase(sources_, nullptr);
        holes_ = 0;
    }
}

void AudioMixer::Step(float dt) {
    stepping_ = true;
    const size_t n = sources_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = sources_[i];
        if (!s) continue;
        if (paused_ && !s->ignoreListenerPause()) continue;
        s->Advance(dt);
    }
    stepping_ = false;
    if (holes_) {
        std::erase(sources_, nullptr);
        holes_ = 0;
    }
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
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioMixer::Record(PlayRecord record) {
    record.frame = runtime_.time().frameCount();
    record.time = runtime_.time().unscaledTimeAsDouble();
    history_.push_back(std::move(record));
}

void AudioMixer::SetListener(AudioListener* listener) {
    listener_ = Ref<AudioListener>(listener);
}

}  // namespace eng::audio
