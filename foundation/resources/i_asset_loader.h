#pragma once
// IAssetLoader: loads an asset by resource path ("Effect/fx_heal", "SpriteAtlas/ui_common").
//  - Load<T>(path): the asset as T, or null (missing, broken, or cached as another type).
//  - LoadAsync<T>(path, onLoaded): a routine for the caller to start or await; it loads and
//    then calls onLoaded (what it does when nothing loads is the implementation's).
//  - Clear() (ClearCache()): forget every cached asset.
// Asset types are the platform's plain types held by std::shared_ptr (eng::GameObjectTemplate,
// eng::ui::Sprite, ...). Frame-loop only unless an implementation says otherwise.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/routine/routine.h"

namespace Brevik::Core {

class IAssetLoader {
  public:
    using RawCallback = std::function<void(std::shared_ptr<void>)>;

    virtual ~IAssetLoader() = default;

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(std::remove_cv_t<T>), path));
    }

    template <class T>
    eng::Routine LoadAsync(std::string path, std::function<void(std::shared_ptr<T>)> onLoaded) {
        RawCallback raw;
        if (onLoaded)
            raw = [cb = std::move(onLoaded)](std::shared_ptr<void> asset) {
                cb(std::static_pointer_cast<T>(std::move(asset)));
            };
        return LoadAsyncRaw(typeid(std::remove_cv_t<T>), std::move(path), std::move(raw));
    }

    virtual void Clear() = 0;
    void ClearCache() { Clear(); }

    // Type-erased forms: the asset of exactly `type`, or null.
    virtual std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path) = 0;
    // `onLoaded` may be empty.
    virtual eng::Routine LoadAsyncRaw(std::type_index type, std::string path,
                                      RawCallback onLoaded) = 0;
};

// The interface under the name the scenes and managers use.
using AssetLoader = IAssetLoader;

}  // namespace Brevik::Core
