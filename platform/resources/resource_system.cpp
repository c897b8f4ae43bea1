#include "platform/resources/resource_system.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/log/log.h"
#include "platform/reflect/type_name.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/asset_loaders.h"
#include "platform/resources/resource_path.h"
#include "platform/runtime/runtime.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct Found {
    AssetLoaderTable::Entry entry;
    std::string extension;
    fs::path file;
};

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<Found> FindFile(const fs::path& root, std::string_view path,
                              const std::vector<AssetLoaderTable::Entry>& loaders) {
    for (const auto& l : loaders) {
        if (l.extension == "*") continue;
        fs::path file = root / (std::string(path) + l.extension);
        if (IsFile(file)) return Found{l, l.extension, file};
    }
    for (const auto& l : loaders) {
        if (l.extension != "*") continue;
        const fs::path base = root / std::string(path);
        const std::string stem = base.filename().string();
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(base.parent_path(), ec), end; !ec && it != end;
             it.increment(ec)) {
            std::string name = it->path().filename().string();
            if ((name == stem || name.rfind(stem + ".", 0) == 0) && IsFile(it->path()))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        if (!names.empty())
            return Found{l, names.front().substr(stem.size()), base.parent_path() / names.front()};
    }
    return std::nullopt;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError("cannot open '" + file.string() + "'");
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw AssetError("cannot read '" + file.string() + "'");
    return std::move(out).str();
}

class DeferredOperation : public AsyncOperation {
  public:
    void Finish() { Complete(); }
};

}  // namespace

ResourceSystem::ResourceSystem(Runtime& runtime)
    : runtime_(runtime), root_(runtime.application().resourcesPath()) {
    hook_ = runtime_.AddFrameHook(FramePhase::SceneLoad, [this] { RunDeferred(); });
}

ResourceSystem::~ResourceSystem() {
    runtime_.RemoveFrameHook(hook_);
}

void ResourceSystem::SetRoot(fs::path root) {
    root_ = std::move(root);
    cache_.clear();
}

std::shared_ptr<void> ResourceSystem::Acquire(std::type_index type, std::string_view path) {
    if (auto why = CheckResourcePath(path))
        throw AssetError("the resource path '" + std::string(path) + "' is refused: " + *why);
    Key key{type, std::string(path)};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (const auto& k : loading_) chain += k.second + " -> ";
        throw AssetError("'" + key.second + "' depends on itself: " + chain + key.second);
    }
    auto loaders = AssetLoaderTable::Instance().For(type);
    if (loaders.empty()) throw AssetError("no loader is registered for " + reflect::TypeName(type));
    if (root_.empty()) throw MissingAssetError("no resource root is set");
    auto found = FindFile(root_, path, loaders);
    if (!found)
        throw MissingAssetError("no " + reflect::TypeName(type) + " at '" + key.second +
                                "' under '" + root_.string() + "'");

    loading_.push_back(key);
    struct Pop {
        std::vector<Key>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    AssetSource source(key.second, found->extension, ReadAll(found->file), found->file.string(),
                       this);
    auto asset = AssetLoaderTable::Run(found->entry, source);
    cache_[key] = asset;
    return asset;
}

std::shared_ptr<void> ResourceSystem::LoadRaw(std::type_index type, std::string_view path) {
    try {
        return Acquire(type, path);
    } catch (const MissingAssetError& e) {
        detail::ResourcesLog()->debug("{}", e.what());
    } catch (const std::exception& e) {
        detail::ResourcesLog()->error("cannot load the resource '{}' as {}: {}", path,
                                      reflect::TypeName(type), e.what());
    }
    return nullptr;
}

std::shared_ptr<void> ResourceSystem::LoadDependency(std::type_index type, std::string_view path) {
    try {
        return Acquire(type, path);
    } catch (const MissingAssetError& e) {
        throw AssetError(e.what());  // missing here means broken for the asset that needs it
    }
}

std::shared_ptr<ResourceRequest> ResourceSystem::LoadAsyncRaw(std::type_index type,
                                                              std::string_view path) {
    auto request = std::make_shared<ResourceRequest>(std::string(path), type);
    Defer([this, request] { request->Finish(LoadRaw(request->type(), request->path())); });
    return request;
}

std::shared_ptr<AsyncOperation> ResourceSystem::UnloadUnusedAssets() {
    // Dropping one asset can free those it held: repeat until nothing changes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    auto op = std::make_shared<DeferredOperation>();
    Defer([op] { op->Finish(); });
    return op;
}

void ResourceSystem::Defer(std::function<void()> work) {
    deferred_.push_back({runtime_.time().frameCount(), std::move(work)});
}

void ResourceSystem::RunDeferred() {
    const std::int64_t now = runtime_.time().frameCount();
    std::vector<Deferred> due;
    auto split = std::stable_partition(deferred_.begin(), deferred_.end(),
                                       [&](const Deferred& d) { return d.frame >= now; });
    std::move(split, deferred_.end(), std::back_inserter(due));
    deferred_.erase(split, deferred_.end());
    for (auto& d : due) {
        try {
            d.work();
        } catch (const std::exception& e) {
            detail::ResourcesLog()->error("a deferred resource step failed: {}", e.what());
        }
    }
}

const std::shared_ptr<spdlog::logger>& detail::ResourcesLog() {
    static const auto logger = log::Get("Resources");
    return logger;
}

}  // namespace eng
