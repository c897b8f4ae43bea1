#pragma once
// AssetBundle: a set of named assets in one downloaded file, a JSON document:
//   {"name": "bundle/dlg_shop",
//    "assets": [{"name": "dlg_shop", "ext": ".prefab.json", "json": {...template...}},
//               {"name": "notes", "ext": ".txt", "text": "..."}]}
// "ext" picks the loader as a file extension would (default ".json" for "json" entries,
// ".txt" for "text" entries). Assets load on demand through the loader table and are kept
// until Unload; nested templates and asset references inside a bundle name other assets
// of the same bundle. A file that is missing or broken gives null and an error log.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/resources/asset_source.h"
#include "platform/resources/resource_request.h"
#include "platform/runtime/async_operation.h"

namespace eng {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
  public:
    explicit AssetBundleCreateRequest(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    // Null until done, and when the file could not be read as a bundle.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    void Finish(std::shared_ptr<AssetBundle> bundle) {
        bundle_ = std::move(bundle);
        Complete();
    }

  private:
    std::filesystem::path file_;
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetBundle : public AssetProvider, public std::enable_shared_from_this<AssetBundle> {
  public:
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
    // Reads the file in the resource phase of a later frame (needs a Runtime).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::filesystem::path file);
    // A bundle from its JSON text; `origin` names it in messages. Throws AssetError.
    static std::shared_ptr<AssetBundle> FromText(std::string_view text, std::string origin);

    const std::string& name() const { return name_; }
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;
    bool isLoaded() const { return loaded_; }

    // The asset of that name as T; null when absent, not loadable as T, broken, or the
    // bundle is unloaded. Same name and type twice: the same pointer.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::static_pointer_cast<T>(LoadAssetRaw(typeid(std::remove_cv_t<T>), name));
    }
    std::shared_ptr<void> LoadAssetRaw(std::type_index type, std::string_view name);
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view name) {
        return LoadAssetAsyncRaw(typeid(std::remove_cv_t<T>), name);
    }
    std::shared_ptr<ResourceRequest> LoadAssetAsyncRaw(std::type_index type, std::string_view name);

    // Forgets the bundle's contents and loaded assets; whoever holds an asset keeps it
    // either way, so the flag changes nothing.
    void Unload(bool unloadAllLoadedObjects);

    std::shared_ptr<void> LoadDependency(std::type_index type, std::string_view path) override;

  private:
    AssetBundle() = default;
    struct Entry {
        std::string name;
        std::string extension;
        std::string bytes;
    };
    using Key = std::pair<std::type_index, std::string>;
    std::shared_ptr<void> Acquire(std::type_index type, std::string_view name);

    std::string name_;
    std::string origin_;
    std::vector<Entry> entries_;
    std::map<Key, std::shared_ptr<void>> cache_;
    std::vector<Key> loading_;
    bool loaded_ = true;
};

}  // namespace eng
