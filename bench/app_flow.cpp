// The app's road from start to the title scene: the boot scene's start-up, the fade and the
// title scene active with no change running, from a new data folder and from one an
// earlier start prepared. Prints milliseconds of the whole road, the frames it took and
// the two key derivations apart (most of a start's cost). Then a steady title frame with
// its monsters walking, and a 20-step tutorial group played 100 times on the title: the
// microseconds of a frame and the live objects before and after. Then the road on to the
// main scene for a returning player and a steady main-scene frame with its allocations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "alloc_counter.h"
#include "app/entry/sc_entry.h"
#include "app/main/sc_main.h"
#include "app/go_tutorial_manager.h"
#include "data/game_define.h"
#include "app/title/sc_title.h"
#include "bench/boot_support.h"
#include "app/scene_table.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/tutorial_access.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/frame_profile.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;
using Brevik::Scene::ScEntry;
using Clock = std::chrono::steady_clock;

using bench_boot::kPackage;
using bench_boot::MakeRuntime;

fs::path Scratch(const std::string& name) {
    return bench_boot::Scratch("flow", name);
}

struct Road {
    bool reached = false;
    int frames = 0;
    double milliseconds = 0;
    double keysMilliseconds = 0;  // the key derivations inside the boot's open step
};

// One start, frames of 1/60 s until the title scene is active and no change runs.
Road ToTitle(const fs::path& persistent) {
    Road road;
    const auto start = Clock::now();
    auto runtime = MakeRuntime(persistent);
    Brevik::Scene::RegisterScenes();
    auto& scenes = eng::SceneManager::Current();
    scenes.LoadScene(ScEntry::kSceneName);
    for (; road.frames < 600; ++road.frames) {
        runtime->Tick(1.0f / 60);
        const auto report = ScEntry::CurrentReport();
        if (report && report->status == ScEntry::Status::Failed) break;
        if (scenes.GetActiveScene().name() == ScEntry::kTitleSceneName &&
            !Brevik::GameContext::SceneMover().IsLoading()) {
            road.reached = true;
            ++road.frames;
            break;
        }
    }
    road.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (const auto report = ScEntry::CurrentReport())
        for (const auto& step : report->steps)
            if (step.step == "open databases") road.keysMilliseconds = step.milliseconds;
    return road;
}

void Report(benchmark::State& state, const Road& road) {
    state.counters["frames"] = road.frames;
    state.counters["road ms"] = road.milliseconds;
    state.counters["open databases ms"] = road.keysMilliseconds;
}

void BM_ToTitleNewFolder(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("new");
    Road road;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(folder, ec);
        state.ResumeTiming();
        road = ToTitle(folder);
        if (!road.reached) state.SkipWithError("the title scene was not reached");
    }
    Report(state, road);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ToTitleNewFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToTitleExistingFolder(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("existing");
    Road road = ToTitle(folder);
    if (!road.reached) state.SkipWithError("the first start did not reach the title");
    for (auto _ : state) {
        road = ToTitle(folder);
        if (!road.reached) state.SkipWithError("the title scene was not reached");
    }
    Report(state, road);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ToTitleExistingFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two data files' key derivations apart, as the boot runs them (no open).
void BM_KeyDerivationsApart(benchmark::State& state) {
    const fs::path folder = Scratch("keys");
    {
        auto runtime = MakeRuntime(folder);
        fs::create_directories(folder / "FennData");
        for (const char* name : {"masterdb.db", "localize.db"})
            fs::copy_file(kPackage / name, folder / "FennData" / name,
                          fs::copy_options::overwrite_existing);
        Brevik::MasterDatabase master;
        Brevik::LocalizeManager texts;
        auto a = master.PrepareKeyDerivation();
        auto b = texts.PrepareKeyDerivation();
        for (auto _ : state) {
            auto ka = a();
            auto kb = b();
            benchmark::DoNotOptimize(ka);
            benchmark::DoNotOptimize(kb);
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_KeyDerivationsApart)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t LiveObjects() {
    return eng::Object::FindObjectsOfType<eng::Transform>(true).size();
}

// Frames until the title is ready to tap; null when it never is.
Brevik::Scene::ScTitle* ReadyTitle(eng::Runtime& runtime) {
    for (int i = 0; i < 600; ++i) {
        auto* title = eng::Object::FindObjectOfType<Brevik::Scene::ScTitle>();
        if (title && title->IsReady()) return title;
        runtime.Tick(1.0f / 60);
    }
    return nullptr;
}

void BM_TitleFrame(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("title");
    {
        auto runtime = MakeRuntime(folder);
        Brevik::Scene::RegisterScenes();
        Brevik::Scene::ScTitle::SetRandomSeed(5);
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        auto* title = ReadyTitle(*runtime);
        if (!title) {
            state.SkipWithError("the title was not reached");
        } else {
            for (int i = 0; i < 240; ++i) runtime->Tick(1.0f / 60);  // every monster out
            const std::size_t before = LiveObjects();
            for (auto _ : state) runtime->Tick(1.0f / 60);
            state.counters["monsters"] = title->SpawnedCount();
            state.counters["live before"] = static_cast<double>(before);
            state.counters["live after"] = static_cast<double>(LiveObjects());
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TutorialGroupOnTheTitle(benchmark::State& state) {
    using Kind = GameDefine::TutorialStepKind;
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("tutorial");
    {
        auto runtime = MakeRuntime(folder);
        Brevik::Scene::RegisterScenes();
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        if (!ReadyTitle(*runtime)) {
            state.SkipWithError("the title was not reached");
        } else {
            std::vector<Brevik::TutorialStep> steps;
            for (int i = 0; i < 5; ++i) {
                steps.emplace_back(Kind::BOX, "TitleCanvas/txt_version", std::nullopt);
                steps.emplace_back(Kind::BOX_CLEAR, "", std::nullopt);
                steps.emplace_back(Kind::DELAY, "0.05", std::nullopt);
                steps.emplace_back(Kind::WAIT_SCENE_MOVE, "ScTitle", std::nullopt);
            }
            auto* runner = Brevik::GameContext::Tutorial().GetTutorialManager();
            for (int i = 0; i < 60; ++i) runtime->Tick(1.0f / 60);  // the change's cover goes
            {
                // One group first: what the first run makes once is not counted as growth.
                bool warm = false;
                runner->TutorialStart(900, steps, [&warm](bool) { warm = true; });
                for (int i = 0; i < 100000 && !warm; ++i) runtime->Tick(1.0f / 60);
                for (int i = 0; i < 30; ++i) runtime->Tick(1.0f / 60);
            }
            const std::size_t before = LiveObjects();
            long long frames = 0;
            int groups = 0;
            const auto start = Clock::now();
            for (auto _ : state) {
                for (int run = 0; run < 100; ++run) {
                    bool ended = false;
                    runner->TutorialStart(900, steps, [&ended](bool) { ended = true; });
                    while (!ended && frames < 10000000) {
                        runtime->Tick(1.0f / 60);
                        ++frames;
                    }
                    groups += ended ? 1 : 0;
                }
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            for (int i = 0; i < 30; ++i) runtime->Tick(1.0f / 60);  // the camera's last hide
            state.counters["groups"] = groups;
            state.counters["us per frame"] = frames > 0 ? us / static_cast<double>(frames) : 0;
            state.counters["live before"] = static_cast<double>(before);
            state.counters["live after"] = static_cast<double>(LiveObjects());
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TutorialGroupOnTheTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A player past the first tutorials, saved in `folder`: its main scene enters without
// starting a battle.
bool PrepareReturningPlayer(const fs::path& folder) {
    auto runtime = MakeRuntime(folder);
    Brevik::Scene::RegisterScenes();
    eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
    if (!ReadyTitle(*runtime)) return false;
    auto& manager = Brevik::GameContext::UserDataManager();
    Brevik::UserData::DTO form = manager.GetUserData().GetDto();
    form.exp = 10;
    form.tuto = {1, 2};
    manager.ReplaceUserData(std::make_unique<Brevik::UserData>(form));
    return true;
}

struct MainRun {
    std::unique_ptr<eng::Runtime> runtime;
    Road road;
};

// One start on a prepared folder: the title, its start button, frames of 1/60 s until the
// main scene's entry is over and no change runs.
MainRun ToMain(const fs::path& folder) {
    MainRun run;
    const auto start = Clock::now();
    run.runtime = MakeRuntime(folder);
    Brevik::Scene::RegisterScenes();
    eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
    Brevik::Scene::ScTitle* title = ReadyTitle(*run.runtime);
    if (title == nullptr) return run;
    title->OnClickStart();
    for (; run.road.frames < 1200; ++run.road.frames) {
        run.runtime->Tick(1.0f / 60);
        const auto* main = Brevik::Scene::ScMain::Current();
        if (main && main->EntryDone() && !main->IsSwapping() &&
            !Brevik::GameContext::SceneMover().IsLoading()) {
            run.road.reached = true;
            ++run.road.frames;
            break;
        }
    }
    run.road.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (const auto report = ScEntry::CurrentReport())
        for (const auto& step : report->steps)
            if (step.step == "open databases") run.road.keysMilliseconds = step.milliseconds;
    return run;
}

// Boot to the main scene (aim: under 200 ms), the title's tap included.
void BM_ToMainExistingFolder(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("main");
    if (!PrepareReturningPlayer(folder)) state.SkipWithError("the first start did not reach the title");
    Road road;
    for (auto _ : state) {
        MainRun run = ToMain(folder);
        road = run.road;
        state.PauseTiming();
        run.runtime.reset();
        state.ResumeTiming();
        if (!road.reached) state.SkipWithError("the main scene was not reached");
    }
    state.SetLabel("aim: under 200 ms");
    Report(state, road);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ToMainExistingFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A steady main-scene frame: the board, the menu, the top bar (aim: under 100 µs, no
// allocation).
void BM_MainFrame(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("mainframe");
    {
        MainRun run;
        if (PrepareReturningPlayer(folder)) run = ToMain(folder);
        if (!run.road.reached) {
            state.SkipWithError("the main scene was not reached");
        } else {
            for (int i = 0; i < 600; ++i) run.runtime->Tick(1.0f / 60);  // its tweens settle
            eng::FrameProfile profile;
            run.runtime->SetProfile(&profile);
            long long frames = 0;
            const long long before = gAllocations.load();
            for (auto _ : state) {
                run.runtime->Tick(1.0f / 60);
                ++frames;
            }
            const long long allocations = gAllocations.load() - before;
            run.runtime->SetProfile(nullptr);
            state.SetLabel("aim: 100 us and 0 allocs per frame");
            state.counters["allocs_per_frame"] =
                static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
            const double perFrame =
                profile.frames > 0 ? 1e6 / static_cast<double>(profile.frames) : 0.0;
            for (int i = 0; i < eng::kFrameSegmentCount; ++i)
                if (const double us = profile.seconds[i] * perFrame; us >= 1.0)
                    state.counters[std::string(eng::FrameSegmentName(static_cast<eng::FrameSegment>(i))) +
                                   "_us"] = us;
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_MainFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
