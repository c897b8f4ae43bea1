// The brevik executable as a player starts it: a new data folder, the same folder again,
// and a folder whose master data was damaged since.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/master_database_fixture.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(BREVIK_BINARY_DIR) / "app" / "brevik";

struct Result {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> Lines(const std::string& containing) const {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.find(containing) != std::string::npos) found.push_back(line);
        return found;
    }
};

Result RunGame(const fs::path& dataDir) {
    const std::string command = "'" + kExecutable.string() + "' --frames 5 --fast --data-dir '" +
                                dataDir.string() + "' 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class BrevikExecutable : public ::testing::Test {
  protected:
    BrevikExecutable() {
        std::random_device rd;
        dir_ = testing::ScratchRoot() /
               ("brevik-exe-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    }
    ~BrevikExecutable() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(BrevikExecutable, BootsANewFolderThenLoadsItsSaveAndStopsCleanlyOnDamagedMasterData) {
    ASSERT_TRUE(fs::exists(kExecutable)) << kExecutable;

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
    std::string damaged = testing::ReadBytes(master);
    damaged.replace(0, 64, std::string(64, '\0'));  // the salt and first page
    testing::WriteBytes(master, damaged);
    const Result third = RunGame(dir_);
    EXPECT_NE(third.exitCode, 0) << third.output;
    const auto errors = third.Lines("[error]");
    ASSERT_EQ(errors.size(), 1u) << third.output;
    EXPECT_NE(errors[0].find(master.string()), std::string::npos) << errors[0];
    EXPECT_TRUE(third.Lines("start-up done").empty()) << third.output;
    EXPECT_EQ(testing::ReadBytes(master), damaged) << "the file is left as it was";
}

}  // namespace
}  // namespace Brevik
