/*
 * Checks PlayerPrefs against real files: one instance writes values and a fresh one opened on the
 * same folder reads them, because only a new instance shows what reached the disk. Each test owns
 * a TempFolder, so nothing carries over between tests. Failures are provoked through
 * StorageFaults, whose address travels in StorageOptions: failAt makes a write step fail, while
 * crashAfter cuts the save short with SimulatedCrash. The inner braces matter, because destroying
 * an instance with unsaved changes writes the file too.
 */
#include "platform/storage/player_prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "temp_folder.h"

namespace {

using eng::storage::PlayerPrefs;
using eng::storage::SimulatedCrash;
using eng::storage::StorageError;
using eng::storage::StorageFaults;
using eng::storage::StorageOptions;
using eng::storage::WriteStep;
using eng::testing::TempFolder;
using ::testing::HasSubstr;

// 2^53 + 1 = 9007199254740993 is the first positive integer a double cannot hold. A value that
// passes through a double on its way to or from the file comes back as 9007199254740992 and fails
// the comparison.
constexpr std::int64_t kAboveDoublePrecision = (std::int64_t{1} << 53) + 1;

TEST(PlayerPrefs, WhatOneRunSavesTheNextReadsExactly) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder.path());
        prefs.SetInt("int.max", std::numeric_limits<std::int32_t>::max());
        prefs.SetInt("int.min", std::numeric_limits<std::int32_t>::min());
        prefs.SetLong("long.max", std::numeric_limits<std::int64_t>::max());
        prefs.SetLong("long.min", std::numeric_limits<std::int64_t>::min());
        prefs.SetLong("long.odd", kAboveDoublePrecision);
        prefs.SetFloat("float.tenth", 0.1f);
        // The smallest positive float, which turns into 0 if it is written with too few digits or
        // flushed on reading.
        prefs.SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetFloat("float.inf", -std::numeric_limits<float>::infinity());
        prefs.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("text", "quote \" slash \\ newline \n ünïcödé");
        prefs.SetString("empty", "");
        prefs.Save();
    }
    PlayerPrefs next(folder.path());
    EXPECT_EQ(next.loadError(), std::nullopt);
    EXPECT_EQ(next.GetInt("int.max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(next.GetInt("int.min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(next.GetLong("long.max", 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(next.GetLong("long.min", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(next.GetLong("long.odd", 0), kAboveDoublePrecision);
    EXPECT_EQ(next.GetFloat("float.tenth", 0), 0.1f);
    EXPECT_EQ(next.GetFloat("float.tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(next.GetFloat("float.inf", 0), -std::numeric_limits<float>::infinity());
    // NaN differs from itself, so EXPECT_EQ would fail even on a correct read.
    EXPECT_TRUE(std::isnan(next.GetFloat("float.nan", 0)));
    EXPECT_EQ(next.GetString("text", "-"), "quote \" slash \\ newline \n ünïcödé");
    // A stored empty string must stay distinct from a missing key, hence both HasKey and a default
    // that is not empty.
    EXPECT_TRUE(next.HasKey("empty"));
    EXPECT_EQ(next.GetString("empty", "-"), "");
}

TEST(PlayerPrefs, GettersAnswerTheDefaultForMissingOrOtherTypedKeys) {
    TempFolder folder;
    PlayerPrefs prefs(folder.path());
    prefs.SetInt("count", 7);
    prefs.SetFloat("volume", 0.5f);
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    EXPECT_EQ(prefs.GetString("count", "d"), "d");
    // Not even the widening from int to long is made: the stored 7 is passed over for the default
    // 9.
    EXPECT_EQ(prefs.GetLong("count", 9), 9);
    EXPECT_EQ(prefs.GetInt("volume", 3), 3);
    EXPECT_EQ(prefs.GetFloat("count", 2.5f), 2.5f);
    // A set replaces the value whatever its type was.
    prefs.SetString("count", "seven");
    EXPECT_EQ(prefs.GetString("count", ""), "seven");
    EXPECT_EQ(prefs.GetInt("count", 0), 0);
}

TEST(PlayerPrefs, DeletionsPersist) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder.path());
        for (const char* key : {"a", "b", "c"}) prefs.SetInt(key, 1);
        prefs.Save();
        // "b" is in the file by now, so the second save has to drop it from there rather than only
        // leave it out of memory.
        prefs.DeleteKey("b");
        prefs.Save();
    }
    {
        PlayerPrefs prefs(folder.path());
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        prefs.DeleteAll();
        prefs.Save();
    }
    PlayerPrefs prefs(folder.path());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

TEST(PlayerPrefs, UnsavedChangesAreSavedOnDestruction) {
    TempFolder folder;
    { PlayerPrefs(folder.path()).SetLong("ts", kAboveDoublePrecision); }
    // The temporary above dies at the end of its statement, so its destructor has saved before
    // this second instance opens the file.
    EXPECT_EQ(PlayerPrefs(folder.path()).GetLong("ts", 0), kAboveDoublePrecision);
}

TEST(PlayerPrefs, AFailedSaveAtDestructionIsLoggedNotThrown) {
    TempFolder folder;
    StorageFaults faults;
    faults.failAt = WriteStep::WriteTemp;
    // Declared outside the braces because the message comes from the destructor of prefs; the sink
    // has to be listening at that moment.
    eng::log::TestSink sink;
    {
        PlayerPrefs prefs(folder.path(), StorageOptions{&faults});
        prefs.SetString("cloud.account.password", "hunter2");
    }
    EXPECT_TRUE(sink.Contains("player prefs not saved at shutdown"));
    // The log may say that the save failed but must not quote stored values, which can be private.
    EXPECT_FALSE(sink.Contains("hunter2"));
    EXPECT_FALSE(PlayerPrefs(folder.path()).HasKey("cloud.account.password"));
}

TEST(PlayerPrefs, AnInterruptedSaveLeavesTheLastSavedValues) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder.path());
        prefs.SetInt("level", 1);
        prefs.Save();
    }
    // Declared before crashing, and so destroyed after it: the options hold only the address of
    // faults.
    StorageFaults faults;
    faults.crashAfter = WriteStep::SyncTemp;
    PlayerPrefs crashing(folder.path(), StorageOptions{&faults});
    crashing.SetInt("level", 2);
    EXPECT_THROW(crashing.Save(), SimulatedCrash);

    // The real file is untouched although the temporary was written and synced, so a reader sees
    // level 1, never a mixture of the two saves.
    EXPECT_EQ(PlayerPrefs(folder.path()).GetInt("level", 0), 1);
}

TEST(PlayerPrefs, LoadingRemovesTheTemporariesOfInterruptedSavesOnly) {
    TempFolder folder;
    {
        PlayerPrefs prefs(folder.path());
        prefs.SetInt("level", 1);
    }
    // What a save cut short leaves (atomic_file.h), and look-alikes that are not this
    // file's temporaries.
    TempFolder::Write(folder / ".player.prefs.json.tmp-0123456789abcdef", "{\"partial");
    TempFolder::Write(folder / ".player.prefs.json.tmp-fedcba9876543210", "");
    // Each name misses the pattern in one way: too few hex digits, another file's name, no leading
    // dot.
    const std::vector<std::string> others = {".player.prefs.json.tmp-0123",
                                             ".other.json.tmp-0123456789abcdef",
                                             "player.prefs.json.tmp-0123456789abcdef"};
    for (const auto& name : others) TempFolder::Write(folder / name, "x");

    PlayerPrefs prefs(folder.path());
    // Looked at before anything is saved: a save tidies up on its own.
    auto expected = others;
    // The three look-alikes and the prefs file remain; the two real temporaries are gone. The list
    // is sorted because Names() answers in sorted order.
    expected.emplace_back(PlayerPrefs::kFileName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_EQ(prefs.GetInt("level", 0), 1);
}

TEST(PlayerPrefs, AnUnwritableFolderFailsTheSaveAndKeepsTheValues) {
    TempFolder folder;
    // A plain file where a parent folder would have to be makes the save fail for every user.
    // Read-only permissions would not stop a test run as root.
    TempFolder::Write(folder / "not-a-folder", "x");
    PlayerPrefs prefs(folder / "not-a-folder" / "prefs");
    prefs.SetInt("gold", 10);
    EXPECT_THROW(prefs.Save(), StorageError);
    EXPECT_EQ(prefs.GetInt("gold", 0), 10);
}

TEST(PlayerPrefs, AnUnreadableFileIsKeptAsideAndPrefsStartEmpty) {
    // In order: two closing braces missing, a root that is not an object, another version, an int
    // given as text, 2^32 for a 32-bit int, a number beyond float, one beyond double, and 100000
    // nested arrays, which can exhaust the stack of a parser that recurses per level.
    const std::string broken[] = {
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":{\"int\":1}",
        "[]",
        "{\"format\":\"eng.player-prefs\",\"version\":2,\"entries\":{}}",
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":{\"int\":\"1\"}}}",
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":{\"int\":4294967296}}}",
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":{\"float\":1e300}}}",
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":{\"float\":1e999}}}",
        "{\"format\":\"eng.player-prefs\",\"version\":1,\"entries\":{\"a\":" +
            std::string(100000, '[') + std::string(100000, ']') + "}}"};
    for (const auto& content : broken) {
        // Cut to 120 characters because the last content is over 200000 long.
        SCOPED_TRACE(content.substr(0, 120));
        TempFolder folder;
        const auto file = folder / PlayerPrefs::kFileName;
        TempFolder::Write(file, content);
        // 1709296496 is 2024-03-01 12:34:56 UTC. Fixing the clock makes the name of the file kept
        // aside, 20240301T123456Z, predictable.
        const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1709296496));
        eng::log::TestSink sink;
        {
            PlayerPrefs prefs(folder.path(), StorageOptions{nullptr, [when] { return when; }});
            // An ASSERT, since the lines below dereference the optional.
            ASSERT_TRUE(prefs.loadError().has_value());
            EXPECT_THAT(*prefs.loadError(), HasSubstr(file.string()));
            EXPECT_THAT(*prefs.loadError(), ::testing::Not(HasSubstr("1e999")));
            EXPECT_FALSE(prefs.HasKey("a"));
            prefs.SetInt("b", 2);
            prefs.Save();
        }
        EXPECT_TRUE(sink.Contains(file.string()));
        const auto kept = folder / "player.prefs.json.corrupt-20240301T123456Z";
        // Compared after the new save, so the old bytes have survived both the failed load and the
        // writing of a fresh file under the original name.
        EXPECT_EQ(TempFolder::Read(kept), content);
        EXPECT_EQ(PlayerPrefs(folder.path()).GetInt("b", 0), 2);
    }
}

}  // namespace
