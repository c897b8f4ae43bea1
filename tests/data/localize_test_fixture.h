/*
 * Gives a test a runtime over its own randomly named temporary folder and lets it fill the
 * localization data before the code that reads it runs. The runtime exists from construction on,
 * while the data file appears only with a call to Write.
 */
#pragma once
// A run with a data folder holding a localize.db made from the rows a test gives.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/local_database_file.h"
#include "platform/docdb/database.h"
#include "platform/runtime/runtime.h"

namespace Brevik::testing {

inline constexpr const char* kLocalizeTestPassword = "T3pwAyolg0tsAjGn";

class LocalizeFolder {
  public:
    LocalizeFolder() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("brevik-localize-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        eng::RuntimeOptions options;
        options.persistentDataPath = root_;
        runtime_ = std::make_unique<eng::Runtime>(options);
    }
    ~LocalizeFolder() {
        // The runtime goes first, while its data folder still exists. The error_code overload then
        // reports a failed removal through ec, which is ignored, so it does not throw out of the
        // destructor.
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    LocalizeFolder(const LocalizeFolder&) = delete;
    LocalizeFolder& operator=(const LocalizeFolder&) = delete;

    // Writes the data file "localize.db" with these collections (replacing an earlier one).
    void Write(const std::vector<std::pair<std::string, std::vector<nlohmann::json>>>& tables) {
        const auto folder = root_ / LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(folder);
        const auto file = folder / "localize.db";
        // Removing a file that does not exist is no error, so the first Write takes the same path
        // as a later one.
        std::filesystem::remove(file);
        eng::docdb::Database db(file, kLocalizeTestPassword, eng::docdb::OpenMode::Create);
        for (const auto& [name, rows] : tables) db.Collection(name).InsertMany(rows);
        db.Dispose();
    }

    eng::Runtime& runtime() { return *runtime_; }

  private:
    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
};

}  // namespace Brevik::testing
