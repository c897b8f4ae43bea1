#pragma once
// Resources: assets of the run's resource root by path and type. Contract:
//  - The root is the application's resourcesPath (assets/Resources) unless SetRoot;
//    paths are relative, without extension, and never leave the root ("..", absolute
//    paths and the like are refused with an error log).
//  - Load<T>(path) is synchronous and cached per (type, path): the same pointer each
//    time until UnloadUnusedAssets drops what nobody holds. Missing: null (debug log);
//    broken: null and an error log naming the path. Never throws for bad content.
//  - LoadAsync<T>(path) completes on a later frame (resource phase of the frame loop).
//  - Asset types are plain C++ types held by std::shared_ptr: TextAsset,
//    GameObjectTemplate (instantiate with eng::Instantiate(template, parent)),
//    AssetBundleManifest, and whatever kits add with RegisterLoader<T>(extensions, fn).
//  - AssetBundle reads downloaded bundle files the same way.
// Everything but RegisterLoader is frame-loop only and needs a Runtime on the thread
// (std::logic_error otherwise).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/resources/asset_bundle.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/asset_loaders.h"
#include "platform/resources/asset_source.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resource_path.h"
#include "platform/resources/resource_request.h"
#include "platform/resources/resource_system.h"
#include "platform/resources/text_asset.h"

namespace eng {

class Resources {
  public:
    // The current Runtime's ResourceSystem.
    static ResourceSystem& Current();

    static const std::filesystem::path& root() { return Current().root(); }
    static void SetRoot(std::filesystem::path root) { Current().SetRoot(std::move(root)); }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return Current().Load<T>(path);
    }
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return Current().LoadAsync<T>(path);
    }
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets() {
        return Current().UnloadUnusedAssets();
    }

    // Makes T from files with these extensions (".sprite.json", or "*" for any file). `fn`
    // takes const AssetSource& and returns std::shared_ptr<T> (or <const T>); it may throw
    // to report a broken file. Process-wide and thread-safe; registering (T, extension)
    // again replaces the loader.
    template <class T, class Fn>
    static void RegisterLoader(const std::vector<std::string>& extensions, Fn fn) {
        using U = std::remove_cv_t<T>;
        AssetLoaderTable::Instance().Register(
            typeid(U), extensions,
            [fn = std::move(fn)](const AssetSource& source) -> std::shared_ptr<void> {
                return std::const_pointer_cast<U>(std::shared_ptr<const U>(fn(source)));
            });
    }
};

}  // namespace eng
