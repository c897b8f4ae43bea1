#pragma once
// SoundSettings: the run's sound settings. `volume()` keeps the volumes and the mute
// switch in the persistent store (the device preferences unless given another store);
// the in-memory store sits beside it for settings that need not survive the run.
// One per run, held by the game context.
#include <memory>

#include "foundation/sound/sound_volume_settings.h"
#include "foundation/sound/value_store.h"

namespace Brevik {
class IPrefsStore;
}

namespace Brevik::Core {

class SoundSettings {
  public:
    // Over the device preferences.
    SoundSettings();
    // Over the given store, which must outlive the settings.
    explicit SoundSettings(IPrefsStore& persistent,
                           SoundVolumeSettings::ConstantLookup constants = {});
    ~SoundSettings();
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;

    IPrefsStore& persistentStore() const { return *persistent_; }
    ValueStore& memoryStore() { return memory_; }
    SoundVolumeSettings& volume() { return *volume_; }

  private:
    std::unique_ptr<IPrefsStore> ownStore_;
    IPrefsStore* persistent_;
    ValueStore memory_;
    std::unique_ptr<SoundVolumeSettings> volume_;
};

}  // namespace Brevik::Core
