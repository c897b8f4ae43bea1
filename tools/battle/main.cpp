// brevik-battle: plays battle scenario files headless, one result line each.
//   brevik-battle [--write-expected FILE] SCENARIO...
// Exit code: 0 when every run ended WIN or LOSE, else the first failing run's (TIMEOUT 3,
// ERROR 2). --write-expected rewrites the expected-hash file ({"<scenario>": "<hash>"})
// only when every run ended WIN or LOSE; otherwise nothing is written.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/harness/battle_driver_port.h"
#include "battle/harness/battle_harness.h"
#include "platform/storage/atomic_file.h"

namespace {

using Brevik::BattleHarness;
using Brevik::BattleRunResult;
using Brevik::BattleScenario;

// Every failure comes back as a result with its error text set, not as an exception, so main
// prints a line for the file and still plays the scenarios after it. The driver is only borrowed;
// main owns it.
BattleRunResult RunFile(const std::filesystem::path& file, const Brevik::HarnessPaths& paths,
                        Brevik::BattleDriverPort* driver) {
    const std::string source = file.filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    BattleRunResult failed;
    // This test has to come before the size is used: on failure file_size returns the largest
    // uintmax_t value, which would be reported as a file that is too large.
    if (ec) {
        failed.error = source + ": cannot read the scenario file";
        return failed;
    }
    // Tested before any reading, so an oversized file is never loaded into memory. A file of
    // exactly kMaxBytes still passes.
    if (size > BattleScenario::kMaxBytes) {
        failed.error =
            source + ": larger than " + std::to_string(BattleScenario::kMaxBytes) + " bytes";
        return failed;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open shows up here, since it leaves the fail bit set on the stream. An empty file
    // sets that bit on the text stream instead, so it goes on to RunText as empty text.
    if (!in.good() && !in.eof()) {
        failed.error = source + ": cannot read the scenario file";
        return failed;
    }
    return BattleHarness::RunText(text.str(), source, paths, driver);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays battle scenarios headless"};
    std::vector<std::string> files;
    std::string writeExpected;
    cli.add_option("scenarios", files, "Scenario files")->required();
    cli.add_option("--write-expected", writeExpected,
                   "Rewrite this expected-hash file from the runs (a deliberate change)");
    CLI11_PARSE(cli, argc, argv);

    Brevik::HarnessPaths paths;
    paths.streamingAssets = BREVIK_STREAMING_ASSETS_DIR;
    paths.resources = std::filesystem::path(BREVIK_ASSETS_DIR) / "Resources";
    paths.scratch = std::filesystem::temp_directory_path();

    auto driver = Brevik::MakeBattleDriverPort();
    int exitCode = 0;
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    for (const std::string& f : files) {
        const BattleRunResult result = RunFile(f, paths, driver.get());
        std::printf("%s\n", BattleHarness::FormatLine(result).c_str());
        // Without the flush, output to a pipe or file stays buffered, and the lines of finished
        // runs would be lost if a later scenario crashed the process.
        std::fflush(stdout);
        const int code = BattleHarness::ExitCode(result);
        // Later runs still play but can't replace the first failure: codes 0, 3, 2 give 3.
        if (code != 0 && exitCode == 0) exitCode = code;
        // The key drops folder and extension, so x.json in two folders shares the key x and the
        // later hash replaces the earlier one.
        expected[std::filesystem::path(f).stem().string()] = result.hash;
    }
    if (!writeExpected.empty()) {
        if (exitCode != 0) {
            std::fprintf(stderr, "brevik-battle: not every run ended; %s not written\n",
                         writeExpected.c_str());
        } else {
            try {
                eng::storage::WriteFileAtomic(writeExpected, expected.dump(2) + "\n");
            } catch (const std::exception& e) {
                std::fprintf(stderr, "brevik-battle: %s\n", e.what());
                // A failed write ends with 2 although every run ended WIN or LOSE.
                return 2;
            }
        }
    }
    return exitCode;
}
