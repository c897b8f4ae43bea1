/*
 * Keeps the table that maps an asset type and file extension to the function that makes the asset.
 * Instance() builds the one table on first use, with the built-in loaders registered by its
 * constructor. Callers ask For() for a type's loaders, pick one by extension and pass it to Run,
 * which turns failures into AssetError. Register takes the lock exclusively and lookups share it.
 */
#include "platform/resources/asset_loaders.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <stdexcept>

#include "platform/resources/asset_bundle_manifest.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/text_asset.h"

namespace eng {

struct AssetLoaderTable::State {
    mutable std::shared_mutex mutex;
    std::vector<Entry> entries;
};

AssetLoaderTable::AssetLoaderTable() : state_(std::make_shared<State>()) {
    Register(typeid(GameObjectTemplate), {".prefab.json"},
             [](const AssetSource& s) { return GameObjectTemplate::Load(s); });
    Register(typeid(AssetBundleManifest), {".manifest.json"},
             [](const AssetSource& s) { return AssetBundleManifest::FromJson(s.ParseJson()); });
    // The \"*\" entry lets any file be read as text, whatever its extension.
    Register(typeid(TextAsset), {".txt", ".json", ".bytes", ".csv", ".xml", ".yaml", "*"},
             [](const AssetSource& s) { return std::make_shared<TextAsset>(s.bytes(), s.name()); });
}

AssetLoaderTable& AssetLoaderTable::Instance() {
    static AssetLoaderTable table;
    return table;
}

void AssetLoaderTable::Register(std::type_index type, const std::vector<std::string>& extensions,
                                Loader load) {
    if (extensions.empty())
        throw std::invalid_argument("an asset loader needs at least one extension");
    if (!load) throw std::invalid_argument("an asset loader needs a function");
    // All extensions are checked before the lock and the first change, so one bad extension leaves
    // the table as it was.
    for (const auto& ext : extensions)
        if (ext != "*" &&
            (ext.size() < 2 || ext.front() != '.' || ext.find('/') != std::string::npos))
            throw std::invalid_argument("asset extension '" + ext +
                                        "' must be \".something\" or \"*\"");
    std::unique_lock lock(state_->mutex);
    for (const auto& ext : extensions) {
        auto same =
            std::find_if(state_->entries.begin(), state_->entries.end(),
                         [&](const Entry& e) { return e.type == type && e.extension == ext; });
        // Replacing in place keeps the entry's position in the order and at most one loader per
        // type and extension.
        if (same != state_->entries.end())
            same->load = load;
        else
            state_->entries.push_back(Entry{type, ext, load});
    }
}

// Returns copies, so the lock is released before any loader runs and a loader may use the table
// itself. Two passes put \"*\" last even when it was registered first; callers that take the first
// match rely on this.
std::vector<AssetLoaderTable::Entry> AssetLoaderTable::For(std::type_index type) const {
    std::shared_lock lock(state_->mutex);
    std::vector<Entry> out;
    for (const auto& e : state_->entries)
        if (e.type == type && e.extension != "*") out.push_back(e);
    for (const auto& e : state_->entries)
        if (e.type == type && e.extension == "*") out.push_back(e);
    return out;
}

bool AssetLoaderTable::Has(std::type_index type) const {
    std::shared_lock lock(state_->mutex);
    return std::any_of(state_->entries.begin(), state_->entries.end(),
                       [&](const Entry& e) { return e.type == type; });
}

std::shared_ptr<void> AssetLoaderTable::Run(const Entry& entry, const AssetSource& source) {
    std::shared_ptr<void> made;
    try {
        made = entry.load(source);
    } catch (const AssetError&) {
        // Passed on as it is, so a MissingAssetError keeps its type and can still be told apart.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(e.what());
    } catch (...) {
        throw AssetError("the loader failed with an unknown exception");
    }
    // A null result counts as a failure, so callers can use or cache what they get without testing
    // it.
    if (!made) throw AssetError("the loader made nothing");
    return made;
}

}  // namespace eng
