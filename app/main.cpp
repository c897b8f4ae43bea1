// The brevik executable: boots the game (the entry scene's start-up) and runs its frame
// loop on the real clock.
//   brevik [--frames N] [--data-dir DIR] [--fast]
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "app/battle/sc_battle.h"
#include "app/entry/sc_entry.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/camera/camera_types.h"
#include "platform/core/ref.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/render/render_types.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/skel/skel_types.h"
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

void RegisterScenes(eng::SceneManager& scenes, eng::Ref<ScEntry>& entry) {
    scenes.Register(ScEntry::kSceneName, [&entry](eng::Scene scene) {
        entry = eng::Ref<ScEntry>(ScEntry::BuildScene(scene));
    });
}

bool Booting(const eng::Ref<ScEntry>& entry) {
    const ScEntry* e = entry.get();
    return e == nullptr || e->status() == ScEntry::Status::NotStarted ||
           e->status() == ScEntry::Status::Running;
}

int Run(long long frames, const std::filesystem::path& dataDir, bool fast) {
    eng::RuntimeOptions options;
    options.persistentDataPath = std::filesystem::absolute(dataDir);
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
    eng::Ref<ScEntry> entry;
    RegisterScenes(scenes, entry);
    Brevik::ScBattle::Register();
    scenes.LoadScene(ScEntry::kSceneName);

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kFrameRate));
    auto next = Clock::now();
    auto last = next;
    long long reported = 0;
    // A short run still finishes the start-up (it takes a few frames), within bounds.
    constexpr long long kBootFrameLimit = 600;
    for (long long n = 0; frames <= 0 || n < frames || (Booting(entry) && n < kBootFrameLimit);
         ++n) {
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
    CLI11_PARSE(cli, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        return Run(frames, dataDir, fast);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brevik: error: %s\n", e.what());
        return 1;
    }
}
