/*
 * Passes sound requests on to the SoundManagerHelper obtained by Init, after checking whether it
 * is ready. Effects by id, name or clip, and the effect and voice routes of PlayByName, all meet
 * in PlayEffect.
 */
#include "foundation/sound/sound_player.h"

#include "app/sound_manager_helper.h"
#include "platform/log/log.h"

namespace Brevik::Core {

SoundPlayer::SoundPlayer() : log_(eng::log::Get("SoundPlayer")) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Init(IAssetLoader* primary, IAssetLoader* secondary,
                       SoundVolumeSettings* volume) {
    player_ =
        eng::Ref<SoundManagerHelper>(SoundManagerHelper::GetInstance(primary, secondary, volume));
}

// Ready takes both a live player behind the reference and its own IsInitiated. Methods that use
// player_ without a null check rely on having passed this test.
bool SoundPlayer::IsReady() const {
    const SoundManagerHelper* p = player_.get();
    return p != nullptr && p->IsInitiated();
}

void SoundPlayer::WarnNotReady() const {
    log_->warn(kNotInitiated);
}

void SoundPlayer::PlayByName(std::string_view name, float startTime, SoundSourceKind source) {
    if (!IsReady()) {
        WarnNotReady();
        return;
    }
    if (name.empty()) {
        log_->warn(kNameMissing);
        return;
    }
    // The marker may stand anywhere in the name and the first match wins: "se_bgm_1" would play as
    // music. Only music uses the start time.
    if (name.find("bgm_") != std::string_view::npos) {
        player_->PlayBgm(std::string(name), startTime, source);
    } else if (name.find("se_") != std::string_view::npos) {
        PlayEffect(name, kEffectChannel, false, source);
    } else if (name.find("voice_") != std::string_view::npos) {
        PlayEffect(name, kVoiceChannel, false, source);
    }
}

void SoundPlayer::PlayEffect(std::string_view name, int channel, bool loop,
                             SoundSourceKind source) {
    if (!IsReady()) WarnNotReady();
    if (SoundManagerHelper* p = player_.get()) p->PlaySe(std::string(name), channel, loop, source);
}

void SoundPlayer::PlaySound(SoundEffectId id, int channel, bool loop, SoundSourceKind source) {
    // An id outside the table becomes an empty name; the test for empty names is in PlayByName
    // only.
    PlayEffect(SoundEffectName(id), channel, loop, source);
}

void SoundPlayer::PlaySoundNamed(std::string_view name, int channel, bool loop,
                                 SoundSourceKind source) {
    PlayEffect(name, channel, loop, source);
}

void SoundPlayer::PlayClip(std::string_view name, int channel, bool loop, SoundSourceKind source) {
    PlayEffect(name, channel, loop, source);
}

void SoundPlayer::StopBgm(bool fadeOut) {
    if (!IsReady()) WarnNotReady();
    if (SoundManagerHelper* p = player_.get()) p->StopBgm(fadeOut);
    log_->debug("Bgm stopped.");
}

// Null when there is no player, so callers must check the result.
eng::audio::AudioSource* SoundPlayer::GetBgmSource() {
    if (!IsReady()) WarnNotReady();
    SoundManagerHelper* p = player_.get();
    return p != nullptr ? p->GetBgmSource() : nullptr;
}

void SoundPlayer::StopSound(int channel) {
    // Returns early, unlike StopBgm, so a player that exists but is not initiated is left alone.
    if (!IsReady()) {
        WarnNotReady();
        return;
    }
    player_->StopSe(channel);
}

void SoundPlayer::ClearCache() {
    // The one request dropped without a warning when not ready.
    if (IsReady()) player_->ClearCache();
}

}  // namespace Brevik::Core
