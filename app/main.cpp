// The brevik executable: boots the game (the entry scene's start-up) and runs its frame
// loop on the real clock.
//   brevik [--frames N] [--data-dir DIR] [--fast] [--script FILE] [--scene NAME]
// With --scene the boot ends in the named scene instead of the title (an unknown name
// stops before the boot with exit code 2).
// With --script the run plays the file's steps (app/script/script_parser.h) without waiting
// for frame boundaries; a bad file or a failed step ends it with one line and exit code 3.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/entry/data_folder_lock.h"
#include "app/entry/sc_entry.h"
#include "app/scene_table.h"
#include "app/script/script_player.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/camera/camera_types.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/render/render_types.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/skel/skel_types.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/ui_types.h"

namespace {

constexpr double kFrameRate = 60.0;
std::atomic<bool> gInterrupted{false};

void OnSignal(int) {
    gInterrupted = true;
}

// Component types and asset loaders that templates name; static registration would be
// dropped by the linker, so the executable asks for them once.
void RegisterEngineTypes() {
    eng::ui::RegisterTypes();
    eng::anim::RegisterTypes();
    eng::skel::RegisterTypes();
    eng::audio::RegisterTypes();
    eng::physics2d::RegisterTypes();
    eng::camera::RegisterTypes();
    eng::render::RegisterTypes();
}

using Brevik::Scene::ScEntry;

bool Booting() {
    const auto report = ScEntry::CurrentReport();
    return report == nullptr || report->status == ScEntry::Status::NotStarted ||
           report->status == ScEntry::Status::Running;
}

constexpr int kUnknownSceneExitCode = 2;

int Run(long long frames, const std::filesystem::path& dataDir, bool fast,
        std::optional<Brevik::Script::ScriptPlayer> script, const std::string& sceneName) {
    // One process per data folder, for the whole run; a second one stops before the
    // runtime exists, so it writes nothing there.
    const std::filesystem::path persistent = std::filesystem::absolute(dataDir);
    std::string lockError;
    auto lock = Brevik::Scene::DataFolderLock::Acquire(persistent, lockError);
    if (!lock) {
        std::fprintf(stderr, "brevik: %s\n", lockError.c_str());
        return ScEntry::kFailureExitCode;
    }
    eng::RuntimeOptions options;
    options.persistentDataPath = persistent;
    options.streamingAssetsPath = BREVIK_STREAMING_ASSETS_DIR;
    options.resourcesPath = std::filesystem::path(BREVIK_ASSETS_DIR) / "Resources";
    options.version = BREVIK_VERSION;
    options.productName = "brevik";
    eng::Runtime runtime(options);
    auto& app = runtime.application();
    app.SetTargetFrameRate(static_cast<int>(kFrameRate));

    RegisterEngineTypes();
    eng::services::Services::Of(runtime).localUrls().SetHandler(
        [](const std::string& url) { std::printf("brevik: open URL %s\n", url.c_str()); });

    auto& scenes = runtime.Service<eng::SceneManager>();
    Brevik::Scene::RegisterScenes();
    if (!sceneName.empty()) {
        if (!scenes.IsRegistered(sceneName) || sceneName == ScEntry::kSceneName) {
            std::fprintf(stderr, "brevik: no scene %s to start in\n", sceneName.c_str());
            return kUnknownSceneExitCode;
        }
        ScEntry::SetNextSceneName(sceneName);
    }
    scenes.LoadScene(ScEntry::kSceneName);

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kFrameRate));
    auto next = Clock::now();
    auto last = next;
    long long reported = 0;
    // A short run still finishes the start-up (it takes a few frames), within bounds.
    constexpr long long kBootFrameLimit = 600;
    for (long long n = 0; frames <= 0 || n < frames || (Booting() && n < kBootFrameLimit); ++n) {
        if (app.isQuitting() || gInterrupted) break;
        float dt = static_cast<float>(1.0 / kFrameRate);
        if (!fast) {
            next += step;
            std::this_thread::sleep_until(next);
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (now - next > std::chrono::seconds(1))
                next = now;  // after a long stall, do not race to catch up
        }
        runtime.Tick(dt);
        if (script) {
            const auto state = script->Advance();
            if (state == Brevik::Script::ScriptPlayer::State::Failed) {
                std::fprintf(stderr, "brevik: %s\n", script->failure().c_str());
                return Brevik::Script::ScriptPlayer::kFailureExitCode;
            }
            if (state == Brevik::Script::ScriptPlayer::State::Quit) app.Quit(0);
        }
        auto second = static_cast<long long>(runtime.time().unscaledTimeAsDouble());
        if (second > reported) {
            reported = second;
            std::fprintf(stderr, "brevik: frame %lld, %.1f s\n",
                         static_cast<long long>(runtime.time().frameCount()),
                         runtime.time().unscaledTimeAsDouble());
        }
    }
    if (gInterrupted)
        std::fprintf(stderr, "brevik: interrupted after %lld frames\n",
                     static_cast<long long>(runtime.time().frameCount()));
    return app.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Brevik: runs the game headless on the real clock at 60 frames a second."};
    long long frames = 0;
    std::string dataDir = "./brevik-data";
    bool fast = false;
    cli.add_option("--frames", frames, "Stop after N frames (0: run until the game quits)")
        ->check(CLI::Range(0LL, 1000000000000LL));
    cli.add_option("--data-dir", dataDir, "Folder for the persistent data (created if missing)")
        ->capture_default_str();
    cli.add_flag("--fast", fast, "Do not wait for the frame boundary (scripted runs)");
    std::string scriptFile;
    cli.add_option("--script", scriptFile,
                   "Play the steps of FILE (tap, key, wait, wait-scene, wait-dialog, "
                   "wait-closed, quit); exit 3 when a step fails");
    std::string sceneName;
    cli.add_option("--scene", sceneName,
                   "After the boot, change to the scene NAME instead of the title");
    CLI11_PARSE(cli, argc, argv);

    std::optional<Brevik::Script::ScriptPlayer> script;
    if (!scriptFile.empty()) {
        try {
            const auto text = eng::storage::ReadFile(scriptFile);
            if (!text) throw Brevik::Script::ScriptError(scriptFile + ": no such file");
            script.emplace(Brevik::Script::ParseScript(*text, scriptFile), scriptFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brevik: %s\n", e.what());
            return Brevik::Script::ScriptPlayer::kFailureExitCode;
        }
        fast = true;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        return Run(frames, dataDir, fast, std::move(script), sceneName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brevik: error: %s\n", e.what());
        return 1;
    }
}
