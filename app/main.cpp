// The brevik executable: boots the game (the entry scene's start-up) and runs its frame
// loop on the real clock.
//   brevik [--frames N] [--data-dir DIR] [--fast] [--script FILE | --auto] [--seed N]
//          [--scene NAME] [--clock TIME]
// With --scene the boot ends in the named scene instead of the title (an unknown name
// stops before the boot with exit code 2).
// With --script the run plays the file's steps (app/script/script_parser.h) without waiting
// for frame boundaries; --auto plays the built-in play-through (app/script/auto_play.h),
// as a new player on a folder without a save and as a returning one on a folder with one.
// A bad file or a failed step ends it with one line and exit code 3. --seed gives every
// battle of the run that random seed. --clock starts the run's clock at a fixed UTC time
// (a manual clock that follows the frames), so a scripted run plays the same on any day.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "app/game_run.h"
#include "app/script/auto_play.h"
#include "app/script/script_player.h"
#include "foundation/util/date_time.h"
#include "platform/runtime/clock.h"
#include "platform/storage/atomic_file.h"

namespace {

std::atomic<bool> gInterrupted{false};

void OnSignal(int) {
    gInterrupted = true;
}

// The start of a fixed clock; none for a text that is no time the system clock holds.
std::optional<std::chrono::system_clock::time_point> ClockStart(const std::string& text) {
    const auto time = Brevik::Util::TryParseDateTime(text);
    if (!time) return std::nullopt;
    const auto since = time->time_since_epoch();
    if (since < std::chrono::seconds(0) || since > std::chrono::hours(24 * 365 * 230))
        return std::nullopt;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Brevik: runs the game headless on the real clock at 60 frames a second."};
    Brevik::App::GameRunOptions options;
    std::string dataDir = "./brevik-data";
    cli.add_option("--frames", options.frames, "Stop after N frames (0: run until the game quits)")
        ->check(CLI::Range(0LL, 1000000000000LL));
    cli.add_option("--data-dir", dataDir, "Folder for the persistent data (created if missing)")
        ->capture_default_str();
    cli.add_flag("--fast", options.fast, "Do not wait for the frame boundary (scripted runs)");
    std::string scriptFile;
    auto* scriptOption = cli.add_option(
        "--script", scriptFile,
        "Play the steps of FILE (tap, key, wait, wait-scene, wait-dialog, wait-closed, "
        "tutorial, battle, dismiss, away, quit); exit 3 when a step fails");
    bool autoPlay = false;
    cli.add_flag("--auto", autoPlay, "Play the built-in play-through (exit 3 when a step fails)")
        ->excludes(scriptOption);
    cli.add_option("--seed", options.battleSeed, "The random seed of every battle (0: drawn)")
        ->check(CLI::Range(0, 2147483647));
    cli.add_option("--scene", options.sceneName,
                   "After the boot, change to the scene NAME instead of the title");
    std::string clockText;
    cli.add_option("--clock", clockText,
                   "Start the run's clock at TIME (UTC, as 2026-06-03T12:00:00Z); it then "
                   "follows the frames")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return ClockStart(text) ? "" : "a UTC time from 1970 to 2200 (2026-06-03T12:00:00Z)";
            },
            "TIME"));
    CLI11_PARSE(cli, argc, argv);
    if (!clockText.empty())
        options.clock = std::make_shared<eng::ManualClock>(*ClockStart(clockText));

    options.dataDir = dataDir;
    options.streamingAssets = BREVIK_STREAMING_ASSETS_DIR;
    options.resources = std::filesystem::path(BREVIK_ASSETS_DIR) / "Resources";
    options.version = BREVIK_VERSION;
    try {
        if (autoPlay) {
            const bool returning =
                Brevik::Script::HasSave(std::filesystem::absolute(options.dataDir));
            std::fprintf(stderr, "brevik: --auto plays as %s\n",
                         returning ? "a returning player" : "a new player");
            options.script.emplace(Brevik::Script::ParseScript(
                                       Brevik::Script::AutoPlayScript(returning), "auto"),
                                   "auto");
        } else if (!scriptFile.empty()) {
            // A script is a short text: anything larger is no script.
            const auto text = eng::storage::ReadFile(scriptFile, std::size_t{1} << 20);
            if (!text) throw Brevik::Script::ScriptError(scriptFile + ": no such file");
            options.script.emplace(Brevik::Script::ParseScript(*text, scriptFile), scriptFile);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brevik: %s\n", e.what());
        return Brevik::Script::ScriptPlayer::kFailureExitCode;
    }
    if (options.script) options.fast = true;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    options.interrupted = &gInterrupted;
    try {
        return Brevik::App::RunGame(std::move(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brevik: error: %s\n", e.what());
        return 1;
    }
}
