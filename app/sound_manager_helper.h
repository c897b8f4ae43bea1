#pragma once
// SoundManagerHelper: the game's music and sound-effect player, a scene singleton on its own
// object "SoundManagerHelper", kept across scene loads. Game code goes through SoundPlayer.
//  - GetInstance(primary, secondary, volume): the first call replaces any object of that
//    name with a new player and initialises it: a looping music source and two groups of
//    AUDIO_SOURCE_NUM sources, effects and voices. Later calls return it unchanged.
//    Without volume settings it refuses (std::invalid_argument) and makes nothing.
//  - Requests are queued and started in the player's Update, at most one music and one
//    effect per frame; an effect whose clip name is already queued is dropped.
//  - Clip names are bare ("bgm_main", "se_click"); the player looks music up under
//    "Sound/Bgm/" and effects and voices under "Sound/Se/" (ClipPath), through the loader
//    of the request's source kind (external: the secondary loader when there is one).
//    Effect clips are cached by name; music clips are not.
//  - Music: the newest request wins (starting one cancels an older one still loading). A
//    track already playing on the music source is not restarted; one being faded out or
//    stopped there by a fading StopBgm plays on at full volume (the request wins over the
//    fade); another track cross-fades over 0.25 s of game time.
//    StopBgm(fade) fades over 0.5 s of game time and keeps the clip; StopBgm(false) stops
//    at once and clears it. Music changes never cancel effects.
//  - Effects: channel 500 and above plays on the first idle voice source at the voice
//    volume, below 500 on the first idle effect source at the effect volume; all busy:
//    dropped. StopSe(100) stops every effect source, 500 every voice, 0 both, any other
//    channel the sources last started on it.
//  - Every source follows the settings: mute and output volumes are applied at start, to
//    each new music source, and whenever the settings announce a change.
// Frame-loop only.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/mono_singleton.h"
#include "data/master_views/named_value_entry.h"
#include "data/master_views/sound_source_kind.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"
#include "platform/routine/coroutine.h"

namespace eng::audio {
class AudioSource;
}

namespace Brevik::Core {

class IAssetLoader;
class SoundVolumeSettings;

class SoundManagerHelper final : public Util::MonoSingleton<SoundManagerHelper> {
  public:
    static constexpr int AUDIO_SOURCE_NUM = 16;
    static constexpr const char* kObjectName = "SoundManagerHelper";
    static constexpr int kEffectChannel = 100;
    static constexpr int kVoiceChannel = 500;
    static constexpr float kCrossFadeSeconds = 0.25f;
    static constexpr float kStopFadeSeconds = 0.5f;

    SoundManagerHelper() = default;
    SoundManagerHelper(const SoundManagerHelper&) = delete;
    SoundManagerHelper& operator=(const SoundManagerHelper&) = delete;

    // Loaders and settings are borrowed: they must outlive the player (the game context's).
    static SoundManagerHelper* GetInstance(IAssetLoader* primary, IAssetLoader* secondary,
                                           SoundVolumeSettings* volume);

    // The resource path of a clip name: music under "Sound/Bgm/", effects and voices
    // under "Sound/Se/".
    static std::string ClipPath(std::string_view name, bool music);

    void PlayBgm(std::string name, float startTime, SoundSourceKind source);
    void PlaySe(std::string name, int channel, bool loop, SoundSourceKind source);
    void StopBgm(bool fade);
    void StopSe(int channel);
    eng::audio::AudioSource* GetBgmSource() const;
    void ClearCache() { clipCache_.clear(); }

    bool IsInitiated() const { return isInitiated_; }
    SoundVolumeSettings* Volume() const { return volume_; }

    // For tests and tools.
    std::size_t queuedMusicCount() const { return musicQueue_.size(); }
    std::size_t queuedEffectCount() const { return effectQueue_.size(); }
    const std::deque<NamedValueEntry>& queuedEffects() const { return effectQueue_; }
    bool IsClipCached(std::string_view name) const {
        return clipCache_.count(std::string(name)) > 0;
    }
    bool IsCrossFading() const { return static_cast<bool>(incoming_); }
    const std::vector<eng::Ref<eng::audio::AudioSource>>& effectSources() const { return effects_; }
    const std::vector<eng::Ref<eng::audio::AudioSource>>& voiceSources() const { return voices_; }
    // The channel last started on that source, if any.
    std::optional<int> ChannelOf(const eng::audio::AudioSource* source) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    struct Routines;

  private:
    friend struct Routines;
    struct MusicRequest {
        std::string name;
        float startTime = 0;
        SoundSourceKind source = SoundSourceKind::builtin;
    };

    void Initialize(IAssetLoader* primary, IAssetLoader* secondary, SoundVolumeSettings* volume);
    eng::audio::AudioSource* AddSource(bool loop);
    IAssetLoader* LoaderFor(SoundSourceKind source) const;
    void SwitchMusic(eng::audio::AudioClipPtr clip, float fadeSeconds, float startTime);
    void StopSource(eng::audio::AudioSource* source);
    void StopMusicRoutines();
    bool IsFadingOut() const;
    void DropIncoming();
    void OnSettingsChanged(const void* sender);
    void ApplySettings();
    float BgmVolume() const;
    bool Muted() const;

    bool isInitiated_ = false;
    SoundVolumeSettings* volume_ = nullptr;
    int settingsSubscription_ = 0;
    IAssetLoader* primary_ = nullptr;
    IAssetLoader* secondary_ = nullptr;
    eng::Ref<eng::audio::AudioSource> bgm_;
    eng::Ref<eng::audio::AudioSource> incoming_;
    std::vector<eng::Ref<eng::audio::AudioSource>> effects_;
    std::vector<eng::Ref<eng::audio::AudioSource>> voices_;
    std::map<const eng::audio::AudioSource*, int> channels_;
    std::map<std::string, eng::audio::AudioClipPtr, std::less<>> clipCache_;
    std::deque<MusicRequest> musicQueue_;
    std::deque<NamedValueEntry> effectQueue_;
    eng::Coroutine musicLoad_;  // the newest music request, while its clip loads
    eng::Coroutine musicFade_;  // a cross-fade or a fade-out
    bool fadingOut_ = false;    // musicFade_ is a stop's fade-out
};

}  // namespace Brevik::Core
