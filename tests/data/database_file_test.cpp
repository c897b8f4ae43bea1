/*
 * Follows LocalDatabaseFile from a packaged database to an open one. When the data folder has no
 * file, the package file is copied there; the data file is then copied to a working copy with the
 * prefix temp_, and only that copy is opened, with the password or a key derived ahead. Many tests
 * give each file its own tag and read it back to learn which file was opened. Folders and settings
 * come from the current run, so a run has to exist before Open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/master_database_fixture.h"
#include "platform/docdb/database_error.h"
#include "platform/settings/settings.h"
#include "platform/storage/storage_error.h"

namespace Brevik {
namespace {

using testing::DataRun;
using testing::kMasterTestPassword;
namespace fs = std::filesystem;

// Both rows carry the same tag, so the tag tells files apart while n tells rows apart.
testing::Tables Rows(const std::string& tag) {
    return {{"Probe", {{{"tag", tag}, {"n", 1}}, {{"tag", tag}, {"n", 2}}}}};
}

// A missing row gives an empty string, so a comparison fails with a message instead of reading an
// empty result.
std::string TagOf(const LocalDatabaseFile& file) {
    auto row = file.GetCollection("Probe").FindOne("n", 1);
    return row ? (*row)["tag"].get<std::string>() : std::string();
}

TEST(DatabaseFile, FirstStartCopiesThePackageFileAndOpensAWorkingCopyBesideIt) {
    DataRun run;
    run.WritePackageFile("masterdb.db", Rows("package"));
    // The data folder itself is missing too, so Open has to create it before copying.
    ASSERT_FALSE(fs::exists(run.dataFolder()));

    LocalDatabaseFile file("masterdb.db");
    file.Open();

    EXPECT_EQ(testing::ReadBytes(run.dataFolder() / "masterdb.db"),
              testing::ReadBytes(run.package() / "masterdb.db"));
    EXPECT_TRUE(fs::exists(run.dataFolder() / "temp_masterdb.db"));
    ASSERT_TRUE(file.IsOpen());
    // The handle is on the working copy; the data file beside it is not the one being read.
    EXPECT_EQ(file.GetDatabase()->Path(), run.dataFolder() / "temp_masterdb.db");
    EXPECT_EQ(TagOf(file), "package");
    EXPECT_EQ(file.GetCollection("Probe").Count(), 2u);
}

TEST(DatabaseFile, APresentFileWinsOverThePackageAndEveryOpenRefreshesTheWorkingCopy) {
    DataRun run;
    run.WritePackageFile("masterdb.db", Rows("package"));
    // With files in both places, the tag shows which one Open took.
    run.WriteDataFile("masterdb.db", Rows("downloaded"));

    LocalDatabaseFile file("masterdb.db");
    file.Open();
    EXPECT_EQ(TagOf(file), "downloaded");

    // A newer download replaces the file; the next open reads it.
    run.WriteDataFile("masterdb.db", Rows("newer"));
    // Opening again without a Close is allowed and swaps in the new content.
    file.Open();
    EXPECT_EQ(TagOf(file), "newer");
    // Equal bytes show that the working copy was made anew, not left over from the first open.
    EXPECT_EQ(testing::ReadBytes(run.dataFolder() / "temp_masterdb.db"),
              testing::ReadBytes(run.dataFolder() / "masterdb.db"));
}

TEST(DatabaseFile, TwoFilesOfOneFolderOpenOnTheirOwnWorkingCopies) {
    DataRun run;
    run.WritePackageFile("masterdb.db", Rows("master"));
    run.WritePackageFile("localize.db", Rows("texts"));
    LocalDatabaseFile master("masterdb.db");
    LocalDatabaseFile texts("localize.db");
    master.Open();
    texts.Open();
    EXPECT_EQ(TagOf(master), "master");
    EXPECT_EQ(TagOf(texts), "texts");
    EXPECT_TRUE(fs::exists(run.dataFolder() / "temp_localize.db"));
}

// The package copy becomes the data file only from a complete read; otherwise the open
// fails clearly and leaves no file that later starts would open.
TEST(DatabaseFile, APackageCopyThatCannotBeReadWholeLeavesNoDataFile) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*prepare)(const fs::path& packageFile);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"empty", [](const fs::path& p) { testing::WriteBytes(p, ""); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own run, so a file left by one case cannot serve the next.
        DataRun run;
        c.prepare(run.package() / "masterdb.db");
        LocalDatabaseFile file("masterdb.db");
        try {
            file.Open();
            ADD_FAILURE() << "the open succeeded";
        } catch (const std::exception& e) {
            // The exception type may differ between the cases, but the message has to name the
            // file.
            EXPECT_NE(std::string(e.what()).find("masterdb.db"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(run.dataFolder() / "masterdb.db"));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetDatabase(), nullptr);
    }
}

TEST(DatabaseFile, ADamagedDataFileFailsTheOpenWithAClearError) {
    struct Case {
        const char* name;
        std::string (*damage)(std::string bytes);
    };
    const Case cases[] = {
        {"not a database", [](std::string) { return std::string(4096, 'x'); }},
        {"truncated", [](std::string b) { return b.substr(0, b.size() / 3); }},
        {"a page flipped deep inside",
         [](std::string b) {
             // Inverts the 100 bytes that start 600 before the end: in a file of 40960 bytes,
             // positions 40360 to 40459. The start of the file stays intact, so this damage is not
             // visible in its first bytes. The file must have at least 600 bytes, or the unsigned
             // subtraction wraps.
             for (std::size_t i = b.size() - 600; i < b.size() - 500; ++i)
                 b[i] = static_cast<char>(~b[i]);
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataRun run;
        testing::Tables big = {{"Probe", {}}};
        // The texts alone come to 400 times 64, or 25600 bytes, which leaves room for the damage
        // deep inside. The letter cycles with the row: row 27 is filled with 'b'.
        for (int i = 0; i < 400; ++i)
            big[0].second.push_back(
                {{"tag", "row"}, {"n", i}, {"text", std::string(64, 'a' + i % 26)}});
        run.WriteDataFile("masterdb.db", big);
        const auto path = run.dataFolder() / "masterdb.db";
        // The damage goes into the data file after it was written as a valid one; Open then
        // carries it into the working copy.
        testing::WriteBytes(path, c.damage(testing::ReadBytes(path)));

        LocalDatabaseFile file("masterdb.db");
        try {
            file.Open();
            ADD_FAILURE() << "a damaged file opened";
        } catch (const eng::docdb::DatabaseError& e) {
            // The message names the working copy, because that is the file being opened when the
            // damage is found.
            EXPECT_NE(std::string(e.what()).find("temp_masterdb.db"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(DatabaseFile, AWrongPasswordFailsWithoutNamingAnyPasswordAndKeepsTheOpenHandle) {
    DataRun run;
    run.WriteDataFile("masterdb.db", Rows("right"));
    LocalDatabaseFile file("masterdb.db");
    file.Open();

    const std::string wrong = "WrongPassword987";
    // Takes effect at the next Open; the handle already open is not changed by it.
    file.SetPassword(wrong);
    try {
        file.Open();
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const eng::docdb::DatabaseError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("temp_masterdb.db"), std::string::npos) << message;
        // Neither the password that was tried nor the one that would open the file may appear in
        // the error text.
        EXPECT_EQ(message.find(wrong), std::string::npos);
        EXPECT_EQ(message.find(kMasterTestPassword), std::string::npos);
    }
    // The earlier handle still reads its (replaced) working copy.
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(TagOf(file), "right");
}

// The key derived ahead of the open (as the boot does, side by side) opens the file; a key
// derived for another file's salt, or for a wrong password, is never a reason to fail
// where the password would open.
TEST(DatabaseFile, AKeyDerivedAheadOpensTheFileAndAStaleOneFallsBackToThePassword) {
    const std::string password = "Pq6Bh8Vt7Pc1Gg6Q";
    DataRun run;
    // A password, not a raw key, is set here, since only a password leaves something to derive.
    // The files below are written with the same one.
    GameSettings::Current().Use(eng::Settings(nlohmann::json{{"docdb", {{"password", password}}}}));
    testing::WriteDatabase(run.dataFolder() / "masterdb.db", Rows("first"), password);
    testing::WriteDatabase(run.dataFolder() / "localize.db", Rows("other"), password);
    LocalDatabaseFile file("masterdb.db");
    LocalDatabaseFile other("localize.db");

    // The first call returns the derivation as a callable and the second runs it, so the work can
    // be handed elsewhere in between.
    auto key = file.PrepareKeyDerivation()();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->rawKey.rfind("x'", 0), 0u);
    // The x and the two quotes make 3 characters and the key itself 64, so 67 in all.
    EXPECT_EQ(key->rawKey.size(), 3u + 64u);
    file.UsePreparedKey(key);
    file.Open();
    EXPECT_EQ(TagOf(file), "first");

    // A new file (another salt) in place of the one the key was derived for.
    testing::WriteDatabase(run.dataFolder() / "masterdb.db", Rows("second"), password);
    // Both files share the password but not the salt, so this key does not fit masterdb.db. Open
    // has to notice that and use the password instead.
    file.UsePreparedKey(other.PrepareKeyDerivation()());
    file.Open();
    EXPECT_EQ(TagOf(file), "second");

    // A raw key in the settings needs no derivation.
    GameSettings::Current().Use(
        eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
    // The derivation can still be called, but it gives an empty result.
    EXPECT_FALSE(file.PrepareKeyDerivation()());
}

TEST(DatabaseFile, ThePasswordComesFromTheRunsSettings) {
    DataRun run;
    run.WriteDataFile("masterdb.db", Rows("x"));
    // Empties the settings after the file was written, so Open finds no password.
    GameSettings::Current().Use(eng::Settings(nlohmann::json::object()));
    LocalDatabaseFile file("masterdb.db");
    try {
        file.Open();
        ADD_FAILURE() << "opened without a password";
    } catch (const DataFileError& e) {
        // The error names the missing setting, so whoever reads it knows what to supply.
        EXPECT_NE(std::string(e.what()).find("docdb.password"), std::string::npos) << e.what();
    }
    GameSettings::Current().Use(
        eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
    // The same object opens now: the password is looked up at each Open, not fixed when the object
    // is built.
    file.Open();
    EXPECT_EQ(TagOf(file), "x");
}

TEST(DatabaseFile, CloseAndLookupsWithoutAnOpenFile) {
    DataRun run;
    LocalDatabaseFile file("masterdb.db");
    EXPECT_NO_THROW(file.Close());
    EXPECT_THROW(file.GetCollection("Probe"), DataFileError);

    run.WriteDataFile("masterdb.db", Rows("x"));
    file.Open();
    // Taken while the file is open, to see what a collection does once its database is closed.
    auto probe = file.GetCollection("Probe");
    file.Close();
    EXPECT_NO_THROW(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // A collection that outlives the close fails with the database's own error, whereas asking a
    // closed file for one gives DataFileError.
    EXPECT_THROW(probe.Count(), eng::docdb::DatabaseError);
}

TEST(DatabaseFile, NeedsARunWithDataPaths) {
    // Building the object needs no run; only Open does.
    LocalDatabaseFile file("masterdb.db");
    EXPECT_THROW(file.Open(), DataFileError);
    // A run now exists but has no data paths, and Open reports that with the same error type as
    // having no run.
    eng::Runtime noPaths;
    EXPECT_THROW(file.Open(), DataFileError);
}

}  // namespace
}  // namespace Brevik
