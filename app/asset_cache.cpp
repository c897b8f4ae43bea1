/*
 * Keeps loaded assets by path and joins overlapping asynchronous loads of one path into a single
 * load. Both ways of loading look in the cache first and store what they fetch; the asynchronous
 * one also marks its path as pending, and later requests wait for that mark to go before they look
 * again. The shared State is held by each running routine too, so a load can finish after the
 * AssetCache is destroyed. The lock covers only single accesses to the containers, never a load or
 * a call-back.
 */
#include "app/asset_cache.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace Brevik::Core {

struct AssetCache::State {
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;  // null: cached as none
    };

    mutable std::mutex lock;
    std::set<std::string, std::less<>> pending;
    // Keyed by path alone, so a path holds one type at a time and storing another type replaces
    // the entry.
    std::map<std::string, Entry, std::less<>> cache;

    // The cached entry's asset as `type` (null when none or another type); nullopt when the
    // path is not cached.
    std::optional<std::shared_ptr<void>> Find(std::type_index type, std::string_view path) const {
        // Two kinds of nothing are told apart: nullopt makes the caller load, whereas a null
        // pointer is an answer. A path cached under another type gives null without a new load.
        std::lock_guard<std::mutex> guard(lock);
        auto it = cache.find(path);
        if (it == cache.end()) return std::nullopt;
        if (it->second.type != type) return std::shared_ptr<void>();
        return it->second.asset;
    }
    void Store(std::string_view path, std::type_index type, std::shared_ptr<void> asset) {
        std::lock_guard<std::mutex> guard(lock);
        cache.insert_or_assign(std::string(path), Entry{type, std::move(asset)});
    }
    bool IsPending(std::string_view path) const {
        std::lock_guard<std::mutex> guard(lock);
        return pending.find(path) != pending.end();
    }
};

namespace {

// Frees the path when the load ends, however it ends.
class PendingScope {
  public:
    PendingScope(std::shared_ptr<AssetCache::State> state, std::string path)
        : state_(std::move(state)), path_(std::move(path)) {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->pending.insert(path_);
    }
    ~PendingScope() {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->pending.erase(path_);
    }
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

  private:
    std::shared_ptr<AssetCache::State> state_;
    std::string path_;
};

// The parameters are taken by value because they must live in the coroutine across its
// suspensions, when the caller's own strings may be gone.
eng::Routine LoadAsyncRoutine(std::shared_ptr<AssetCache::State> state, std::type_index type,
                              std::string path, IAssetLoader::RawCallback onLoaded) {
    // Waits at least one frame, even for a cached path, so onLoaded never runs inside the call
    // that asked. There is no suspension between the last pending check and the new mark, so two
    // waiting routines cannot both start the load.
    do {
        co_await eng::NextFrame();
    } while (state->IsPending(path));

    if (auto hit = state->Find(type, path)) {
        if (onLoaded) onLoaded(std::move(*hit));
        co_return;
    }

    {
        PendingScope scope(state, path);
        auto request = eng::Resources::Current().LoadAsyncRaw(type, path);
        co_await request;
        std::shared_ptr<void> asset = request->rawAsset();
        if (!asset) {
            // A null result is not stored and onLoaded is not called; a later request loads again.
            // LoadRaw differs: it caches the null.
            eng::log::Get("AssetCache")->error("asset is null : " + std::string(" : ") + path);
        } else {
            state->Store(path, type, asset);
            // The path is still marked as pending during this call-back; the mark goes when the
            // scope closes.
            if (onLoaded) onLoaded(std::move(asset));
        }
    }
    // Ends right after answering: an awaiting caller goes on in the same frame.
}

}  // namespace

AssetCache::AssetCache() : state_(std::make_shared<State>()) {}

AssetCache::~AssetCache() = default;

std::shared_ptr<void> AssetCache::LoadRaw(std::type_index type, std::string_view path) {
    if (auto hit = state_->Find(type, path)) return *hit;
    std::shared_ptr<void> asset = eng::Resources::Current().LoadRaw(type, path);
    state_->Store(path, type, asset);
    return asset;
}

eng::Routine AssetCache::LoadAsyncRaw(std::type_index type, std::string path,
                                      RawCallback onLoaded) {
    return LoadAsyncRoutine(state_, type, std::move(path), std::move(onLoaded));
}

// Leaves pending marks alone, so a load already under way still stores its asset afterwards.
void AssetCache::Clear() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->cache.clear();
}

// Also true for a path cached as none.
bool AssetCache::IsCached(std::string_view path) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->cache.find(path) != state_->cache.end();
}

bool AssetCache::IsPending(std::string_view path) const {
    return state_->IsPending(path);
}

std::size_t AssetCache::cachedCount() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->cache.size();
}

}  // namespace Brevik::Core
