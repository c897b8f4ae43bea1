#pragma once
// The save stores of one folder, by name: Get(name) makes the store on first use (not
// loaded) and hands out the same store afterwards, so no two instances of one name exist.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/save_store.h"

namespace eng::storage {

class SaveStores {
  public:
    explicit SaveStores(std::filesystem::path folder, StorageOptions options = {});
    SaveStores(const SaveStores&) = delete;
    SaveStores& operator=(const SaveStores&) = delete;

    // std::invalid_argument for a name that is not valid (see SaveStore::ValidateName).
    // The reference lives as long as this object.
    SaveStore& Get(std::string_view name);
    // Names of the stores handed out so far.
    std::vector<std::string> Names() const;
    const std::filesystem::path& folder() const noexcept { return folder_; }

  private:
    std::filesystem::path folder_;
    StorageOptions options_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<SaveStore>, std::less<>> stores_;
};

}  // namespace eng::storage
