/*
 * Checks that PrefsStore keeps typed values in the preferences of the device and reports every
 * failed write by returning false instead of throwing. Most tests start a Runtime on the fixture's
 * folder first, and a default-constructed store then works on that run's preferences. One test
 * passes in a PlayerPrefs of its own with an injected disk fault, and another starts a run without
 * any data path.
 */
#include "data/prefs_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage_faults.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

class PrefsStoreTest : public ::testing::Test {
  protected:
    PrefsStoreTest() {
        std::random_device rd;
        // Only the name is chosen here; the folder is not created, so the code under test has to
        // cope with a path that does not exist yet.
        folder_ = fs::temp_directory_path() /
                  ("brevik-prefs-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    }
    // The runtimes are locals of the test bodies, so they are gone by the time the folder is
    // removed.
    ~PrefsStoreTest() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    eng::RuntimeOptions Options() const {
        eng::RuntimeOptions options;
        options.persistentDataPath = folder_;
        return options;
    }
    fs::path folder_;
};

TEST_F(PrefsStoreTest, BoolsAreStoredAsOneOrZero) {
    eng::Runtime runtime(Options());
    PrefsStore prefs;
    EXPECT_FALSE(prefs.GetBool("IsMute")) << "missing key";
    EXPECT_TRUE(prefs.SetBool("IsMute", true));
    EXPECT_EQ(prefs.GetInt("IsMute", -1), 1);
    EXPECT_TRUE(prefs.GetBool("IsMute"));
    EXPECT_TRUE(prefs.SetBool("IsMute", false));
    EXPECT_EQ(prefs.GetInt("IsMute", -1), 0);
    EXPECT_TRUE(prefs.SetInt("review", 2));
    EXPECT_FALSE(prefs.GetBool("review")) << "only 1 reads as true";
}

TEST_F(PrefsStoreTest, GettersAnswerDefaultsForMissingKeys) {
    eng::Runtime runtime(Options());
    PrefsStore prefs;
    EXPECT_EQ(prefs.GetInt("TileSpawner_count", 7), 7);
    EXPECT_EQ(prefs.GetFloat("VolumeBgm", 0.75f), 0.75f);
    EXPECT_EQ(prefs.GetString("nick", "none"), "none");
    EXPECT_EQ(prefs.GetLong("TileSpawner_ts", 42), 42);
    EXPECT_FALSE(prefs.HasKey("TileSpawner_ts"));
    // A stored 0 is not a missing value: the key exists afterwards and the default 42 is no longer
    // used.
    EXPECT_TRUE(prefs.SetLong("TileSpawner_ts", 0));
    EXPECT_TRUE(prefs.HasKey("TileSpawner_ts"));
    EXPECT_EQ(prefs.GetLong("TileSpawner_ts", 42), 0);
}

TEST_F(PrefsStoreTest, ValuesSurviveTheRun) {
    // Near this size doubles are 128 apart, so a detour through floating point would change the
    // value.
    const std::int64_t bigTicks = 638'412'345'678'901'234;
    {
        // The inner scope ends the first run before the second starts on the same folder, so the
        // values below must come from the disk.
        eng::Runtime runtime(Options());
        PrefsStore prefs;
        ASSERT_TRUE(prefs.SetInt("shop_daily_12", 3));
        ASSERT_TRUE(prefs.SetFloat("VolumeEffect", 0.25f));
        ASSERT_TRUE(prefs.SetString("battlerate", "x/y"));
        ASSERT_TRUE(prefs.SetLong("TileSpawner_ts", bigTicks));
    }
    eng::Runtime runtime(Options());
    PrefsStore prefs;
    EXPECT_EQ(prefs.GetInt("shop_daily_12", 0), 3);
    EXPECT_EQ(prefs.GetFloat("VolumeEffect", 1.0f), 0.25f);
    EXPECT_EQ(prefs.GetString("battlerate", ""), "x/y");
    EXPECT_EQ(prefs.GetLong("TileSpawner_ts", 0), bigTicks) << "64-bit values stay exact";
}

TEST_F(PrefsStoreTest, TwoStoresOfOneRunShareTheirPreferences) {
    eng::Runtime runtime(Options());
    PrefsStore first, second;
    ASSERT_TRUE(first.SetInt("MISSION_NEW", 1));
    EXPECT_EQ(second.GetInt("MISSION_NEW", 0), 1);
    EXPECT_EQ(PrefsStore::DevicePrefs(), PrefsStore::DevicePrefs());
}

TEST_F(PrefsStoreTest, SettersReportAFailedDiskWrite) {
    // Declared before the preferences, which are given a pointer to it, and changed later to end
    // the fault.
    eng::storage::StorageFaults faults;
    faults.failAt = eng::storage::WriteStep::WriteTemp;
    faults.failError = std::make_error_code(std::errc::no_space_on_device);
    eng::storage::PlayerPrefs device(folder_, eng::storage::StorageOptions{.faults = &faults});
    PrefsStore prefs(device);

    eng::log::TestSink sink;
    EXPECT_FALSE(prefs.SetBool("IsMute", true));
    EXPECT_FALSE(prefs.SetInt("GAMEOVER", 1));
    EXPECT_FALSE(prefs.SetFloat("VolumeMaster", 0.5f));
    EXPECT_FALSE(prefs.SetLong("TileSpawner_ts", 5));
    EXPECT_FALSE(prefs.SetString("battlerate", "9"));
    // Five setters failed, so at least five errors are expected, one or more for each.
    EXPECT_GE(sink.Count(eng::log::Level::Error), 5u);
    EXPECT_TRUE(sink.Contains("GAMEOVER"));
    EXPECT_FALSE(fs::exists(device.path())) << "nothing reached the disk";
    // The values are kept for this run and written by the next successful write.
    EXPECT_EQ(prefs.GetInt("GAMEOVER", 0), 1);

    faults.failAt.reset();
    // One successful write carries the earlier failed values to the disk along with its own.
    EXPECT_TRUE(prefs.SetInt("pvp_first", 1));
    // A second PlayerPrefs reads a copy in another folder, so the checks see what the file holds
    // and not what the first object has in memory.
    fs::create_directories(folder_ / "copy");
    fs::copy_file(device.path(), folder_ / "copy" / eng::storage::PlayerPrefs::kFileName);
    eng::storage::PlayerPrefs fromDisk(folder_ / "copy");
    EXPECT_EQ(fromDisk.GetInt("GAMEOVER", 0), 1);
    EXPECT_EQ(fromDisk.GetInt("pvp_first", 0), 1);
    EXPECT_EQ(fromDisk.GetString("battlerate", ""), "9");
}

TEST_F(PrefsStoreTest, TextThatCannotBeStoredIsReportedNotThrown) {
    eng::Runtime runtime(Options());
    PrefsStore prefs;
    // The bytes FF FE are not valid UTF-8. Unlike a value whose disk write failed, the rejected
    // text is not kept for the run either, so the key stays missing.
    EXPECT_FALSE(prefs.SetString("nick", std::string("\xff\xfe", 2)));
    EXPECT_FALSE(prefs.HasKey("nick"));
}

TEST_F(PrefsStoreTest, RunWithoutDataPathStoresNothing) {
    // With default options there is no data path and so no device preferences: setters return
    // false, getters answer the caller's default, and nothing is remembered even within the run.
    eng::Runtime runtime;
    PrefsStore prefs;
    EXPECT_EQ(PrefsStore::DevicePrefs(), nullptr);
    EXPECT_FALSE(prefs.SetInt("review", 1));
    EXPECT_EQ(prefs.GetInt("review", 4), 4);
    EXPECT_FALSE(prefs.HasKey("review"));
}

}  // namespace
}  // namespace Brevik
