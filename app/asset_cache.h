#pragma once
// AssetCache: the game-wide IAssetLoader over the packed resources (eng::Resources), one
// per run. Every path is loaded once between two clears:
//  - Load<T>(path): the cached asset (null when it is cached as another type or as none);
//    else loads it, caches the result, also none, and returns it. So a missing path keeps
//    answering none, without touching the files, until the next Clear.
//  - LoadAsync<T>(path, onLoaded): a routine that first looks on the next frame and waits
//    while another async load of the path runs; a cached path answers from the cache (none
//    when another type); else it loads asynchronously, and on success caches the asset and
//    calls onLoaded; a load that gives none logs an error, caches nothing and does not call
//    onLoaded. It ends right after answering. A routine stopped midway (its host died)
//    still frees the path for later loads.
//  - Clear(): empties the cache; loads under way still store their result when they end.
// The cache and the pending set are guarded by one lock, so Clear and the queries may come
// from any thread; loading itself (Load, LoadAsync) is frame-loop only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "foundation/resources/i_asset_loader.h"

namespace Brevik::Core {

class AssetCache final : public IAssetLoader {
  public:
    AssetCache();
    ~AssetCache() override;
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path) override;
    eng::Routine LoadAsyncRaw(std::type_index type, std::string path,
                              RawCallback onLoaded) override;
    void Clear() override;
    // The name the scenes know it by.
    void ClearCache() { Clear(); }

    // Whether the path is cached (as anything, none included).
    bool IsCached(std::string_view path) const;
    // Whether an async load of the path is under way.
    bool IsPending(std::string_view path) const;
    std::size_t cachedCount() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// The packed-resource loader under the name the context knows it by.
using ResourceLoader = AssetCache;

}  // namespace Brevik::Core
