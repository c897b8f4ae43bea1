// Data load: opening a document database (the key derivation dominates) apart from
// reading a 10,000-document collection out of it, plus the indexed lookups.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/docdb/docdb.h"

namespace {

using eng::docdb::Database;
using eng::docdb::OpenMode;
using nlohmann::json;

constexpr const char* kPassword = "Kv7Rq2Lm9Xw4Tz8B";
constexpr int kDocuments = 10000;

std::vector<json> MonsterRows() {
    std::vector<json> rows;
    rows.reserve(kDocuments);
    for (int i = 0; i < kDocuments; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "M%05d", i);
        rows.push_back(
            {{"MonsterId", id},
             {"MonsterIndex", i},
             {"Cost", 5 + i % 40},
             {"Grade", 1 + i % 6},
             {"Element", i % 3 == 0 ? "Fire" : (i % 3 == 1 ? "Water" : "Wood")},
             {"Hp", 1000 + i},
             {"Atk", 100 + i % 500},
             {"Def", 80 + i % 300},
             {"Speed", 1.0 + (i % 10) * 0.05},
             {"CritRate", 0.05 + (i % 20) * 0.01},
             {"Skills", {"S" + std::to_string(i % 97), "S" + std::to_string(i % 89), "P1"}},
             {"Name", std::string("몬스터 ") + id},
             {"Desc", "A monster of the sample set, used for data-load timing."},
             {"EvolutionId", "E" + std::to_string(i / 3)},
             {"IsLimited", i % 50 == 0}});
    }
    return rows;
}

// The file is written once per process and removed at exit.
class SampleFile {
  public:
    static const std::filesystem::path& Path() {
        static SampleFile file;
        return file.path_;
    }

  private:
    SampleFile() {
        folder_ =
            std::filesystem::temp_directory_path() / ("bench-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "masterdb.db";
        Database db(path_, kPassword, OpenMode::Create);
        db.Collection("MonsterMaster").InsertMany(MonsterRows());
    }
    ~SampleFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// Open + the first statement: the whole key derivation.
void BM_OpenWithPassword(benchmark::State& state) {
    const auto& path = SampleFile::Path();
    for (auto _ : state) {
        Database db(path, kPassword);
        benchmark::DoNotOptimize(db.IsOpen());
    }
}
BENCHMARK(BM_OpenWithPassword)->Unit(benchmark::kMillisecond);

// Reading the whole collection on an open file (as the master-data caches do).
void BM_FindAll10000(benchmark::State& state) {
    Database db(SampleFile::Path(), kPassword);
    auto monsters = db.Collection("MonsterMaster");
    for (auto _ : state) {
        auto rows = monsters.FindAll();
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
    state.counters["documents"] = kDocuments;
}
BENCHMARK(BM_FindAll10000)->Unit(benchmark::kMillisecond);

// One lookup by a unique text field (file-based lookups do this each time).
void BM_FindOneByText(benchmark::State& state) {
    Database db(SampleFile::Path(), kPassword);
    auto monsters = db.Collection("MonsterMaster");
    int i = 0;
    for (auto _ : state) {
        char id[16];
        std::snprintf(id, sizeof id, "M%05d", (i++ * 7919) % kDocuments);
        auto row = monsters.FindOne("MonsterId", id);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_FindOneByText)->Unit(benchmark::kMicrosecond);

// Many matches by an int field: 250 of the 10,000 rows.
void BM_FindByInt(benchmark::State& state) {
    Database db(SampleFile::Path(), kPassword);
    auto monsters = db.Collection("MonsterMaster");
    for (auto _ : state) {
        auto rows = monsters.Find("Cost", 12);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FindByInt)->Unit(benchmark::kMicrosecond);

// Writing the collection into a new file, as the build tool does (includes one open).
void BM_InsertMany10000(benchmark::State& state) {
    auto rows = MonsterRows();
    auto path = SampleFile::Path().parent_path() / "written.db";
    for (auto _ : state) {
        std::filesystem::remove(path);
        Database db(path, kPassword, OpenMode::Create);
        db.Collection("MonsterMaster").InsertMany(rows);
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_InsertMany10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
