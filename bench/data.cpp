// Data load: opening a document database (the key derivation dominates) apart from
// reading a 10,000-document collection out of it, plus the indexed lookups; and the
// game's own start: both sample data files opened and every master-data cache filled,
// with the key derivation timed apart from the rest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "platform/docdb/docdb.h"
#include "platform/runtime/runtime.h"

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

// ---- The game's data files (the built sample content).

const std::filesystem::path kPackage = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
// A raw 256-bit key: opens without key derivation, so the rest can be timed alone.
constexpr const char* kRawKey =
    "x'8E41C07A2D5B96F3E1A84C27D09B6F5A3C81E7D24B90A6F1C35E82D7A94B06F2'";

// A run whose package is the built sample, and raw-key copies of the sample files.
class SampleRun {
  public:
    SampleRun() {
        root_ = std::filesystem::temp_directory_path() /
                ("bench-game-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "raw");
        eng::RuntimeOptions options;
        options.persistentDataPath = root_ / "persistent";
        options.streamingAssetsPath = kPackage;
        options.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime_ = std::make_unique<eng::Runtime>(options);
        password_ = Brevik::GameSettings::Current().settings().GetString("docdb.password", "");
        for (const char* name : {"masterdb.db", "localize.db"}) CopyWithRawKey(name);
    }
    ~SampleRun() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& password() const { return password_; }
    std::filesystem::path DataFolder() const {
        return root_ / "persistent" / Brevik::LocalDatabaseFile::kDataFolderName;
    }
    // Puts the sample files (or their raw-key copies) into the data folder.
    void Install(bool rawKey) const {
        std::filesystem::create_directories(DataFolder());
        for (const char* name : {"masterdb.db", "localize.db"})
            std::filesystem::copy_file(rawKey ? root_ / "raw" / name : kPackage / name,
                                       DataFolder() / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

  private:
    void CopyWithRawKey(const char* name) {
        Database from(kPackage / name, password_);
        Database to(root_ / "raw" / name, kRawKey, OpenMode::Create);
        for (const auto& collection : from.CollectionNames()) {
            auto rows = from.Collection(collection).FindAll();
            to.Collection(collection).InsertMany(rows);
        }
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::string password_;
};

std::size_t CachedRows(const Brevik::MasterDatabase& db) {
    std::size_t n = db.MonstersById.size() + db.MonstersByIndex.size() + db.MissionsById.size() +
                    db.PassivesByKey.size() + db.MonTypeRefsByType.size() +
                    db.TreasuresByMap.size() + db.PvpServers.size() + db.PvpDifficulties.size() +
                    db.PvpTopRewards.size() + db.PvpRatioRewards.size() + db.Maps.size() +
                    db.Gifts.size() + db.Events.size() + db.StageClearRewards.size() +
                    db.IndexedMonsters.size() + db.MonstersByCostRank.size();
    for (const auto& [key, rows] : db.EvolutionsByKey) n += rows.size();
    for (const auto& [key, rows] : db.StageGroupsById) n += rows.size();
    for (const auto& [key, rows] : db.CommonTablesByKey) n += rows.size();
    return n;
}

// The key derivation alone: one open (and first read) of the sample master data.
void BM_SampleKeyDerivation(benchmark::State& state) {
    SampleRun run;
    for (auto _ : state) {
        Database db(kPackage / "masterdb.db", run.password());
        benchmark::DoNotOptimize(db.IsOpen());
    }
}
BENCHMARK(BM_SampleKeyDerivation)->Unit(benchmark::kMillisecond);

// Both data files opened as the game opens them (working copies, every cache of the
// master data filled, the texts' tables read), without the key derivation.
void BM_OpenBothDataFilesWithoutKeyDerivation(benchmark::State& state) {
    SampleRun run;
    run.Install(true);
    Brevik::MasterDatabase master;
    Brevik::LocalizeManager texts;
    master.SetPassword(kRawKey);
    texts.SetPassword(kRawKey);
    for (auto _ : state) {
        master.Open();
        texts.Open();
    }
    state.counters["cached_rows"] = static_cast<double>(CachedRows(master));
    state.counters["monsters"] = static_cast<double>(master.MonstersById.size());
}
BENCHMARK(BM_OpenBothDataFilesWithoutKeyDerivation)->Unit(benchmark::kMillisecond);

// The whole start-up open: both files with the real password (two key derivations).
void BM_OpenBothDataFiles(benchmark::State& state) {
    SampleRun run;
    run.Install(false);
    Brevik::MasterDatabase master;
    Brevik::LocalizeManager texts;
    for (auto _ : state) {
        master.Open();
        texts.Open();
    }
    state.counters["cached_rows"] = static_cast<double>(CachedRows(master));
}
BENCHMARK(BM_OpenBothDataFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
