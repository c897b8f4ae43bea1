#pragma once
// RunGame: one run of the game as the executable starts it: the data folder locked, a
// Runtime on it, the scene table, the boot scene, then the frame loop until the game
// quits, the frame limit or an interrupt. With a script (a file's or the built-in play of
// --auto) its steps play after each frame; a failed step ends the run with its line and
// ScriptPlayer::kFailureExitCode; a --scene that names no scene (or the boot scene) stops
// before the boot with kUnknownSceneExitCode. Tests run it in-process on a manual clock.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/script/script_player.h"

namespace eng {
class Clock;
class Runtime;
}  // namespace eng

namespace Brevik::App {

inline constexpr int kUnknownSceneExitCode = 2;

struct GameRunOptions {
    long long frames = 0;  // 0: until the game quits
    std::filesystem::path dataDir = "./brevik-data";
    std::filesystem::path streamingAssets;  // the package's data files
    std::filesystem::path resources;        // the resource root
    std::string version;
    // Do not wait for the frame boundary; the run's clock then follows the frames (a script
    // runs fast).
    bool fast = false;
    std::optional<Script::ScriptPlayer> script;
    int battleSeed = 0;  // 0: each battle draws its own
    std::string sceneName;  // the scene the boot ends in; empty: the title
    // Null: the real clock (fast: a manual one from the real time of the start). A manual
    // clock is advanced by each frame's step.
    std::shared_ptr<eng::Clock> clock;
    const std::atomic<bool>* interrupted = nullptr;
    // Once the Runtime exists, before the boot (tests: settings); after each frame.
    std::function<void(eng::Runtime&)> beforeBoot;
    std::function<void(eng::Runtime&)> afterFrame;
};

// The exit code of the run.
int RunGame(GameRunOptions options);

}  // namespace Brevik::App
