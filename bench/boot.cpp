// Start-up: the entry scene's whole boot (key store, context, data folder, both data files
// with every master-data cache, the managers and the player's save), from a new data folder
// and from one an earlier start prepared, in milliseconds; and the key derivations of the
// two data files apart, one after the other and side by side as the boot runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "app/entry/sc_entry.h"
#include "bench/boot_support.h"
#include "app/scene_table.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;
using Brevik::Scene::ScEntry;

using bench_boot::kPackage;
using bench_boot::MakeRuntime;

fs::path Scratch(const std::string& name) {
    return bench_boot::Scratch("boot", name);
}

// One whole start on the folder, through the scene table as the executable starts; the
// step times of the report go into `steps`.
bool BootOnce(const fs::path& persistent, std::map<std::string, double>& steps) {
    auto runtime = MakeRuntime(persistent);
    Brevik::Scene::RegisterScenes();
    eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
    std::shared_ptr<const ScEntry::Report> report;
    for (int frame = 0; frame < 60; ++frame) {
        runtime->Tick(1.0f / 60);
        report = ScEntry::CurrentReport();
        if (!report) continue;
        if (report->status == ScEntry::Status::Failed) return false;
        if (report->status == ScEntry::Status::Succeeded) break;
    }
    if (!report) return false;
    for (const auto& step : report->steps) steps[step.step] = step.milliseconds;
    return report->status == ScEntry::Status::Succeeded;
}

void Report(benchmark::State& state, const std::map<std::string, double>& steps) {
    for (const auto& [name, ms] : steps) state.counters[name + " ms"] = ms;
}

void BM_BootNewFolder(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("new");
    std::map<std::string, double> steps;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(folder, ec);
        state.ResumeTiming();
        if (!BootOnce(folder, steps)) state.SkipWithError("the start-up failed");
    }
    Report(state, steps);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_BootNewFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BootExistingFolder(benchmark::State& state) {
    eng::log::SetLevel(eng::log::Level::Warn);
    const fs::path folder = Scratch("existing");
    std::map<std::string, double> steps;
    if (!BootOnce(folder, steps)) state.SkipWithError("the first start-up failed");
    for (auto _ : state)
        if (!BootOnce(folder, steps)) state.SkipWithError("the start-up failed");
    Report(state, steps);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_BootExistingFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two data files' key derivations as the boot prepares them (no open).
struct Keys {
    Keys() : folder(Scratch("keys")), runtime(MakeRuntime(folder)) {
        fs::create_directories(folder / "FennData");
        for (const char* name : {"masterdb.db", "localize.db"})
            fs::copy_file(kPackage / name, folder / "FennData" / name,
                          fs::copy_options::overwrite_existing);
    }
    ~Keys() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::unique_ptr<eng::Runtime> runtime;
    Brevik::MasterDatabase master;
    Brevik::LocalizeManager texts;
};

void BM_KeyDerivationOneFile(benchmark::State& state) {
    Keys keys;
    auto job = keys.master.PrepareKeyDerivation();
    for (auto _ : state) {
        auto key = job();
        if (!key) state.SkipWithError("no key derived");
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_KeyDerivationOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyDerivationBothInTurn(benchmark::State& state) {
    Keys keys;
    auto master = keys.master.PrepareKeyDerivation();
    auto texts = keys.texts.PrepareKeyDerivation();
    for (auto _ : state) {
        auto a = master();
        auto b = texts();
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_KeyDerivationBothInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyDerivationBothSideBySide(benchmark::State& state) {
    Keys keys;
    auto master = keys.master.PrepareKeyDerivation();
    auto texts = keys.texts.PrepareKeyDerivation();
    for (auto _ : state) {
        auto a = std::async(std::launch::async, master);
        auto b = texts();
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(a.get());
    }
}
BENCHMARK(BM_KeyDerivationBothSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
