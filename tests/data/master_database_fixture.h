#pragma once
// A run over fresh temporary folders: "persistent" (the data folder lives under it) and
// "package" (the app package's data files). Data files are written with eng::docdb from
// the tables a test gives; the run's password setting is the test password.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "platform/docdb/database.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace Brevik::testing {

// A raw 256-bit key: the database skips the key derivation, so the many opens of these
// tests stay fast; the open path is the same as with a password.
inline constexpr const char* kMasterTestPassword =
    "x'5A1F3C9E2B7D4A6081C3E5F7092B4D6F8A1C3E5079B2D4F6A8C0E2F4A6B8D0E1'";

using Tables = std::vector<std::pair<std::string, std::vector<nlohmann::json>>>;

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Writes a document-database file holding the tables (replacing any file there).
inline void WriteDatabase(const std::filesystem::path& path, const Tables& tables,
                          const std::string& password = kMasterTestPassword) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    eng::docdb::Database db(path, password, eng::docdb::OpenMode::Create);
    for (const auto& [name, rows] : tables) db.Collection(name).InsertMany(rows);
    db.Dispose();
}

// Memory-backed when the machine has it: the data files are written with many syncs.
inline std::filesystem::path ScratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A persistent data folder (a scratch folder named "<prefix>-<random>") that outlives the
// runs started on it; removed with the object.
class PersistentFolder {
  public:
    explicit PersistentFolder(const std::string& prefix) {
        std::random_device rd;
        root_ = ScratchRoot() / (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~PersistentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    PersistentFolder(const PersistentFolder&) = delete;
    PersistentFolder& operator=(const PersistentFolder&) = delete;
    const std::filesystem::path& root() const { return root_; }
    // The data folder ("FennData"), or a file in it.
    std::filesystem::path data(const std::string& name = {}) const {
        return name.empty() ? root_ / "FennData" : root_ / "FennData" / name;
    }

  private:
    std::filesystem::path root_;
};

class DataRun {
  public:
    explicit DataRun(std::filesystem::path streamingAssets = {},
                     std::filesystem::path resources = {}) {
        std::random_device rd;
        root_ =
            ScratchRoot() / ("brevik-data-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "package");
        eng::RuntimeOptions options;
        options.persistentDataPath = root_ / "persistent";
        options.streamingAssetsPath =
            streamingAssets.empty() ? root_ / "package" : std::move(streamingAssets);
        options.resourcesPath = std::move(resources);
        runtime_ = std::make_unique<eng::Runtime>(options);
        if (options.resourcesPath.empty())
            GameSettings::Current().Use(
                eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
    }
    ~DataRun() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DataRun(const DataRun&) = delete;
    DataRun& operator=(const DataRun&) = delete;

    eng::Runtime& runtime() { return *runtime_; }
    std::filesystem::path persistent() const { return root_ / "persistent"; }
    std::filesystem::path package() const { return root_ / "package"; }
    std::filesystem::path dataFolder() const {
        return persistent() / LocalDatabaseFile::kDataFolderName;
    }

    void WriteDataFile(const std::string& name, const Tables& tables) {
        WriteDatabase(dataFolder() / name, tables);
    }
    void WritePackageFile(const std::string& name, const Tables& tables) {
        WriteDatabase(package() / name, tables);
    }

  private:
    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
};

}  // namespace Brevik::testing
