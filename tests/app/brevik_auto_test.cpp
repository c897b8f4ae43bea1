// The executable's scripted plays: the built-in play-through twice on one folder (a new
// player, then a returning one), and a battle step that never sees a result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/master_database_fixture.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process through the shell and judges it by its exit code and by
// phrases in its printed text. Play starts one run and returns an Outcome, which the tests then
// search. Two runs share nothing but the data folder named in their arguments, so in the first
// test the order of the two Play calls is what turns a new player into a returning one.
const fs::path kExecutable = fs::path(BREVIK_BINARY_DIR) / "app" / "brevik";

struct Outcome {
    // Stays -1 when the pipe cannot be opened or the shell does not end normally; a real exit code
    // lies between 0 and 255.
    int exitCode = -1;
    std::string output;
    bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

Outcome Play(const std::string& arguments) {
    const std::string command = "'" + kExecutable.string() + "' " + arguments + " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(BrevikAuto, ThePlayThroughRunsTwiceOnOneFolder) {
    testing::PersistentFolder folder("brevik-auto");
    const std::string args = "--auto --fast --seed 7 --data-dir '" + folder.root().string() + "'";
    const Outcome first = Play(args);
    // Fatal, because a second run proves nothing about a returning player once the first has
    // failed.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.Has("a new player")) << first.output;
    EXPECT_TRUE(first.Has("battle: result")) << first.output;
    const Outcome second = Play(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.Has("a returning player")) << second.output;
    EXPECT_TRUE(second.Has("battle: result")) << second.output;
}

TEST(BrevikAuto, ABattleStepWithoutAResultFailsNamingIt) {
    testing::PersistentFolder folder("brevik-auto-fail");
    const fs::path script = folder.root() / "no-result.txt";
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // Play starts.
    std::ofstream(script) << "wait 1\nbattle 5\n";
    const Outcome run = Play("--script '" + script.string() + "' --data-dir '" +
                           folder.root().string() + "'");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(run.Has(script.string() + ":2: battle")) << run.output;
    EXPECT_TRUE(run.Has("no result within")) << run.output;
}

}  // namespace
}  // namespace Brevik
