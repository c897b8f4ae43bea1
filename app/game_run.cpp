#include "app/game_run.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/battle/battle_scene_args.h"
#include "app/entry/data_folder_lock.h"
#include "app/entry/sc_entry.h"
#include "app/scene_table.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/camera/camera_types.h"
#include "platform/log/log.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/render/render_types.h"
#include "platform/runtime/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/skel/skel_types.h"
#include "platform/ui/ui_types.h"

namespace Brevik::App {

namespace {

constexpr double kFrameRate = 60.0;

// Component types and asset loaders that templates name; static registration would be
// dropped by the linker, so the run asks for them once.
void RegisterEngineTypes() {
    eng::ui::RegisterTypes();
    eng::anim::RegisterTypes();
    eng::skel::RegisterTypes();
    eng::audio::RegisterTypes();
    eng::physics2d::RegisterTypes();
    eng::camera::RegisterTypes();
    eng::render::RegisterTypes();
}

using Scene::ScEntry;

bool Booting() {
    const auto report = ScEntry::CurrentReport();
    return report == nullptr || report->status == ScEntry::Status::NotStarted ||
           report->status == ScEntry::Status::Running;
}

}  // namespace

int RunGame(GameRunOptions options) {
    // One process per data folder, for the whole run; a second one stops before the
    // runtime exists, so it writes nothing there.
    const std::filesystem::path persistent = std::filesystem::absolute(options.dataDir);
    std::string lockError;
    auto lock = Scene::DataFolderLock::Acquire(persistent, lockError);
    if (!lock) {
        std::fprintf(stderr, "brevik: %s\n", lockError.c_str());
        return ScEntry::kFailureExitCode;
    }
    eng::RuntimeOptions runtimeOptions;
    runtimeOptions.persistentDataPath = persistent;
    runtimeOptions.streamingAssetsPath = options.streamingAssets;
    runtimeOptions.resourcesPath = options.resources;
    runtimeOptions.version = options.version;
    runtimeOptions.productName = "brevik";
    const bool fast = options.fast || options.script.has_value();
    // Running faster than the frames' real time, real-time waits (typing, result pauses,
    // time limits) would race the game's clock and a scripted play would end differently
    // from run to run: the clock follows the frames instead, from the real time of the start.
    if (options.clock)
        runtimeOptions.clock = options.clock;
    else if (fast)
        runtimeOptions.clock = std::make_shared<eng::ManualClock>(std::chrono::system_clock::now());
    eng::Runtime runtime(runtimeOptions);
    auto& app = runtime.application();
    app.SetTargetFrameRate(static_cast<int>(kFrameRate));
    if (options.battleSeed != 0) runtime.Service<BattleSeedSetting>().seed = options.battleSeed;

    RegisterEngineTypes();
    if (options.beforeBoot) options.beforeBoot(runtime);
    eng::services::Services::Of(runtime).localUrls().SetHandler(
        [](const std::string& url) { std::printf("brevik: open URL %s\n", url.c_str()); });

    auto& scenes = runtime.Service<eng::SceneManager>();
    Scene::RegisterScenes();
    if (!options.sceneName.empty()) {
        if (!scenes.IsRegistered(options.sceneName) || options.sceneName == ScEntry::kSceneName) {
            std::fprintf(stderr, "brevik: no scene %s to start in\n", options.sceneName.c_str());
            return kUnknownSceneExitCode;
        }
        ScEntry::SetNextSceneName(options.sceneName);
    }
    scenes.LoadScene(ScEntry::kSceneName);

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kFrameRate));
    auto next = Clock::now();
    auto last = next;
    long long reported = 0;
    std::string sceneName;
    // A short run still finishes the start-up (it takes a few frames), within bounds.
    constexpr long long kBootFrameLimit = 600;
    const long long frames = options.frames;
    for (long long n = 0; frames <= 0 || n < frames || (Booting() && n < kBootFrameLimit); ++n) {
        if (app.isQuitting() || (options.interrupted && *options.interrupted)) break;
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
        if (const std::string& active = scenes.GetActiveScene().name(); active != sceneName) {
            sceneName = active;
            eng::log::Get("app")->info("scene: {}", sceneName);
        }
        if (options.afterFrame) options.afterFrame(runtime);
        if (options.script) {
            const auto state = options.script->Advance();
            if (state == Script::ScriptPlayer::State::Failed) {
                std::fprintf(stderr, "brevik: %s\n", options.script->failure().c_str());
                return Script::ScriptPlayer::kFailureExitCode;
            }
            if (state == Script::ScriptPlayer::State::Quit) app.Quit(0);
        }
        auto second = static_cast<long long>(runtime.time().unscaledTimeAsDouble());
        if (second > reported) {
            reported = second;
            std::fprintf(stderr, "brevik: frame %lld, %.1f s\n",
                         static_cast<long long>(runtime.time().frameCount()),
                         runtime.time().unscaledTimeAsDouble());
        }
    }
    if (options.interrupted && *options.interrupted)
        std::fprintf(stderr, "brevik: interrupted after %lld frames\n",
                     static_cast<long long>(runtime.time().frameCount()));
    return app.exitCode();
}

}  // namespace Brevik::App
