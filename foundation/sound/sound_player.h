#pragma once
// SoundPlayer: the game's one way to play music and sounds, a thin front of the player
// (SoundManagerHelper). One per run, held by the game context.
//  - PlayByName routes by a marker in the clip name, tested in this order: "bgm_" plays
//    music (from the start time), "se_" an effect on channel 100, "voice_" a voice on
//    channel 500; a name with none of them is ignored, an empty one is warned about.
//  - PlaySound (by id), PlaySoundNamed and PlayClip play effects on the given channel.
//  - Before Init has made the player (or before it is initiated) every request warns
//    "[Warning] Sound Class is not initiated."; effects, StopBgm and GetBgmSource still
//    reach a player that exists, the other requests are dropped.
// Frame-loop only.
#include <memory>
#include <string>
#include <string_view>

#include "data/master_views/sound_source_kind.h"
#include "foundation/sound/sound_effect_id.h"
#include "platform/core/ref.h"

namespace spdlog {
class logger;
}
namespace eng::audio {
class AudioSource;
}

namespace Brevik::Core {

class IAssetLoader;
class SoundManagerHelper;
class SoundVolumeSettings;

class SoundPlayer {
  public:
    static constexpr int kEffectChannel = 100;
    static constexpr int kVoiceChannel = 500;
    static constexpr std::string_view kNotInitiated = "[Warning] Sound Class is not initiated.";
    static constexpr std::string_view kNameMissing = "[Warning] Sound file name is null.";

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loaders and settings must outlive the player; the secondary loader may be null.
    // Without settings it throws std::invalid_argument and stays not ready.
    void Init(IAssetLoader* primary, IAssetLoader* secondary, SoundVolumeSettings* volume);
    bool IsReady() const;

    void PlayByName(std::string_view name, float startTime = 0,
                    SoundSourceKind source = SoundSourceKind::builtin);
    void PlaySound(SoundEffectId id, int channel = kEffectChannel, bool loop = false,
                   SoundSourceKind source = SoundSourceKind::builtin);
    void PlaySoundNamed(std::string_view name, int channel = kEffectChannel, bool loop = false,
                        SoundSourceKind source = SoundSourceKind::builtin);
    void PlayClip(std::string_view name, int channel = kEffectChannel, bool loop = false,
                  SoundSourceKind source = SoundSourceKind::builtin);
    void StopBgm(bool fadeOut);
    eng::audio::AudioSource* GetBgmSource();
    void StopSound(int channel);
    void StopSoundByChannel(int channel) { StopSound(channel); }
    void ClearCache();

    SoundManagerHelper* player() const { return player_.get(); }

  private:
    void PlayEffect(std::string_view name, int channel, bool loop, SoundSourceKind source);
    void WarnNotReady() const;

    std::shared_ptr<spdlog::logger> log_;
    eng::Ref<SoundManagerHelper> player_;
};

}  // namespace Brevik::Core
