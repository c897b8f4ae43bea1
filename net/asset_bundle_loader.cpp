/*
 * Loads asset bundles from a folder together with the bundles they depend on, and loads single
 * assets out of them. The manifest names the direct dependencies, which are followed recursively,
 * and loaded bundles are kept by name in a cache. The blocking and the routine path share that
 * cache; a routine gives no result itself, so its caller looks in the cache afterwards. Each path
 * carries a chain of the names being loaded, which stops circular dependencies.
 */
#include "net/asset_bundle_loader.h"

#include <algorithm>
#include <system_error>

#include "foundation/util/game_util.h"
#include "net/asset_name.h"
#include "platform/log/log.h"
#include "platform/resources/asset_bundle.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "platform/routine/waits.h"

namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;

auto AssetBundleLoaderLog() {
    return eng::log::Get("AssetBundleLoader");
}

}  // namespace

void BundleCache::Add(const std::string& name, std::shared_ptr<eng::AssetBundle> bundle) {
    bundles_[name] = std::move(bundle);
}

// Null stands both for an unknown name and for an entry that holds no bundle.
std::shared_ptr<eng::AssetBundle> BundleCache::Get(const std::string& name) const {
    auto it = bundles_.find(name);
    return it == bundles_.end() ? nullptr : it->second;
}

void BundleCache::Unload(const std::string& name) {
    auto it = bundles_.find(name);
    if (it == bundles_.end()) return;
    if (it->second) it->second->Unload(false);
    bundles_.erase(it);
}

void BundleCache::UnloadAll() {
    for (auto& [name, bundle] : bundles_)
        if (bundle) bundle->Unload(false);
    bundles_.clear();
}

AssetBundleLoader::AssetBundleLoader() : AssetBundleLoader(GameUtil::GetDataPath()) {}

AssetBundleLoader::AssetBundleLoader(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

std::shared_ptr<eng::AssetBundleManifest> AssetBundleLoader::GetManifest() {
    std::error_code ec;
    const fs::path path = folder_ / kManifestName;
    // The file is checked before the kept manifest is used, so once the file is gone this returns
    // null even after an earlier success. The error_code form reports a failed check as false
    // instead of throwing.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    if (manifest_) return manifest_;
    manifestBundle_ = eng::AssetBundle::LoadFromFile(path);
    if (!manifestBundle_) return nullptr;
    const auto names = manifestBundle_->GetAllAssetNames();
    if (names.empty()) {
        AssetBundleLoaderLog()->error("{}: holds no manifest", kManifestName);
        return nullptr;
    }
    // Only a successful load is remembered; after a failure the next call reads the file again.
    manifest_ = manifestBundle_->LoadAsset<eng::AssetBundleManifest>(names.front());
    if (!manifest_)
        AssetBundleLoaderLog()->error("{}: its first asset is no bundle manifest", kManifestName);
    return manifest_;
}

// Takes an asset name, not a bundle name, and asks only the manifest; the bundle's file may still
// be absent.
bool AssetBundleLoader::HasBundle(const std::string& assetName) {
    const auto manifest = GetManifest();
    if (!manifest) return false;
    const auto all = manifest->GetAllAssetBundles();
    return std::find(all.begin(), all.end(), kBundlePrefix + assetName) != all.end();
}

// Direct dependencies only, since the loaders recurse for the rest. Without a manifest the list is
// empty, so LoadBundle then loads just the named bundle.
std::vector<std::string> AssetBundleLoader::Dependencies(const std::string& name) {
    const auto manifest = GetManifest();
    if (!manifest) return {};
    return manifest->GetDirectDependencies(name);
}

// Tells whether waiting for the dependency would close a circle, either on this chain or through
// other routines. Say A is pending and waits for B, while B's routine, with chain [B], asks for A:
// A is not on the chain, but waitsFor_ leads from A to B, which is. The dependency is then
// skipped, and each pair is logged once.
bool AssetBundleLoader::IsCycle(const std::string& from, const std::string& dependency,
                                const std::vector<std::string>& chain) {
    bool cycle = std::find(chain.begin(), chain.end(), dependency) != chain.end();
    // A pending load that (through others) waits for one on this chain would never end.
    for (std::string at = dependency; !cycle && pending_.count(at);) {
        auto next = waitsFor_.find(at);
        if (next == waitsFor_.end()) break;
        at = next->second;
        cycle = std::find(chain.begin(), chain.end(), at) != chain.end();
        if (at == dependency) break;
    }
    if (cycle && loggedCycles_.emplace(from, dependency).second)
        AssetBundleLoaderLog()->error(
            "{} depends on {}, which is already being loaded on its chain: skipped", from,
            dependency);
    return cycle;
}

std::shared_ptr<eng::AssetBundle> AssetBundleLoader::LoadBundle(const std::string& name) {
    std::vector<std::string> chain;
    return LoadBundleOnChain(name, chain);
}

std::shared_ptr<eng::AssetBundle> AssetBundleLoader::LoadBundleOnChain(
    const std::string& name, std::vector<std::string>& chain) {
    if (auto cached = cache_.Get(name)) return cached;
    const auto path = AssetName::Join(folder_, name);
    if (!path) {
        AssetBundleLoaderLog()->error("bundle name refused (not a plain relative name)");
        return nullptr;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        AssetBundleLoaderLog()->error("paht not exist : {}", path->string());
        return nullptr;
    }
    ++fileLoads_;
    auto bundle = eng::AssetBundle::LoadFromFile(*path);
    if (!bundle) {
        AssetBundleLoaderLog()->error("{} is null!", name);
        return nullptr;
    }
    // Cached before its dependencies are loaded, and kept even if one of them fails, as their
    // results are not looked at.
    cache_.Add(name, bundle);
    chain.push_back(name);
    for (const auto& dependency : Dependencies(name)) {
        if (IsCycle(name, dependency, chain) || cache_.Contains(dependency)) continue;
        LoadBundleOnChain(dependency, chain);
    }
    // Taking the name off again keeps the chain to the current branch, so two bundles sharing a
    // dependency are not mistaken for a cycle.
    chain.pop_back();
    return cache_.Get(name);
}

eng::Routine AssetBundleLoader::LoadBundleAsync(std::string name) {
    return LoadBundleAsyncOnChain(this, std::move(name), {});
}

// Lets one routine at a time load a given name. A second one waits frame by frame, then finds the
// bundle cached, or tries again if the first failed. Name and chain are taken by value because
// references could dangle across a co_await, and self must outlive the routine.
eng::Routine AssetBundleLoader::LoadBundleAsyncOnChain(AssetBundleLoader* self, std::string name,
                                                       std::vector<std::string> chain) {
    while (self->pending_.count(name)) co_await eng::NextFrame();
    self->pending_.insert(name);
    // The work sits in an inner routine so that each of its early co_returns still leads to the
    // erasing of the pending mark below.
    eng::Routine inner = LoadBundleRoutine(self, name, std::move(chain));
    co_await std::move(inner);
    self->pending_.erase(name);
    self->waitsFor_.erase(name);
}

eng::Routine AssetBundleLoader::LoadBundleRoutine(AssetBundleLoader* self, std::string name,
                                                  std::vector<std::string> chain) {
    if (self->cache_.Contains(name)) co_return;
    const auto path = AssetName::Join(self->folder_, name);
    if (!path) {
        AssetBundleLoaderLog()->error("bundle name refused (not a plain relative name)");
        co_return;
    }
    // Unlike LoadBundle, this path loads nothing when there is no manifest.
    if (!self->GetManifest()) co_return;
    chain.push_back(name);
    for (const auto& dependency : self->Dependencies(name)) {
        if (self->cache_.Contains(dependency)) continue;
        if (self->IsCycle(name, dependency, chain)) continue;
        // Recorded before the wait so that other routines' IsCycle can follow it. One entry per
        // name is enough, as dependencies are awaited one after another.
        self->waitsFor_[name] = dependency;
        eng::Routine load = LoadBundleAsyncOnChain(self, dependency, chain);
        co_await std::move(load);
        self->waitsFor_.erase(name);
    }
    // Reached only after the dependencies, which therefore stay cached even if this file turns out
    // to be missing.
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        AssetBundleLoaderLog()->error("paht not exist : {}", path->string());
        co_return;
    }
    ++self->fileLoads_;
    auto request = eng::AssetBundle::LoadFromFileAsync(*path);
    co_await request;
    if (!request->assetBundle()) {
        AssetBundleLoaderLog()->error("{} is null!", name);
        co_return;
    }
    self->cache_.Add(name, request->assetBundle());
}

// The flag is ignored, and the bundle's dependencies stay in the cache.
void AssetBundleLoader::Unload(const std::string& name, bool) {
    cache_.Unload(name);
}

// The manifest is kept, so later loads don't read it again unless it was never loaded.
void AssetBundleLoader::ClearCache() {
    cache_.UnloadAll();
}

// The bundle is named by the prefix plus the asset's path, while the asset inside goes by the path
// alone.
std::shared_ptr<void> BundleAssetLoader::LoadRaw(std::type_index type, std::string_view path) {
    const std::string name(path);
    auto bundle = LoadBundle(kBundlePrefix + name);
    if (!bundle) return nullptr;
    return bundle->LoadAssetRaw(type, name);
}

eng::Routine BundleAssetLoader::LoadAsyncRaw(std::type_index type, std::string path,
                                             RawCallback onLoaded) {
    return LoadAsyncRoutine(this, type, std::move(path), std::move(onLoaded));
}

eng::Routine BundleAssetLoader::LoadAsyncRoutine(BundleAssetLoader* self, std::type_index type,
                                                 std::string name, RawCallback onLoaded) {
    eng::Routine load = self->LoadBundleAsync(kBundlePrefix + name);
    co_await std::move(load);
    // The routine returns nothing, so a missing cache entry is the sign that loading failed.
    auto bundle = self->cache().Get(kBundlePrefix + name);
    if (!bundle) {
        AssetBundleLoaderLog()->error("{} is null", name);
        co_return;
    }
    auto request = bundle->LoadAssetAsyncRaw(type, name);
    co_await request;
    if (!request->rawAsset()) {
        eng::log::Get("engine")->error("asset is null :  : {}", name);
        co_return;
    }
    // Called only with a loaded asset. On failure the routine just ends, so callers must not wait
    // for the callback alone.
    if (onLoaded) onLoaded(request->rawAsset());
}

eng::Routine MappedAssetBundleLoader::LoadAsyncRaw(std::type_index, std::string,
                                                   RawCallback onLoaded) {
    return LoadAsyncRoutine(std::move(onLoaded));
}

// Answers with null without loading anything, so here the callback must accept null.
eng::Routine MappedAssetBundleLoader::LoadAsyncRoutine(RawCallback onLoaded) {
    if (onLoaded) onLoaded(nullptr);
    co_return;
}

}  // namespace Brevik::Network
