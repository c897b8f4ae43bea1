#include "platform/storage/save_stores.h"

namespace eng::storage {

SaveStores::SaveStores(std::filesystem::path folder, StorageOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

SaveStore& SaveStores::Get(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (const auto it = stores_.find(name); it != stores_.end()) return *it->second;
    auto store = std::make_unique<SaveStore>(folder_, std::string(name), options_);
    return *stores_.emplace(std::string(name), std::move(store)).first->second;
}

std::vector<std::string> SaveStores::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, store] : stores_) names.push_back(name);
    return names;
}

}  // namespace eng::storage
