/*
 * Checks that replacing a file is all or nothing up to the rename. WriteFileAtomic goes through a
 * temporary file in the target's folder, syncs it, renames it over the target and syncs the
 * folder; StorageFaults makes a chosen step fail, or stops the write after a step or a number of
 * bytes. Tests then read the target back and list the folder, since leftovers matter as much as
 * content. ReadFile keeps a missing file (nullopt) apart from an unreadable one (StorageError),
 * and KeepAside moves a file away under a dated name.
 */
#include "platform/storage/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace {

using eng::storage::KeepAside;
using eng::storage::ReadFile;
using eng::storage::SimulatedCrash;
using eng::storage::StorageError;
using eng::storage::StorageFaults;
using eng::storage::WriteFileAtomic;
using eng::storage::WriteStep;
using eng::testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(AtomicFile, WriteThenReadGivesTheExactBytes) {
    TempFolder folder;
    const auto file = folder / "data.bin";
    // The order and the contents both count: a shorter text after a longer one would show a
    // leftover tail, and the empty text has to read back as an empty string, not as nullopt. The
    // explicit length 11 keeps the bytes after the nul, where a plain literal would end at "nul".
    const std::string cases[] = {"first version, fairly long", "short", "",
                                 std::string("nul\0inside\xff", 11), std::string(200000, 'x')};
    for (const auto& bytes : cases) {
        WriteFileAtomic(file, bytes);
        EXPECT_EQ(ReadFile(file), bytes);
    }
    EXPECT_THAT(folder.Names(), ElementsAre("data.bin")) << "no temporary file is left behind";
}

TEST(AtomicFile, ReadTellsMissingFromUnreadable) {
    TempFolder folder;
    EXPECT_EQ(ReadFile(folder / "none.json"), std::nullopt);
    // A link to nothing and a path below a plain file both count as missing.
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");
    EXPECT_EQ(ReadFile(folder / "dangling"), std::nullopt);
    TempFolder::Write(folder / "plain", "x");
    EXPECT_EQ(ReadFile(folder / "plain" / "under.json"), std::nullopt);

    // Both of these exist but are not regular files, so they have to throw. An ordinary blocking
    // open of a pipe without a writer would wait for one, and the test would hang instead of
    // failing.
    std::filesystem::create_directory(folder / "dir.json");
    ::mkfifo((folder / "pipe").c_str(), 0600);
    for (const char* name : {"dir.json", "pipe"}) {
        try {
            (void)ReadFile(folder / name);
            ADD_FAILURE() << name << " read as if it were a file";
        } catch (const StorageError& e) {
            EXPECT_THAT(e.what(), HasSubstr((folder / name).string()));
            EXPECT_EQ(e.path(), folder / name);
        }
    }
}

TEST(AtomicFile, ACappedReadRefusesALargerFileWithoutReadingIt) {
    TempFolder folder;
    const auto file = folder / "data.json";
    TempFolder::Write(file, std::string(100, 'x'));
    EXPECT_EQ(ReadFile(file, 100), std::string(100, 'x'));
    EXPECT_EQ(ReadFile(folder / "none.json", 10), std::nullopt);
    // The cap is inclusive: 100 bytes pass at 100 and are refused at 99. Zero is a real cap as
    // well, not a way to ask for no limit.
    for (std::size_t cap : {std::size_t{99}, std::size_t{0}}) {
        try {
            (void)ReadFile(file, cap);
            ADD_FAILURE() << "a file over the cap of " << cap << " was read";
        } catch (const StorageError& e) {
            EXPECT_EQ(e.code(), std::errc::file_too_large);
            EXPECT_THAT(e.what(), HasSubstr("larger than " + std::to_string(cap) + " bytes"));
        }
    }
}

TEST(AtomicFile, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    // SyncFolder is left out because it comes after the rename, when the old content is already
    // gone; the next test covers it.
    for (const auto step :
         {WriteStep::CreateTemp, WriteStep::WriteTemp, WriteStep::SyncTemp, WriteStep::Rename}) {
        SCOPED_TRACE(eng::storage::ToString(step));
        TempFolder folder;
        const auto file = folder / "save.json";
        WriteFileAtomic(file, "old");
        StorageFaults faults;
        faults.failAt = step;
        faults.failError = std::make_error_code(std::errc::no_space_on_device);
        try {
            WriteFileAtomic(file, "new", faults);
            ADD_FAILURE() << "the write reported success";
        } catch (const StorageError& e) {
            // The message has to name the target. The temporary file's path would not match, as
            // its name starts with a dot before save.json.
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
            EXPECT_THAT(e.what(), HasSubstr("No space left on device"));
            EXPECT_EQ(e.code(), std::errc::no_space_on_device);
        }
        EXPECT_EQ(ReadFile(file), "old");
        EXPECT_THAT(folder.Names(), ElementsAre("save.json"));
    }
}

TEST(AtomicFile, AFailedFolderSyncIsReportedThoughTheNewContentIsInPlace) {
    TempFolder folder;
    const auto file = folder / "save.json";
    WriteFileAtomic(file, "old");
    StorageFaults faults;
    faults.failAt = WriteStep::SyncFolder;
    // An error from this last step does not mean that nothing changed: a caller that catches it
    // finds the new content in the file.
    EXPECT_THROW(WriteFileAtomic(file, "new", faults), StorageError);
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_THAT(folder.Names(), ElementsAre("save.json"));
}

TEST(AtomicFile, ACrashBeforeTheRenameLeavesTheOldContentForTheNextRead) {
    for (const auto step : {WriteStep::CreateTemp, WriteStep::WriteTemp, WriteStep::SyncTemp}) {
        SCOPED_TRACE(eng::storage::ToString(step));
        TempFolder folder;
        const auto file = folder / "save.json";
        WriteFileAtomic(file, "old");
        StorageFaults faults;
        faults.crashAfter = step;
        EXPECT_THROW(WriteFileAtomic(file, "new content", faults), SimulatedCrash);

        EXPECT_EQ(ReadFile(file), "old");
        // Unlike a failed step, a simulated crash runs no cleanup, so the folder holds the target
        // and one temporary file.
        ASSERT_EQ(folder.Names().size(), 2u) << "the temporary file stays, as after a power cut";
        // The next run writes normally over the old file and removes the stale temporary.
        WriteFileAtomic(file, "next");
        EXPECT_EQ(ReadFile(file), "next");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.json"});
    }
}

TEST(AtomicFile, AWriteStoppedAfterAnyByteLeavesTheOldFile) {
    const std::string content = "{\"coin\": 12345, \"nick\": \"Ansgar\"}";
    // Covers every cut from 0 bytes, where the temporary file exists but is empty, to one byte
    // short of the end, where just the closing brace is missing. The cut file must hold exactly
    // that prefix.
    for (std::size_t bytes = 0; bytes < content.size(); ++bytes) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        const auto file = folder / "save.json";
        WriteFileAtomic(file, "old");
        StorageFaults faults;
        faults.crashAfterBytes = bytes;
        EXPECT_THROW(WriteFileAtomic(file, content, faults), SimulatedCrash);
        EXPECT_EQ(ReadFile(file), "old");
        ASSERT_EQ(folder.Names().size(), 2u);
        for (const auto& name : folder.Names()) {
            if (name == "save.json") continue;
            EXPECT_EQ(ReadFile(folder / name), content.substr(0, bytes)) << "the cut temp file";
        }
    }
    // A count at or past the end writes the whole file.
    TempFolder folder;
    StorageFaults faults;
    faults.crashAfterBytes = 3;
    WriteFileAtomic(folder / "save.json", "abc", faults);
    EXPECT_EQ(ReadFile(folder / "save.json"), "abc");
}

TEST(AtomicFile, AnUnwritablePlaceGivesStorageErrorAndCreatesNothing) {
    TempFolder folder;
    TempFolder::Write(folder / "plain-file", "x");
    std::filesystem::create_directory(folder / "dir-in-the-way");
    // Three obstacles: the parent is a plain file, the parent does not exist, and the target
    // itself is a directory. An empty directory must not be replaced either, and a missing parent
    // must not be created.
    const std::filesystem::path targets[] = {folder / "plain-file" / "save.json",
                                             folder / "missing" / "save.json",
                                             folder / "dir-in-the-way"};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        EXPECT_THROW(WriteFileAtomic(target, "data"), StorageError);
    }
    EXPECT_THAT(folder.Names(), ElementsAre("dir-in-the-way", "plain-file"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "dir-in-the-way"));
    EXPECT_EQ(TempFolder::Read(folder / "plain-file"), "x");
}

TEST(AtomicFile, TheReplacementKeepsTheOldPermissions) {
    TempFolder folder;
    const auto file = folder / "private.json";
    WriteFileAtomic(file, "old");
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The rename puts a new file in the old one's place, so the old mode survives only if it is
    // carried over to the temporary file.
    WriteFileAtomic(file, "new");
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AtomicFile, OnlyTheTargetsOwnTemporariesAreRemoved) {
    TempFolder folder;
    const auto file = folder / "save.json";
    // The first two names have the target's own form, a dot, the target's name, ".tmp-" and 16 hex
    // digits, and are removed. The others stay: one has a different ending, one belongs to another
    // target and one is a file kept aside.
    for (const char* name : {".save.json.tmp-0123456789abcdef", ".save.json.tmp-fedcba9876543210",
                             ".save.json.tmp-notours", ".other.json.tmp-0123456789abcdef",
                             "save.json.corrupt-20240301T123456Z"})
        TempFolder::Write(folder / name, "left");
    WriteFileAtomic(file, "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".other.json.tmp-0123456789abcdef",
                                                        ".save.json.tmp-notours", "save.json",
                                                        "save.json.corrupt-20240301T123456Z"}));
}

TEST(AtomicFile, KeepAsideNeverReplacesAnEarlierKeptFile) {
    TempFolder folder;
    const auto file = folder / "etc.json";
    // 2024-03-01 12:34:56 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1709296496));
    TempFolder::Write(file, "first broken");
    EXPECT_EQ(KeepAside(file, when), folder / "etc.json.corrupt-20240301T123456Z");
    TempFolder::Write(file, "second broken");
    // The same time gives the same stamp, so the second file needs the suffix -2 to leave the
    // first one alone.
    EXPECT_EQ(KeepAside(file, when), folder / "etc.json.corrupt-20240301T123456Z-2");

    EXPECT_EQ(TempFolder::Read(folder / "etc.json.corrupt-20240301T123456Z"), "first broken");
    EXPECT_EQ(TempFolder::Read(folder / "etc.json.corrupt-20240301T123456Z-2"), "second broken");
    EXPECT_FALSE(std::filesystem::exists(file));
    // Both calls moved the file away, so a third finds none and throws.
    EXPECT_THROW(KeepAside(file, when), StorageError) << "nothing to keep aside";
}

}  // namespace
