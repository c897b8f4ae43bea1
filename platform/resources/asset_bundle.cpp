/*
 * Parses a JSON bundle into named byte entries and turns an entry into an asset only when it is
 * asked for. Public loads go through LoadAssetRaw, which logs failures and gives null, while
 * nested loads come back through LoadDependency, which throws. Both meet in Acquire, which
 * consults the cache, guards against cycles and runs a loader from the shared table. The async
 * forms defer the same synchronous work to the Runtime's resource system. Unload drops entries and
 * cache for good, and later loads of any name fail.
 */
#include "platform/resources/asset_bundle.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/reflect/type_name.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/asset_loaders.h"
#include "platform/resources/resource_system.h"
#include "platform/runtime/runtime.h"

namespace eng {

namespace {

// `what` is the public call named in the error. The async calls reach this before they return, so
// a thread without a Runtime gets the std::logic_error at the call itself, not through the
// request.
ResourceSystem& CurrentResources(const char* what) {
    Runtime* r = Runtime::Current();
    if (!r) throw std::logic_error(std::string(what) + " needs a Runtime on this thread");
    return r->Service<ResourceSystem>();
}

}  // namespace

// Checks entries one by one and throws at the first bad one, so a caller gets a whole bundle or
// none. Messages give the entry's index, as in assets[2].
std::shared_ptr<AssetBundle> AssetBundle::FromText(std::string_view text, std::string origin) {
    nlohmann::json j;
    try {
        j = codec::ParseJsonChecked(text, {.ignoreComments = true});
    } catch (const codec::JsonTextError& e) {
        // Names the place, never the text.
        throw AssetError(std::string("invalid JSON: ") + e.what());
    }
    if (!j.is_object()) throw AssetError("a bundle must be a JSON object");
    // The constructor is private, so make_shared cannot reach it. The bundle must be held by a
    // shared_ptr from the start, because LoadAssetAsyncRaw calls shared_from_this.
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    bundle->origin_ = std::move(origin);
    bundle->name_ = bundle->origin_;
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) throw AssetError("the bundle's \"name\" must be a string");
        bundle->name_ = n->get<std::string>();
    }
    auto assets = j.find("assets");
    if (assets == j.end() || !assets->is_array())
        throw AssetError("a bundle needs an \"assets\" array");
    for (size_t i = 0; i < assets->size(); ++i) {
        const auto& a = (*assets)[i];
        const std::string at = "assets[" + std::to_string(i) + "]";
        if (!a.is_object()) throw AssetError(at + " must be an object");
        // Refusing unknown keys makes a misspelt \"ext\" an error instead of a silent fall back to
        // the default extension.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.key() != "name" && it.key() != "ext" && it.key() != "json" && it.key() != "text")
                throw AssetError(at + " has a key other than name, ext, json and text");
        // The order matters: indexing a const JSON object by a key it lacks is undefined, so
        // contains() has to come first.
        if (!a.contains("name") || !a["name"].is_string() ||
            a["name"].get_ref<const std::string&>().empty())
            throw AssetError(at + " needs a \"name\"");
        Entry e{a["name"].get<std::string>(), {}, {}};
        if (bundle->Contains(e.name)) throw AssetError(at + " repeats the name '" + e.name + "'");
        const bool hasJson = a.contains("json"), hasText = a.contains("text");
        // Equal flags mean the entry has both keys or neither, and both cases are refused.
        if (hasJson == hasText)
            throw AssetError(at + " needs exactly one of \"json\" and \"text\"");
        if (hasText) {
            if (!a["text"].is_string()) throw AssetError(at + ": \"text\" must be a string");
            e.bytes = a["text"].get<std::string>();
            e.extension = ".txt";
        } else {
            // The parsed value is written out again as compact JSON, so loaders receive bytes here
            // too, though not the file's own spacing or comments.
            e.bytes = a["json"].dump();
            e.extension = ".json";
        }
        if (auto x = a.find("ext"); x != a.end()) {
            if (!x->is_string() || x->get_ref<const std::string&>().size() < 2 ||
                x->get_ref<const std::string&>().front() != '.')
                throw AssetError(at + ": \"ext\" must look like \".prefab.json\"");
            e.extension = x->get<std::string>();
        }
        bundle->entries_.push_back(std::move(e));
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) throw AssetError("no such file");
        std::ifstream in(file, std::ios::binary);
        if (!in) throw AssetError("cannot open the file");
        // Read no further than the limit the parser would refuse anyway.
        std::string text;
        char buffer[64 * 1024];
        // Stops at the first chunk that passes the limit, so the text may exceed it by up to 64
        // KiB. That excess is what lets the parser see the file as too large instead of accepting
        // a cut-off text.
        while (in && text.size() <= codec::kMaxJsonBytes) {
            in.read(buffer, sizeof buffer);
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
        }
        // Reaching the end of the file also sets the stream's fail bit, so only bad() tells a real
        // read error from a normal end.
        if (in.bad()) throw AssetError("cannot read the file");
        return FromText(text, file.string());
    } catch (const std::exception& e) {
        detail::ResourcesLog()->error("cannot load the asset bundle '{}': {}", file.string(),
                                      e.what());
        return nullptr;
    }
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(
    std::filesystem::path file) {
    auto request = std::make_shared<AssetBundleCreateRequest>(std::move(file));
    // The lambda shares ownership of the request, so it can finish even if the caller drops its
    // copy. A failed load still finishes it, with a null bundle.
    CurrentResources("AssetBundle::LoadFromFileAsync").Defer([request] {
        request->Finish(LoadFromFile(request->file()));
    });
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    if (loaded_)
        for (auto& e : entries_) out.push_back(e.name);
    return out;
}

bool AssetBundle::Contains(std::string_view name) const {
    return loaded_ && std::any_of(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.name == name; });
}

// Returns the cached asset or makes it, and throws on every failure. The key pairs type with name,
// so one entry loaded as two types is made and cached twice.
std::shared_ptr<void> AssetBundle::Acquire(std::type_index type, std::string_view name) {
    if (!loaded_) throw AssetError("the bundle is unloaded");
    Key key{type, std::string(name)};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A key still in loading_ means its own loader asked for it again, directly or through others:
    // a needs b, b needs a. Without this the calls would recurse without end.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
        throw AssetError("'" + key.second + "' depends on itself");
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.name == name; });
    if (entry == entries_.end())
        throw MissingAssetError("the bundle '" + name_ + "' has no asset '" + key.second + "'");
    auto loaders = AssetLoaderTable::Instance().For(type);
    // For() lists \"*\" last, so an exact extension wins over the catch-all. A \".prefab.json\"
    // entry asked for as TextAsset has no exact match and is taken by \"*\".
    auto loader =
        std::find_if(loaders.begin(), loaders.end(), [&](const AssetLoaderTable::Entry& l) {
            return l.extension == "*" || l.extension == entry->extension;
        });
    if (loader == loaders.end())
        throw MissingAssetError("the asset '" + key.second + "' (" + entry->extension +
                                ") of the bundle '" + name_ + "' is no " + reflect::TypeName(type));
    loading_.push_back(key);
    // Takes the key off again on return and on a throw alike; a key left behind would make the
    // next try report a false cycle.
    struct Pop {
        std::vector<Key>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    // Passing this as the provider sends the loader's nested requests to LoadDependency, and so to
    // this same bundle.
    AssetSource source(key.second, entry->extension, entry->bytes, origin_ + ": " + key.second,
                       this);
    auto asset = AssetLoaderTable::Run(*loader, source);
    cache_[key] = asset;
    return asset;
}

std::shared_ptr<void> AssetBundle::LoadAssetRaw(std::type_index type, std::string_view name) {
    try {
        // An absent asset is only a debug message, as asking for one may be normal; other failures
        // are errors. The narrower catch must come first, since MissingAssetError is also a
        // std::exception.
        return Acquire(type, name);
    } catch (const MissingAssetError& e) {
        detail::ResourcesLog()->debug("{}", e.what());
    } catch (const std::exception& e) {
        detail::ResourcesLog()->error("cannot load '{}' as {} from the asset bundle '{}': {}", name,
                                      reflect::TypeName(type), name_, e.what());
    }
    return nullptr;
}

std::shared_ptr<ResourceRequest> AssetBundle::LoadAssetAsyncRaw(std::type_index type,
                                                                std::string_view name) {
    auto request = std::make_shared<ResourceRequest>(std::string(name), type);
    auto self = shared_from_this();
    // self keeps the bundle alive until the deferred load runs. If Unload comes first, the request
    // still finishes, with null.
    CurrentResources("AssetBundle::LoadAssetAsync").Defer([self, request] {
        request->Finish(self->LoadAssetRaw(request->type(), request->path()));
    });
    return request;
}

std::shared_ptr<void> AssetBundle::LoadDependency(std::type_index type, std::string_view path) {
    try {
        return Acquire(type, path);
    } catch (const MissingAssetError& e) {
        // Rethrown as a plain AssetError, because a missing dependency means the outer asset is
        // broken. As a MissingAssetError it would pass through Run unchanged and LoadAssetRaw
        // would log it at debug level as if the outer asset were absent.
        throw AssetError(e.what());
    }
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    loaded_ = false;
    cache_.clear();
    entries_.clear();
}

}  // namespace eng
