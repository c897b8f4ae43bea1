/*
 * Builds the volume settings over a preference store, either created and owned here or passed in.
 */
#include "foundation/sound/sound_settings.h"

#include "data/prefs_store.h"

namespace Brevik::Core {

SoundSettings::SoundSettings()
    : ownStore_(std::make_unique<PrefsStore>()),
      persistent_(ownStore_.get()),
      volume_(std::make_unique<SoundVolumeSettings>(*persistent_)) {}

// ownStore_ stays null here, so the given store is not deleted with the settings.
SoundSettings::SoundSettings(IPrefsStore& persistent, SoundVolumeSettings::ConstantLookup constants)
    : persistent_(&persistent),
      volume_(std::make_unique<SoundVolumeSettings>(*persistent_, std::move(constants))) {}

SoundSettings::~SoundSettings() = default;

}  // namespace Brevik::Core
