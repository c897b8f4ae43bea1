#pragma once
// AssetLoaderTable: the process-wide table of asset types and how to make them from bytes,
// by file extension (".prefab.json", ".txt"; "*" matches any file). Loaders are code, not
// run state, so one table serves every Runtime; it is thread-safe. Asset types are plain
// C++ types held by std::shared_ptr; a type may have several extensions, and an extension
// several types. Registering (type, extension) again replaces the loader.
// Built in: TextAsset (.txt .json .bytes .csv .xml .yaml, then any file),
// GameObjectTemplate (.prefab.json), AssetBundleManifest (.manifest.json).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/resources/asset_source.h"

namespace eng {

class AssetLoaderTable {
  public:
    using Loader = std::function<std::shared_ptr<void>(const AssetSource&)>;
    struct Entry {
        std::type_index type = typeid(void);
        std::string extension;  // ".ext", or "*" for any file
        Loader load;
    };

    static AssetLoaderTable& Instance();

    // Throws std::invalid_argument for an extension that is neither "*" nor ".something".
    void Register(std::type_index type, const std::vector<std::string>& extensions, Loader load);
    // The loaders of `type`, in registration order, "*" last.
    std::vector<Entry> For(std::type_index type) const;
    bool Has(std::type_index type) const;

    // Runs a loader: any failure (or a null result) becomes an AssetError.
    static std::shared_ptr<void> Run(const Entry& entry, const AssetSource& source);

  private:
    AssetLoaderTable();
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace eng
