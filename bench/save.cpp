// The player save: a large realistic model (300 monsters, 400 items, 100 treasure maps,
// logs and purchases) serialised to its form text, written durably into the key store
// (temporary file, fsync, rename, fsync of the folder) and loaded back into a model.
// The write is timed apart: its two fsyncs dominate the wall time and depend on the disk;
// BM_SaveSerialiseAndWriteCpu gives the CPU time of a whole save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace {

using Brevik::UserData;

class SaveRun {
  public:
    SaveRun() {
        root_ =
            std::filesystem::temp_directory_path() / ("bench-save-" + std::to_string(::getpid()));
        eng::RuntimeOptions options;
        options.persistentDataPath = root_ / "persistent";
        runtime_ = std::make_unique<eng::Runtime>(options);
        // No master data here: the records of unknown maps log on every load.
        eng::log::SetLevel(eng::log::Level::Off);
        manager_.Init();
        Fill(manager_.GetUserData());
        text_ = UserData::FormToText(manager_.GetUserData().GetDto());
    }
    ~SaveRun() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Brevik::UserDataManager& manager() { return manager_; }
    const std::string& text() const { return text_; }

  private:
    static void Fill(UserData& u) {
        using GameDefine::ItemKind;
        u.SetNick("Sólveig");
        u.AddCoin(5'000'000'123);
        for (int i = 0; i < 300; ++i) u.AddMonsterEntry("m_" + std::to_string(i));
        for (int i = 0; i < 400; ++i)
            u.AddInventoryItem(i % 2 ? ItemKind::CONSUME : ItemKind::PLAYER_EQUIP, i, i % 9 + 1);
        for (int map = 1; map <= 100; ++map)
            for (int stage = 1; stage <= 10; ++stage)
                u.SetTreasureState(map, stage, (map + stage) % 4);
        for (int i = 0; i < 50; ++i) u.MarkGiftReceived(i * 3);
        for (int i = 0; i < 20; ++i) {
            u.AddRandomBoxLog(i);
            u.AddPurchase("pack_" + std::to_string(i), "GPA." + std::to_string(i * 7919));
        }
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    Brevik::UserDataManager manager_;
    std::string text_;
};

SaveRun& Run() {
    static SaveRun run;
    return run;
}

void BM_SaveSerialise(benchmark::State& state) {
    auto& run = Run();
    for (auto _ : state) {
        auto text = UserData::FormToText(run.manager().GetUserData().GetDto());
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(run.text().size());
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMillisecond);

void BM_SaveDurableWrite(benchmark::State& state) {
    auto& run = Run();
    for (auto _ : state) benchmark::DoNotOptimize(run.manager().Save());
}
BENCHMARK(BM_SaveDurableWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same save by CPU time: serialising the model, checking its text once and writing the
// store, without the time spent waiting for the disk.
void BM_SaveSerialiseAndWriteCpu(benchmark::State& state) {
    auto& run = Run();
    for (auto _ : state) benchmark::DoNotOptimize(run.manager().Save());
    state.counters["bytes"] = static_cast<double>(run.text().size());
}
BENCHMARK(BM_SaveSerialiseAndWriteCpu)->Unit(benchmark::kMillisecond);

void BM_SaveLoad(benchmark::State& state) {
    auto& run = Run();
    for (auto _ : state) {
        UserData loaded(UserData::FormFromText(run.text()));
        benchmark::DoNotOptimize(loaded.GetCoin());
    }
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
