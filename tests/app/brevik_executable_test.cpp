// The brevik executable as a player starts it: a new data folder, the same folder again,
// a folder whose master data was damaged since, a second process on a folder in use, and
// the run's options (a script, a start scene, a fixed clock).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry/data_folder_lock.h"
#include "app/entry/sc_entry.h"
#include "data/master_database_fixture.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

// Starts the real binary through a shell and checks what a run leaves behind: its exit code, its
// log lines and the files in its data folder. RunGame and RunScript build arguments for
// RunCommand, which collects the whole output into a Result, and Lines then counts messages in it.
// The fixture picks a fresh folder name for each test and removes the folder afterwards. Scripts
// are written beside that folder rather than in it, so the tests delete those themselves.
const fs::path kBrevikPath = fs::path(BREVIK_BINARY_DIR) / "app" / "brevik";

struct Result {
    int exitCode = -1;
    std::string output;
    // Returns whole lines, so a test can check how many times a message was printed as well as
    // what else its line says. A line that holds the text twice is still one entry.
    std::vector<std::string> Lines(const std::string& containing) const {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.find(containing) != std::string::npos) found.push_back(line);
        return found;
    }
};

Result RunCommand(const std::string& arguments) {
    // The single quotes keep a path with spaces in one piece, and 2>&1 brings error output into
    // the same pipe, so Lines sees both streams in one text.
    const std::string command = "'" + kBrevikPath.string() + "' " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads to the end of the output before pclose; closing the pipe while the child still writes
    // could end it early with a broken pipe.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Result RunGame(const fs::path& dataDir) {
    return RunCommand("--frames 5 --fast --data-dir '" + dataDir.string() + "'");
}

Result RunScript(const fs::path& dataDir, const fs::path& script) {
    return RunCommand("--script '" + script.string() + "' --data-dir '" + dataDir.string() + "'");
}

class BrevikExecutable : public ::testing::Test {
  protected:
    // Chooses a name without creating the folder, so the first run on dir_ meets a folder that
    // does not exist yet. Two random numbers keep tests that run side by side apart.
    BrevikExecutable() {
        std::random_device rd;
        dir_ = testing::ScratchRoot() /
               ("brevik-exe-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    }
    ~BrevikExecutable() override {
        // The error_code form does not throw on a failed removal, which matters in a destructor; a
        // test that never created dir_ is no problem either.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(BrevikExecutable, BootsANewFolderThenLoadsItsSaveAndRecoversFromDamagedMasterData) {
    // Checked first, since a missing binary would otherwise show up only as an exit code from the
    // shell.
    ASSERT_TRUE(fs::exists(kBrevikPath)) << kBrevikPath;

    const Result first = RunGame(dir_);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    for (const char* name : {"masterdb.db", "localize.db"})
        EXPECT_TRUE(fs::exists(dir_ / "FennData" / name)) << name;
    EXPECT_TRUE(fs::exists(dir_ / "etc.json")) << "the player's save";
    EXPECT_EQ(first.Lines("first run").size(), 1u) << first.output;
    EXPECT_EQ(first.Lines("open databases").size(), 1u) << first.output;
    EXPECT_EQ(first.Lines("start-up done").size(), 1u) << first.output;
    EXPECT_TRUE(first.Lines("[error]").empty()) << first.output;

    const Result second = RunGame(dir_);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.Lines("loaded the player's save").size(), 1u) << second.output;
    EXPECT_TRUE(second.Lines("first run").empty()) << second.output;

    const fs::path master = dir_ / "FennData" / "masterdb.db";
    // Kept in memory as the reference: the third run must put exactly these bytes back.
    const std::string shipped = testing::ReadBytes(master);
    std::string damaged = shipped;
    // Swaps 64 bytes for 64 others, so the file keeps its size and just its beginning is spoiled.
    damaged.replace(0, 64, std::string(64, '\0'));  // the salt and first page
    testing::WriteBytes(master, damaged);
    const Result third = RunGame(dir_);
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(third.Lines("[error]").empty()) << third.output;
    EXPECT_EQ(third.Lines("start-up done").size(), 1u) << third.output;
    const auto kept = third.Lines("kept aside at");
    ASSERT_EQ(kept.size(), 1u) << third.output;
    EXPECT_NE(kept[0].find(master.string()), std::string::npos) << kept[0];
    EXPECT_EQ(testing::ReadBytes(master), shipped) << "the package's copy in its place";
    int keptFiles = 0;
    // The rfind from position 0 tests for a prefix. The restored masterdb.db lacks the .corrupt
    // part and is not counted, while whatever follows that part in the name may vary.
    for (const auto& entry : fs::directory_iterator(master.parent_path()))
        if (entry.path().filename().string().rfind("masterdb.db.corrupt", 0) == 0) {
            ++keptFiles;
            EXPECT_EQ(testing::ReadBytes(entry.path()), damaged) << "kept as it was";
        }
    EXPECT_EQ(keptFiles, 1);
}

// The names and bytes of every file under the folder.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    // Keyed by relative path, so two snapshots compare equal whatever order the folder is walked
    // in, and an added, missing or changed file makes them differ. Empty folders and file times
    // are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = testing::ReadBytes(entry.path());
    return files;
}

TEST_F(BrevikExecutable, ASecondProcessOnTheFolderRefusesAtOnceAndTouchesNothing) {
    // Fills the folder first, so there is a save and master data that the refused run could have
    // altered.
    ASSERT_EQ(RunGame(dir_).exitCode, 0);
    const auto before = Contents(dir_);
    {
        // This process holds the folder as a running game would.
        std::string error;
        // The lock lives as long as held does, so held must stay in scope through the checks; the
        // closing brace of the block lets the folder go for the last run.
        auto held = Scene::DataFolderLock::Acquire(dir_, error);
        ASSERT_TRUE(held) << error;
        const Result second = RunGame(dir_);
        EXPECT_EQ(second.exitCode, Scene::ScEntry::kFailureExitCode) << second.output;
        const auto lines = second.Lines("in use by another brevik process");
        ASSERT_EQ(lines.size(), 1u) << second.output;
        EXPECT_NE(lines[0].find(dir_.string()), std::string::npos) << lines[0];
        EXPECT_TRUE(second.Lines("frame").empty()) << "it never ran: " << second.output;
        // The snapshot was taken before Acquire, so this covers the lock taken by this process as
        // well as the refused run.
        EXPECT_EQ(Contents(dir_), before);

        std::string again;
        EXPECT_FALSE(Scene::DataFolderLock::Acquire(dir_, again)) << "one holder in-process too";
        EXPECT_NE(again.find(dir_.string()), std::string::npos) << again;
    }
    // Released with its holder.
    EXPECT_EQ(RunGame(dir_).exitCode, 0);
}

TEST_F(BrevikExecutable, AScriptBootsANewFolderToTheTitleAndQuits) {
    // Text is appended to the path instead of a path part, which gives a file next to dir_, for
    // example x-title.txt beside x. The data folder below dir_ is left for the run to create.
    const fs::path script = dir_.string() + "-title.txt";
    testing::WriteBytes(script, "wait-scene ScTitle 30\nwait 0.5\nquit\n");
    const Result run = RunScript(dir_ / "data", script);
    // Removed before the checks, because the destructor clears dir_ alone and a failed assertion
    // would leave this file behind.
    fs::remove(script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Lines("start-up done").size(), 1u) << run.output;
    EXPECT_EQ(run.Lines("wait-scene ScTitle after").size(), 1u) << run.output;
    EXPECT_TRUE(run.Lines("[error]").empty()) << run.output;
}

TEST_F(BrevikExecutable, AFailedOrBadScriptEndsWithOneLineAndExitCodeThree) {
    struct Case {
        const char* name;
        const char* text;
        const char* line;  // what the one line says
    };
    // Each expected text starts with the script's line number, counted from 1: the tap that finds
    // no object is the second line, hence :2:, while the dialog that never comes is waited for on
    // the first, hence :1:.
    const Case cases[] = {
        {"missing", "wait-scene ScTitle 30\ntap Canvas/no_such_button\nquit\n",
         ":2: tap Canvas/no_such_button: no active object"},
        {"timeout", "wait-dialog dlg_never 0.5\nquit\n", ":1: wait-dialog dlg_never: not reached"},
        {"bad", "wait-scene ScTitle\nfly away\n", ":2: an unknown step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path script = dir_.string() + "-" + c.name + ".txt";
        testing::WriteBytes(script, c.text);
        const Result run = RunScript(dir_ / c.name, script);
        fs::remove(script);
        EXPECT_EQ(run.exitCode, 3) << run.output;
        const auto lines = run.Lines(c.line);
        EXPECT_GE(lines.size(), 1u) << run.output;
        // The path is checked apart from the text, because it is random and cannot be written in
        // the table.
        for (const auto& line : lines)
            EXPECT_NE(line.find(script.string()), std::string::npos) << line;
    }
    // A script that does not exist ends with the same code as one that fails midway.
    EXPECT_EQ(RunScript(dir_ / "none", dir_.string() + "-absent.txt").exitCode, 3);
}

TEST_F(BrevikExecutable, TheClockOptionStartsTheRunAtItsTimeOrRefusesAnotherText) {
    // A Monday 00:10 UTC, the hour a test on the real clock could not choose.
    // Played to the title and a second on: a fast release build can spend a short run's
    // frames on the boot alone.
    const fs::path script = dir_.string() + "-clock.txt";
    testing::WriteBytes(script, "wait-scene ScTitle 30\nwait 1\nquit\n");
    const Result run = RunCommand("--clock 2026-06-01T00:10:00Z --script '" + script.string() +
                                  "' --data-dir '" + (dir_ / "fixed").string() + "'");
    fs::remove(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto synced = run.Lines("synced: server time");
    ASSERT_EQ(synced.size(), 1u) << run.output;
    // The expected text stops before the last digit of the seconds, so a sync between 00:10:00 and
    // 00:10:09 passes and the time spent booting does no harm.
    EXPECT_NE(synced[0].find("server time 2026-06-01T00:10:0"), std::string::npos) << synced[0];
    // A month 13, a time before 1970, a plain word and a date without a time of day. They share
    // one folder name, and it must still be absent after each of them.
    for (const char* bad : {"2026-13-01T00:00:00Z", "1969-12-31T23:00:00Z", "monday", "2300-01-01"}) {
        SCOPED_TRACE(bad);
        const Result refused = RunCommand(std::string("--frames 5 --clock ") + bad +
                                          " --data-dir '" + (dir_ / "refused").string() + "'");
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_FALSE(refused.Lines("--clock").empty()) << refused.output;
        EXPECT_FALSE(fs::exists(dir_ / "refused")) << "refused before the folder is made";
    }
}

TEST_F(BrevikExecutable, TheSceneOptionEndsTheBootInThatSceneOrRefusesAnUnknownOne) {
    const fs::path script = dir_.string() + "-sample.txt";
    // The box is answered and seen closed before the panels are touched. Then come next, back and
    // next again, which gives the two lines for nextbutton and the one for backbutton counted
    // below.
    testing::WriteBytes(script,
                        "wait-scene ScSample 30\n"
                        "wait-dialog DefaultYesNo 5\n"
                        "tap button_no\n"
                        "wait-closed DefaultYesNo 5\n"
                        "wait 0.5\n"
                        "tap nextbutton\n"
                        "wait 1\n"
                        "tap backbutton\n"
                        "wait 1\n"
                        "tap nextbutton\n"
                        "wait 1\n"
                        "quit\n");
    const Result run = RunCommand("--scene ScSample --script '" + script.string() +
                                  "' --data-dir '" + (dir_ / "sample").string() + "'");
    fs::remove(script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Lines("ScTitle _CoLoad").empty()) << "no title on the way";
    EXPECT_TRUE(run.Lines("[error]").empty()) << run.output;
    // The two panels hand over to each other by their buttons, back and forth.
    EXPECT_EQ(run.Lines("reaches nextbutton").size(), 2u) << run.output;
    EXPECT_EQ(run.Lines("reaches backbutton").size(), 1u) << run.output;

    const Result unknown =
        RunCommand("--scene ScNowhere --frames 5 --fast --data-dir '" + (dir_ / "x").string() + "'");
    // An unknown scene has its own code, 2, apart from the 3 of a failed script.
    EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
    EXPECT_EQ(unknown.Lines("no scene ScNowhere").size(), 1u) << unknown.output;
    EXPECT_FALSE(fs::exists(dir_ / "x" / "FennData")) << "refused before the boot";
}

}  // namespace
}  // namespace Brevik
