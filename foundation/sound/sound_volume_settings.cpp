/*
 * Reads and writes the volumes and the mute switch straight in the store, keeping no copy, and
 * derives the output volumes from them. Volume setters share WriteVolume, which checks, stores and
 * then notifies, with the store key doubling as the property name.
 */
#include "foundation/sound/sound_volume_settings.h"

#include <string>
#include <utility>

#include "data/game_constants.h"
#include "data/game_context.h"
#include "data/prefs_store.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

SoundVolumeSettings::SoundVolumeSettings(IPrefsStore& store, ConstantLookup constants)
    : store_(&store),
      constants_(std::move(constants)),
      log_(eng::log::Get("SoundVolumeSettings")) {}

float SoundVolumeSettings::ReadVolume(std::string_view key) const {
    return store_->GetFloat(key, 1.0f);
}

void SoundVolumeSettings::WriteVolume(std::string_view key, float value) {
    // The negated comparisons also catch NaN, for which both tests are false; `value < 0` would
    // let it pass unlogged.
    if (!(value >= 0.0f)) log_->error("Assertion failed: value upper zero : {}", value);
    if (!(value <= 1.0f)) log_->error("Assertion failed: value under one : {}", value);
    if (!store_->SetFloat(key, value))
        log_->warn("the setting '{}' could not be written to the device", key);
    // Comes after the store call because handlers get only the name and have to read the value
    // back. It is raised even when the value equals the old one.
    Notify(key);
}

void SoundVolumeSettings::Notify(std::string_view name) {
    if (propertyChanged_.empty()) return;
    if (name.empty()) log_->error("Assertion failed: name error : {}", name);
    propertyChanged_.Raise(this, name);
}

float SoundVolumeSettings::VolumeMaster() const {
    return ReadVolume(kVolumeMaster);
}
void SoundVolumeSettings::SetVolumeMaster(float value) {
    WriteVolume(kVolumeMaster, value);
}
float SoundVolumeSettings::VolumeBgm() const {
    return ReadVolume(kVolumeBgm);
}
void SoundVolumeSettings::SetVolumeBgm(float value) {
    WriteVolume(kVolumeBgm, value);
}
float SoundVolumeSettings::VolumeEffect() const {
    return ReadVolume(kVolumeEffect);
}
void SoundVolumeSettings::SetVolumeEffect(float value) {
    WriteVolume(kVolumeEffect, value);
}
float SoundVolumeSettings::VolumeVoice() const {
    return ReadVolume(kVolumeVoice);
}
void SoundVolumeSettings::SetVolumeVoice(float value) {
    WriteVolume(kVolumeVoice, value);
}

bool SoundVolumeSettings::IsMute() const {
    return store_->GetBool(kIsMute);
}
void SoundVolumeSettings::SetIsMute(bool value) {
    if (!store_->SetBool(kIsMute, value))
        log_->warn("the setting '{}' could not be written to the device", kIsMute);
    Notify(kIsMute);
}

float SoundVolumeSettings::Constant(GameDefine::CommonValueKey key) const {
    // A lookup given at construction wins, then the master data, then the defaults. The runtime is
    // tested on each call, so settings made before it exists use the master data once it does.
    if (constants_) return constants_(key);
    if (eng::Runtime::Current() != nullptr)
        return GameConstants::GetFloat(GameContext::MasterDatabase(), key);
    return GameConstants::DefaultFloat(key);
}

float SoundVolumeSettings::GetBgmOutputVolume() const {
    // With master 0.5, bgm 0.8 and the default constant 0.3 this gives 0.12.
    return VolumeMaster() * VolumeBgm() * Constant(GameDefine::CommonValueKey::BGM_VOLUME);
}

float SoundVolumeSettings::GetEffectOutputVolume() const {
    return VolumeMaster() * VolumeEffect() * Constant(GameDefine::CommonValueKey::SE_VOLUME);
}

float SoundVolumeSettings::GetVoiceOutputVolume() const {
    // No game constant applies to voices: with all volumes at 1 a voice plays at 1, while music
    // with its default constant comes out at 0.3.
    return VolumeMaster() * VolumeVoice();
}

}  // namespace Brevik::Core
