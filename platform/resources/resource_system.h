#pragma once
// ResourceSystem: the resources of one run (Runtime::Service<ResourceSystem>()): the
// resource root (the application's resourcesPath unless set), a cache of loaded assets by
// (type, path), and the frame hook that completes asynchronous loads. Frame-loop only.
//  - Load<T>(path): the cached asset, else the first file "<root>/<path><ext>" for T's
//    extensions (in registration order, then any file for "*" loaders); null when there is
//    none (logged at debug), when the path is refused or the file is broken (logged as an
//    error naming the path). Same path and type twice: the same pointer.
//  - LoadAsync<T>: the same, done in the resource phase (FramePhase::SceneLoad) of a later
//    frame, never the current one.
//  - UnloadUnusedAssets: drops cached assets nobody else holds (assets held only through
//    other dropped assets go too); the operation completes on the next frame.
#include <cstdint>
#include <filesystem>
#include <functional>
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

class Runtime;

class ResourceSystem : public AssetProvider {
  public:
    explicit ResourceSystem(Runtime& runtime);
    ~ResourceSystem() override;
    ResourceSystem(const ResourceSystem&) = delete;
    ResourceSystem& operator=(const ResourceSystem&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Drops the cache (holders keep their assets).
    void SetRoot(std::filesystem::path root);

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(std::remove_cv_t<T>), path));
    }
    std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path);

    template <class T>
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsyncRaw(typeid(std::remove_cv_t<T>), path);
    }
    std::shared_ptr<ResourceRequest> LoadAsyncRaw(std::type_index type, std::string_view path);

    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    template <class T>
    bool IsCached(std::string_view path) const {
        return cache_.count({typeid(std::remove_cv_t<T>), std::string(path)}) > 0;
    }
    size_t cachedCount() const { return cache_.size(); }

    // Runs `work` in the resource phase of a later frame.
    void Defer(std::function<void()> work);

    // AssetProvider: loads through the cache; throws AssetError.
    std::shared_ptr<void> LoadDependency(std::type_index type, std::string_view path) override;

  private:
    using Key = std::pair<std::type_index, std::string>;
    std::shared_ptr<void> Acquire(std::type_index type, std::string_view path);
    void RunDeferred();

    Runtime& runtime_;
    std::filesystem::path root_;
    std::map<Key, std::shared_ptr<void>> cache_;
    std::vector<Key> loading_;  // loads in progress, outermost first: cycle detection
    struct Deferred {
        std::int64_t frame;
        std::function<void()> work;
    };
    std::vector<Deferred> deferred_;
    int hook_ = 0;
};

}  // namespace eng
