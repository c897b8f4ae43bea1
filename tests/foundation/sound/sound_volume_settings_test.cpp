/*
 * Checks how volume and mute settings are kept in a value store, announced to subscribers and
 * multiplied into output volumes. A setter writes to the store under a fixed key and then raises a
 * change carrying that key and the sender, while a getter reads the store again on each call. The
 * output volumes combine the master setting, the channel's own setting and, for music and effects,
 * a constant obtained through a callback. The last test covers the change notification itself with
 * a small class of its own.
 */
#include "foundation/sound/sound_volume_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sound/notify_property_base.h"
#include "foundation/sound/sound_settings.h"
#include "foundation/sound/value_store.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {
namespace {

using GameDefine::CommonValueKey;

// One recorded notification. The name is copied into a string because the callback receives a
// string_view, which need not stay valid after the call.
struct Change {
    const void* sender;
    std::string name;
};

class SoundVolumeSettingsTest : public ::testing::Test {
  protected:
    // Subscribing is a separate step, so that a test can also change settings while nobody
    // listens. The callback captures the fixture, which owns the settings as well.
    void Listen() {
        settings.PropertyChanged().Subscribe([this](const void* sender, std::string_view name) {
            changes.push_back({sender, std::string(name)});
        });
    }

    // Declared before the settings because their constructor takes this store, and later reads and
    // writes go through it.
    ValueStore store;
    // Stands in for the master data: music gets 0.4 and any other key 0.8, so a mix-up of the two
    // constants would show in the products.
    SoundVolumeSettings settings{
        store, [](CommonValueKey key) { return key == CommonValueKey::BGM_VOLUME ? 0.4f : 0.8f; }};
    std::vector<Change> changes;
};

TEST_F(SoundVolumeSettingsTest, AbsentValuesReadAsFullVolumeAndNotMuted) {
    EXPECT_FLOAT_EQ(settings.VolumeMaster(), 1.0f);
    EXPECT_FLOAT_EQ(settings.VolumeBgm(), 1.0f);
    EXPECT_FLOAT_EQ(settings.VolumeEffect(), 1.0f);
    EXPECT_FLOAT_EQ(settings.VolumeVoice(), 1.0f);
    EXPECT_FALSE(settings.IsMute());
}

// Pairs a store key with its setter and getter as member pointers, so that one loop can check the
// four volumes alike.
struct VolumeCase {
    const char* key;
    void (SoundVolumeSettings::*set)(float);
    float (SoundVolumeSettings::*get)() const;
};

TEST_F(SoundVolumeSettingsTest, EachVolumeIsStoredUnderItsKeyAndAnnounced) {
    const VolumeCase cases[] = {
        {"VolumeMaster", &SoundVolumeSettings::SetVolumeMaster, &SoundVolumeSettings::VolumeMaster},
        {"VolumeBgm", &SoundVolumeSettings::SetVolumeBgm, &SoundVolumeSettings::VolumeBgm},
        {"VolumeEffect", &SoundVolumeSettings::SetVolumeEffect, &SoundVolumeSettings::VolumeEffect},
        {"VolumeVoice", &SoundVolumeSettings::SetVolumeVoice, &SoundVolumeSettings::VolumeVoice},
    };
    Listen();
    for (const auto& c : cases) {
        changes.clear();
        (settings.*c.set)(0.25f);
        EXPECT_FLOAT_EQ(store.GetFloat(c.key, -1), 0.25f) << c.key;
        // The store is changed behind the settings' back. A getter that kept its own copy would
        // still return 0.25.
        store.SetFloat(c.key, 0.75f);
        EXPECT_FLOAT_EQ((settings.*c.get)(), 0.75f) << c.key << ": every read goes to the store";
        // One change is expected although two writes took place: the setter announces, a direct
        // write to the store does not.
        ASSERT_EQ(changes.size(), 1u) << c.key;
        EXPECT_EQ(changes[0].name, c.key);
        EXPECT_EQ(changes[0].sender, &settings);
    }
    changes.clear();
    settings.SetIsMute(true);
    EXPECT_TRUE(store.GetBool("IsMute"));
    EXPECT_TRUE(settings.IsMute());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "IsMute");
}

TEST_F(SoundVolumeSettingsTest, OutputVolumesMultiplyTheSettingsAndTheConstants) {
    settings.SetVolumeMaster(0.5f);
    settings.SetVolumeBgm(0.5f);
    settings.SetVolumeEffect(0.25f);
    settings.SetVolumeVoice(0.8f);
    // Music gives 0.5 * 0.5 * 0.4 = 0.1, effects 0.5 * 0.25 * 0.8 = 0.1, and voices 0.5 * 0.8 =
    // 0.4 with no third factor.
    EXPECT_FLOAT_EQ(settings.GetBgmOutputVolume(), 0.5f * 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(settings.GetEffectOutputVolume(), 0.5f * 0.25f * 0.8f);
    EXPECT_FLOAT_EQ(settings.GetVoiceOutputVolume(), 0.5f * 0.8f) << "no constant for voices";
}

TEST(SoundVolumeSettingsDefaults, WithoutStoredValuesOrMasterDataTheConstantsDefaults) {
    eng::Runtime runtime;
    ValueStore store;
    SoundVolumeSettings settings(store);  // the game context's master data, not loaded
    // The settings are absent and read as 1, so each output equals its constant: 0.3 for music,
    // 0.5 for effects, and 1 for voices, which have none.
    EXPECT_FLOAT_EQ(settings.GetBgmOutputVolume(), 0.3f);
    EXPECT_FLOAT_EQ(settings.GetEffectOutputVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings.GetVoiceOutputVolume(), 1.0f);
}

TEST_F(SoundVolumeSettingsTest, AVolumeOutOfRangeIsReportedAndStoredAllTheSame) {
    eng::log::TestSink sink;
    settings.SetVolumeBgm(1.5f);
    EXPECT_TRUE(sink.Contains("value under one : 1.5"));
    EXPECT_FLOAT_EQ(settings.VolumeBgm(), 1.5f);
    // The master volume is unset and counts as 1, so the output is 1 * 1.5 * 0.4 = 0.6. Nothing
    // clamps it on the way.
    EXPECT_GT(settings.GetBgmOutputVolume(), 0.4f) << "beyond the constant's share";
    settings.SetVolumeEffect(-0.5f);
    EXPECT_TRUE(sink.Contains("value upper zero : -0.5"));
    EXPECT_FLOAT_EQ(settings.VolumeEffect(), -0.5f);
    settings.SetVolumeVoice(0.0f);
    settings.SetVolumeVoice(1.0f);
    // The two errors are those for 1.5 and -0.5. Exactly 0 and exactly 1 add none.
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 2u) << "the ends of the range are fine";
}

TEST_F(SoundVolumeSettingsTest, NobodyListeningStoresWithoutRaising) {
    settings.SetVolumeMaster(0.1f);
    EXPECT_FLOAT_EQ(store.GetFloat("VolumeMaster", -1), 0.1f);
    Listen();
    settings.SetVolumeMaster(0.2f);
    // Only the change made after subscribing arrives; the earlier one is not replayed.
    EXPECT_EQ(changes.size(), 1u);
}

TEST(SoundSettings, KeepsTheVolumesInThePersistentStore) {
    ValueStore persistent;
    SoundSettings sound(persistent, [](CommonValueKey) { return 1.0f; });
    sound.volume().SetVolumeEffect(0.0f);
    EXPECT_TRUE(persistent.HasKey("VolumeEffect"));
    EXPECT_FALSE(sound.memoryStore().HasKey("VolumeEffect")) << "nothing reads the memory store";
    EXPECT_EQ(&sound.volume().GetStore(), &persistent);
}

// A minimal class on the notifying base. Its setters pass on the result of SetProperty, which
// tells whether the value really changed.
class Profile final : public NotifyPropertyBase {
  public:
    bool SetNick(std::string nick) { return SetProperty(nick_, std::move(nick), "Nick"); }
    bool SetLevel(int level) { return SetProperty(level_, level, "Level"); }
    const std::string& nick() const { return nick_; }

  private:
    std::string nick_;
    int level_ = 1;
};

TEST(NotifyPropertyBase, SetPropertyRaisesOnlyForARealChange) {
    Profile profile;
    EXPECT_TRUE(profile.SetLevel(2)) << "raising with nobody subscribed is fine";
    std::vector<Change> changes;
    const int id =
        profile.PropertyChanged().Subscribe([&](const void* sender, std::string_view name) {
            changes.push_back({sender, std::string(name)});
        });

    EXPECT_FALSE(profile.SetLevel(2));
    // The nickname starts out empty, so setting an empty one is no change: it returns false and
    // raises nothing.
    EXPECT_FALSE(profile.SetNick(""));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(profile.SetNick("fenn"));
    EXPECT_EQ(profile.nick(), "fenn");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "Nick");
    // The sender is an untyped pointer to the base part of the object, so the address is converted
    // to the base type before the comparison.
    EXPECT_EQ(changes[0].sender, static_cast<const NotifyPropertyBase*>(&profile));

    profile.PropertyChanged().Unsubscribe(id);
    EXPECT_TRUE(profile.SetLevel(3));
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
}  // namespace Brevik::Core
