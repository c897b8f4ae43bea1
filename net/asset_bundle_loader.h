#pragma once
// AssetBundleLoader: loads asset bundles from a data folder (where the asset sync puts
// them) with the bundles they depend on, as the bundle manifest "__LATEST" lists them,
// and keeps each until it is unloaded. Every bundle name and dependency passes
// AssetName's check before it becomes a path ("../x" is refused with an error line).
// A dependency already on the current load chain (A needs B needs A, or A needs A) is
// skipped, logged once per pair, in the synchronous and the asynchronous form alike;
// an asynchronous load never waits on a pending load that waits on it. Frame-loop only.
//
// BundleAssetLoader: the asset named n lives in the bundle "bundle/" + n.
// MappedAssetBundleLoader: answers none for every name (its map is never filled).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/resources/i_asset_loader.h"
#include "platform/routine/routine.h"

namespace eng {
class AssetBundle;
class AssetBundleManifest;
}  // namespace eng

namespace Brevik::Network {

class BundleCache {
  public:
    bool Contains(const std::string& name) const { return bundles_.count(name) != 0; }
    void Add(const std::string& name, std::shared_ptr<eng::AssetBundle> bundle);
    std::shared_ptr<eng::AssetBundle> Get(const std::string& name) const;
    void Unload(const std::string& name);
    void UnloadAll();
    std::size_t size() const { return bundles_.size(); }

  private:
    std::map<std::string, std::shared_ptr<eng::AssetBundle>> bundles_;
};

class AssetBundleLoader {
  public:
    static constexpr const char* kManifestName = "__LATEST";
    static constexpr const char* kBundlePrefix = "bundle/";

    // Over GameUtil's data folder; another folder for tests.
    AssetBundleLoader();
    explicit AssetBundleLoader(std::filesystem::path dataFolder);
    virtual ~AssetBundleLoader() = default;

    std::shared_ptr<eng::AssetBundleManifest> GetManifest();
    bool HasBundle(const std::string& assetName);
    std::shared_ptr<eng::AssetBundle> LoadBundle(const std::string& name);
    // The caller keeps the loader alive until the routine ended.
    eng::Routine LoadBundleAsync(std::string name);
    void Unload(const std::string& name, bool flag);
    void ClearCache();
    void Preload(const std::vector<std::string>&, const std::function<void(int, float, std::string)>&) {}

    BundleCache& cache() { return cache_; }
    // Bundle files opened so far (each opening counts).
    int fileLoads() const { return fileLoads_; }

  protected:
    std::shared_ptr<eng::AssetBundle> LoadBundleOnChain(const std::string& name,
                                                        std::vector<std::string>& chain);
    static eng::Routine LoadBundleAsyncOnChain(AssetBundleLoader* self, std::string name,
                                               std::vector<std::string> chain);
    static eng::Routine LoadBundleRoutine(AssetBundleLoader* self, std::string name,
                                          std::vector<std::string> chain);
    // Whether `dependency` is on the chain (then logged once) or would wait on it.
    bool IsCycle(const std::string& from, const std::string& dependency,
                 const std::vector<std::string>& chain);
    std::vector<std::string> Dependencies(const std::string& name);

    std::filesystem::path folder_;
    std::shared_ptr<eng::AssetBundle> manifestBundle_;
    std::shared_ptr<eng::AssetBundleManifest> manifest_;
    std::set<std::string> pending_;
    // A pending load's name -> the dependency it now waits for.
    std::map<std::string, std::string> waitsFor_;
    std::set<std::pair<std::string, std::string>> loggedCycles_;
    BundleCache cache_;
    int fileLoads_ = 0;
};

class BundleAssetLoader : public AssetBundleLoader, public Core::IAssetLoader {
  public:
    using AssetBundleLoader::AssetBundleLoader;
    using AssetBundleLoader::ClearCache;
    void Clear() override { AssetBundleLoader::ClearCache(); }
    std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path) override;
    eng::Routine LoadAsyncRaw(std::type_index type, std::string path, RawCallback onLoaded) override;

  private:
    static eng::Routine LoadAsyncRoutine(BundleAssetLoader* self, std::type_index type,
                                         std::string name, RawCallback onLoaded);
};

class MappedAssetBundleLoader : public AssetBundleLoader, public Core::IAssetLoader {
  public:
    using AssetBundleLoader::AssetBundleLoader;
    using AssetBundleLoader::ClearCache;
    void Clear() override { AssetBundleLoader::ClearCache(); }
    std::shared_ptr<void> LoadRaw(std::type_index, std::string_view) override { return nullptr; }
    eng::Routine LoadAsyncRaw(std::type_index type, std::string path, RawCallback onLoaded) override;

  private:
    static eng::Routine LoadAsyncRoutine(RawCallback onLoaded);
    std::map<std::string, std::string> assetToBundle_;
};

}  // namespace Brevik::Network
