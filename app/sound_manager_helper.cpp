/*
 * Turns queued sound requests into playing audio sources. PlayBgm and PlaySe only append to
 * queues; Update takes requests out and starts routines that load the clip and then pick a source.
 * Music ends in SwitchMusic, which either uses bgm_ directly or creates incoming_ and lets
 * CrossFade promote it to bgm_ when the fade is over. StopMusicRoutines and DropIncoming together
 * bring the player back to a single music source, so code that cancels a cross-fade needs both.
 * Volume and mute come from the shared settings, read when a sound starts and pushed again by
 * ApplySettings on a change.
 */
#include "app/sound_manager_helper.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "data/master_views/resource_paths.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_volume_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_types.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/routine/routine.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

using eng::audio::AudioClipPtr;
using eng::audio::AudioSource;

namespace {

// Without a runtime the step is zero, so a running fade holds its position instead of advancing.
float DeltaTime() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt != nullptr ? rt->time().deltaTime() : 0.0f;
}

}  // namespace

// The player's frame-stepped routines; each checks its player after every wait.
struct SoundManagerHelper::Routines {
    // Hands the clip back through the shared pointer out. With no loader, or when nothing is
    // stored, *out stays empty, and callers test for that after the wait. Shared ownership keeps
    // the target alive for the store callback even if the waiting routine is stopped.
    static eng::Routine LoadClip(IAssetLoader* loader, std::string path,
                                 std::shared_ptr<AudioClipPtr> out) {
        if (loader == nullptr) co_return;
        // Built before the co_await: a routine stopped mid-wait must only have locals to
        // destroy, not temporaries of the awaited expression.
        std::function<void(std::shared_ptr<const eng::audio::AudioClip>)> store =
            [out](std::shared_ptr<const eng::audio::AudioClip> clip) { *out = std::move(clip); };
        eng::Routine load =
            loader->LoadAsync<const eng::audio::AudioClip>(std::move(path), std::move(store));
        co_await std::move(load);
    }

    // Loads the clip, then compares it by name with what is already sounding before it changes any
    // source. It runs as musicLoad_, while StopMusicRoutines stops only musicFade_, so the calls
    // below do not cancel this routine itself.
    static eng::Routine Music(eng::Ref<SoundManagerHelper> self, MusicRequest request) {
        auto clip = std::make_shared<AudioClipPtr>();
        eng::Routine load =
            LoadClip(self->LoaderFor(request.source), ClipPath(request.name, true), clip);
        co_await std::move(load);
        // The player may have been destroyed during the load. An empty clip ends the request here
        // and leaves the current music untouched.
        if (!self || !*clip) co_return;
        if (AudioSource* next = self->incoming_.get();
            next != nullptr && next->clip() && next->clip()->name() == (*clip)->name())
            co_return;  // already fading in
        AudioSource* bgm = self->bgm_.get();
        if (bgm != nullptr && bgm->clip() && bgm->clip()->name() == (*clip)->name()) {
            // Read before StopMusicRoutines, which clears the flag that IsFadingOut depends on.
            const bool fadingOut = self->IsFadingOut();
            if (bgm->isPlaying() && !self->incoming_ && !fadingOut) co_return;  // current
            if (!bgm->isPlaying() || fadingOut) {
                // Kept or being faded by a stop: the request wins, the track plays on.
                self->StopMusicRoutines();
                // Needed when the kept track had stopped while another was fading in: that other
                // source must go before this one plays again.
                self->DropIncoming();
                bgm->SetVolume(self->BgmVolume());
                bgm->SetMute(self->Muted());
                if (!bgm->isPlaying()) {
                    bgm->Play();
                    // The start time counts only for a track that had stopped; one caught in
                    // mid-fade keeps its position. The clamp keeps the time within the clip, so -1
                    // starts at 0.
                    bgm->SetTime(std::clamp(request.startTime, 0.0f, (*clip)->length()));
                }
                co_return;
            }
        }
        self->SwitchMusic(*clip, kCrossFadeSeconds, request.startTime);
    }

    // Raises the new source linearly while the old one gets what the new one left over on the
    // previous step. With output volume 0.8, a 0.25 s fade and frames of 0.05 s, the pairs (old,
    // new) run 0.8/0, 0.8/0.16, 0.64/0.32 and so on. A fade length of zero skips the loop, so
    // there is no division by zero.
    static eng::Routine CrossFade(eng::Ref<SoundManagerHelper> self, eng::Ref<AudioSource> from,
                                  eng::Ref<AudioSource> to, float fadeSeconds) {
        float t = 0;
        while (t < fadeSeconds) {
            if (!self || !to) co_return;
            // Read on each step, so a volume change during the fade takes effect here;
            // ApplySettings leaves both volumes alone meanwhile.
            const float out = self->BgmVolume();
            if (from) from->SetVolume(out - to->volume());
            to->SetVolume(out * t / fadeSeconds);
            t += DeltaTime();
            co_await eng::NextFrame();
        }
        if (!self || !to) co_return;
        to->SetVolume(self->BgmVolume());
        // The old source is destroyed before bgm_ is pointed at the new one, otherwise the
        // reference to it would be lost. Clearing incoming_ last marks the cross-fade as finished
        // for IsCrossFading and ApplySettings.
        if (AudioSource* old = from.get()) {
            old->Stop();
            eng::Object::Destroy(old);
        }
        self->bgm_ = to;
        self->incoming_.reset();
    }

    // Scales down from a fixed starting volume: from 0.8 over 0.5 s, the volume at 0.25 s is 0.4.
    // It needs only the source, so it holds no reference to the player and ends quietly if the
    // source goes away.
    static eng::Routine FadeOut(eng::Ref<AudioSource> source, float from, float seconds) {
        float t = 0;
        while (t < seconds) {
            if (!source) co_return;
            source->SetVolume(from * (1.0f - t / seconds));
            t += DeltaTime();
            co_await eng::NextFrame();
        }
        if (AudioSource* s = source.get()) {
            s->SetVolume(0);
            // Because the clip stays, Music can recognise the track by name and start it again,
            // restoring the volume that was just set to zero.
            s->Stop();  // the clip stays assigned
        }
    }

    // Takes the clip from the cache or loads it, then plays it on the first idle source of its
    // group. A cached clip needs no wait.
    static eng::Routine Effect(eng::Ref<SoundManagerHelper> self, NamedValueEntry request) {
        AudioClipPtr clip;
        if (auto it = self->clipCache_.find(request.name); it != self->clipCache_.end()) {
            clip = it->second;
        } else {
            auto loaded = std::make_shared<AudioClipPtr>();
            eng::Routine load =
                LoadClip(self->LoaderFor(request.source), ClipPath(request.name, false), loaded);
            co_await std::move(load);
            if (!self || !*loaded) co_return;
            clip = *loaded;
            // The key is the bare name without the source kind, so later requests for that name
            // get this clip whichever loader they ask for. Two loads of one name may overlap; the
            // later one replaces the entry.
            self->clipCache_[request.name] = clip;
        }
        // The channel number alone picks the group: 499 is still an effect, 500 is a voice.
        const bool voice = request.number >= kVoiceChannel;
        auto& group = voice ? self->voices_ : self->effects_;
        const float volume =
            voice ? self->volume_->GetVoiceOutputVolume() : self->volume_->GetEffectOutputVolume();
        for (auto& ref : group) {
            AudioSource* source = ref.get();
            if (source == nullptr || source->isPlaying()) continue;
            // Overwrites the channel of the previous sound on this source, so StopSe matches the
            // latest use only.
            self->channels_[source] = request.number;
            source->SetVolume(volume);
            source->SetMute(self->Muted());
            // A looping sound needs its clip assigned to the source, and StopSource later takes it
            // off again.
            if (request.loop) {
                source->SetClip(clip);
                source->SetLoop(true);
                source->Play();
            } else {
                source->PlayOneShot(clip, 1.0f);
            }
            co_return;
        }
        // Every source of the group is busy: the effect is dropped.
    }
};

// Returns the existing player or builds one. The argument check comes first so that a refusal
// changes nothing; a null volume passes only when an initialised player already exists, since it
// is not used then.
SoundManagerHelper* SoundManagerHelper::GetInstance(IAssetLoader* primary, IAssetLoader* secondary,
                                                    SoundVolumeSettings* volume) {
    // Every effect reads its volume from the settings: without them the player cannot work.
    if (volume == nullptr && !(Exist() && inst()->isInitiated_))
        throw std::invalid_argument("SoundManagerHelper needs the volume settings (none given)");
    if (Exist()) {
        SoundManagerHelper* existing = inst();
        // A player component can exist without having gone through this method; it gets its
        // loaders, settings and sources here.
        if (!existing->isInitiated_) existing->Initialize(primary, secondary, volume);
        return existing;
    }
    if (eng::World* world = eng::World::Current()) {
        // Collected first and destroyed after the walk, so that the set of objects does not change
        // while it is being visited.
        std::vector<eng::GameObject*> stale;
        world->ForEachObject(true, [&stale](eng::GameObject& go) {
            if (go.name() == kObjectName && !go.isBeingDestroyed()) stale.push_back(&go);
        });
        for (eng::GameObject* go : stale) eng::Object::Destroy(go);
    }
    eng::GameObject* go = eng::GameObject::Create(kObjectName);
    auto* player = go->AddComponent<SoundManagerHelper>();
    player->Initialize(primary, secondary, volume);
    return player;
}

std::string SoundManagerHelper::ClipPath(std::string_view name, bool music) {
    const std::string_view folder = music ? ResourcePaths::Bgm : ResourcePaths::Se;
    std::string path;
    path.reserve(folder.size() + name.size());
    path.append(folder).append(name);
    return path;
}

void SoundManagerHelper::Awake() {
    MonoSingleton<SoundManagerHelper>::Awake();
    // Only the component that is the singleton's instance makes its object survive scene loads.
    if (!isInstance()) return;
    eng::Object::DontDestroyOnLoad(gameObject());
}

void SoundManagerHelper::OnDestroy() {
    // The subscribed callback holds a bare pointer to this player, so it has to be removed before
    // the player is gone. Zero stands for no subscription.
    if (volume_ != nullptr && settingsSubscription_ != 0)
        volume_->PropertyChanged().Unsubscribe(settingsSubscription_);
    settingsSubscription_ = 0;
    MonoSingleton<SoundManagerHelper>::OnDestroy();
}

AudioSource* SoundManagerHelper::AddSource(bool loop) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return source;
}

// Must run once per player, since it adds sources and a subscription: one music source plus 16
// effect and 16 voice sources, 33 in all.
void SoundManagerHelper::Initialize(IAssetLoader* primary, IAssetLoader* secondary,
                                    SoundVolumeSettings* volume) {
    eng::audio::RegisterTypes();  // the clip loader
    primary_ = primary;
    secondary_ = secondary;
    volume_ = volume;
    if (volume_ != nullptr)
        settingsSubscription_ = volume_->PropertyChanged().Subscribe(
            [this](const void* sender, std::string_view) { OnSettingsChanged(sender); });
    effects_.reserve(AUDIO_SOURCE_NUM);
    voices_.reserve(AUDIO_SOURCE_NUM);
    bgm_ = AddSource(true);
    for (int i = 0; i < AUDIO_SOURCE_NUM; ++i) effects_.emplace_back(AddSource(false));
    for (int i = 0; i < AUDIO_SOURCE_NUM; ++i) voices_.emplace_back(AddSource(false));
    // The stored settings hold from the start, not only after their first change.
    ApplySettings();
    // Set last: Update ignores the queues until the sources exist and carry the current settings.
    isInitiated_ = true;
}

// An external request falls back to the primary loader when there is no secondary one. The result
// may be null, which LoadClip accepts.
IAssetLoader* SoundManagerHelper::LoaderFor(SoundSourceKind source) const {
    if (source == SoundSourceKind::external && secondary_ != nullptr) return secondary_;
    return primary_;
}

float SoundManagerHelper::BgmVolume() const {
    return volume_ != nullptr ? volume_->GetBgmOutputVolume() : 0.0f;
}

bool SoundManagerHelper::Muted() const {
    return volume_ != nullptr && volume_->IsMute();
}

// Requests made before initialisation stay queued. If A and B are queued together, A starts
// loading now and B on the next update, where it cancels A if that is still loading.
void SoundManagerHelper::Update() {
    if (!isInitiated_) return;
    eng::Ref<SoundManagerHelper> self(this);
    if (!musicQueue_.empty()) {
        MusicRequest request = std::move(musicQueue_.front());
        musicQueue_.pop_front();
        if (musicLoad_.isRunning()) StopCoroutine(musicLoad_);  // the newest request wins
        musicLoad_ = StartCoroutine(Routines::Music(self, std::move(request)));
    }
    if (!effectQueue_.empty()) {
        NamedValueEntry request = std::move(effectQueue_.front());
        effectQueue_.pop_front();
        // The handle is not stored, so several effects can load side by side, and a later request
        // does not cancel an earlier one.
        StartCoroutine(Routines::Effect(self, std::move(request)));
    }
}

// Repeated names are kept here, unlike in PlaySe; Music sorts them out once the clip is loaded.
void SoundManagerHelper::PlayBgm(std::string name, float startTime, SoundSourceKind source) {
    musicQueue_.push_back(MusicRequest{std::move(name), startTime, source});
}

void SoundManagerHelper::PlaySe(std::string name, int channel, bool loop, SoundSourceKind source) {
    // Only the name is compared: a second request with another channel or loop flag is dropped
    // too, and the first one stands. Once Update has taken it out, the name can be queued again.
    for (const auto& queued : effectQueue_)
        if (queued.name == name) return;
    effectQueue_.emplace_back(std::move(name), channel, loop, source);
}

bool SoundManagerHelper::IsFadingOut() const {
    // Both parts are needed: the flag stays set after a fade-out ends by itself, and a running
    // musicFade_ may also be a cross-fade.
    return fadingOut_ && musicFade_.isRunning();
}

void SoundManagerHelper::StopMusicRoutines() {
    fadingOut_ = false;
    if (musicFade_.isRunning()) StopCoroutine(musicFade_);
    musicFade_ = eng::Coroutine();
}

void SoundManagerHelper::DropIncoming() {
    if (AudioSource* unfinished = incoming_.get()) {
        unfinished->Stop();
        eng::Object::Destroy(unfinished);
    }
    incoming_.reset();
}

// Expects a loaded clip. Any earlier fade is cancelled first, so there are never more than two
// music sources in play.
void SoundManagerHelper::SwitchMusic(AudioClipPtr clip, float fadeSeconds, float startTime) {
    StopMusicRoutines();
    DropIncoming();

    AudioSource* bgm = bgm_.get();
    if (bgm == nullptr) bgm_ = bgm = AddSource(true);
    // No clip means first use or a stop without fade, so the track starts at full volume at once.
    // A track stopped by a fade still has its clip and takes the cross-fade path below.
    if (!bgm->clip()) {
        bgm->SetClip(clip);
        bgm->SetVolume(BgmVolume());
        bgm->SetMute(Muted());
        bgm->Play();
        bgm->SetTime(std::clamp(startTime, 0.0f, clip->length()));
        return;
    }
    AudioSource* next = AddSource(true);
    next->SetClip(clip);
    // Silent at first, so the old track starts its fade from its own volume.
    next->SetVolume(0);
    next->SetMute(Muted());
    next->Play();
    next->SetTime(std::clamp(startTime, 0.0f, clip->length()));
    // Assigned before the routine is created, because CrossFade receives this reference as its
    // target.
    incoming_ = next;
    musicFade_ = StartCoroutine(
        Routines::CrossFade(eng::Ref<SoundManagerHelper>(this), bgm_, incoming_, fadeSeconds));
}

void SoundManagerHelper::StopBgm(bool fade) {
    // Waiting and loading requests are dropped as well; otherwise music could start again after
    // the stop.
    musicQueue_.clear();
    if (musicLoad_.isRunning()) StopCoroutine(musicLoad_);
    StopMusicRoutines();
    if (AudioSource* bgm = bgm_.get()) {
        if (fade && bgm->isPlaying()) {
            // During a cross-fade bgm_ is still the old track: that one fades out, while the
            // incoming one is cut off below.
            musicFade_ = StartCoroutine(Routines::FadeOut(bgm_, BgmVolume(), kStopFadeSeconds));
            // Has to follow StopMusicRoutines, which resets the flag.
            fadingOut_ = true;
        } else if (fade) {
            bgm->Stop();
        } else {
            bgm->Stop();
            // With the clip gone, the next track starts directly instead of cross-fading.
            bgm->SetClip(nullptr);
        }
    }
    // A cross-fade cut short leaves no second music source behind.
    DropIncoming();
}

void SoundManagerHelper::StopSource(AudioSource* source) {
    source->Stop();
    source->SetClip(nullptr);
    channels_.erase(source);
}

void SoundManagerHelper::StopSe(int channel) {
    // The whole queue is emptied, whatever channel was asked for.
    effectQueue_.clear();
    // Each group has its own number that means all of it. StopSe(500) matches every started voice,
    // but no effect, since effects carry numbers below 500. Sources without a recorded channel are
    // passed over.
    auto stopGroup = [this, channel](std::vector<eng::Ref<AudioSource>>& group, int all) {
        for (auto& ref : group) {
            AudioSource* source = ref.get();
            if (source == nullptr) continue;
            auto it = channels_.find(source);
            if (it == channels_.end()) continue;
            // StopSource erases the map entry that the iterator points to, so the iterator must
            // not be used after this call. The loop itself runs over the group and is not
            // affected.
            if (channel == 0 || channel == all || it->second == channel) StopSource(source);
        }
    };
    stopGroup(effects_, kEffectChannel);
    stopGroup(voices_, kVoiceChannel);
}

AudioSource* SoundManagerHelper::GetBgmSource() const {
    return bgm_.get();
}

std::optional<int> SoundManagerHelper::ChannelOf(const AudioSource* source) const {
    auto it = channels_.find(source);
    if (it == channels_.end()) return std::nullopt;
    return it->second;
}

void SoundManagerHelper::OnSettingsChanged(const void* sender) {
    // The property name is ignored: any change announced by the player's own settings reapplies
    // everything.
    if (sender != volume_) return;
    ApplySettings();
}

void SoundManagerHelper::ApplySettings() {
    if (volume_ == nullptr) return;
    const bool mute = volume_->IsMute();
    // Outside a cross-fade the music source takes mute and volume directly. During one, both
    // sources take only mute, because CrossFade sets their volumes on each step.
    if (!incoming_) {
        if (AudioSource* bgm = bgm_.get()) {
            bgm->SetMute(mute);
            bgm->SetVolume(volume_->GetBgmOutputVolume());
        }
    } else if (AudioSource* next = incoming_.get()) {
        next->SetMute(mute);  // its volume is the fade's
        if (AudioSource* bgm = bgm_.get()) bgm->SetMute(mute);
    }
    const float effect = volume_->GetEffectOutputVolume();
    for (auto& ref : effects_)
        if (AudioSource* s = ref.get()) {
            s->SetMute(mute);
            s->SetVolume(effect);
        }
    const float voice = volume_->GetVoiceOutputVolume();
    for (auto& ref : voices_)
        if (AudioSource* s = ref.get()) {
            s->SetMute(mute);
            s->SetVolume(voice);
        }
}

}  // namespace Brevik::Core
