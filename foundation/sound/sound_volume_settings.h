#pragma once
// SoundVolumeSettings: the sound settings kept in a preference store (keys "VolumeMaster",
// "VolumeBgm", "VolumeEffect", "VolumeVoice": floats defaulting to 1; "IsMute": a bool
// defaulting to false). Every read goes to the store; every set stores at once and then
// raises PropertyChanged with the property's name (nothing when nobody listens). A volume
// outside 0..1 is logged as an assertion failure ("value upper zero : {v}", "value under
// one : {v}") and stored all the same.
// Output volumes, read on every use: music = master x bgm x BGM_VOLUME, effects = master x
// effect x SE_VOLUME (game constants, defaults 0.3 and 0.5), voices = master x voice.
// Frame-loop only.
#include <functional>
#include <memory>
#include <string_view>

#include "data/game_define.h"
#include "foundation/sound/property_changed_event.h"
#include "foundation/sound/sound_volume.h"

namespace spdlog {
class logger;
}

namespace Brevik {
class IPrefsStore;
}

namespace Brevik::Core {

class SoundVolumeSettings final : public SoundVolume {
  public:
    static constexpr std::string_view kVolumeMaster = "VolumeMaster";
    static constexpr std::string_view kVolumeBgm = "VolumeBgm";
    static constexpr std::string_view kVolumeEffect = "VolumeEffect";
    static constexpr std::string_view kVolumeVoice = "VolumeVoice";
    static constexpr std::string_view kIsMute = "IsMute";

    // A game constant by key; empty: the game context's master data when there is a run,
    // else the constants' defaults.
    using ConstantLookup = std::function<float(GameDefine::CommonValueKey key)>;

    // The store must outlive the settings.
    explicit SoundVolumeSettings(IPrefsStore& store, ConstantLookup constants = {});
    SoundVolumeSettings(const SoundVolumeSettings&) = delete;
    SoundVolumeSettings& operator=(const SoundVolumeSettings&) = delete;

    IPrefsStore& GetStore() const { return *store_; }

    float VolumeMaster() const override;
    void SetVolumeMaster(float value) override;
    float VolumeBgm() const override;
    void SetVolumeBgm(float value) override;
    float VolumeEffect() const override;
    void SetVolumeEffect(float value) override;
    float VolumeVoice() const override;
    void SetVolumeVoice(float value) override;
    bool IsMute() const override;
    void SetIsMute(bool value) override;

    float GetBgmOutputVolume() const;
    float GetEffectOutputVolume() const;
    float GetVoiceOutputVolume() const;

    PropertyChangedEvent& PropertyChanged() { return propertyChanged_; }

  private:
    float ReadVolume(std::string_view key) const;
    void WriteVolume(std::string_view key, float value);
    void Notify(std::string_view name);
    float Constant(GameDefine::CommonValueKey key) const;

    IPrefsStore* store_;
    ConstantLookup constants_;
    PropertyChangedEvent propertyChanged_;
    std::shared_ptr<spdlog::logger> log_;
};

}  // namespace Brevik::Core
