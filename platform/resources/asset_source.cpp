/*
 * Keeps an asset's bytes and identity together for a loader, reports bad JSON as an AssetError,
 * and passes dependency requests on to the provider.
 */
#include "platform/resources/asset_source.h"

#include <nlohmann/json.hpp>

#include "platform/codec/json_limits.h"
#include "platform/reflect/type_name.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/resource_path.h"

namespace eng {

AssetSource::AssetSource(std::string path, std::string extension, std::string bytes,
                         std::string origin, AssetProvider* provider)
    : path_(std::move(path)),
      extension_(std::move(extension)),
      bytes_(std::move(bytes)),
      origin_(std::move(origin)),
      provider_(provider) {}

std::string AssetSource::name() const {
    return std::string(ResourceName(path_));
}

nlohmann::json AssetSource::ParseJson() const {
    try {
        return codec::ParseJsonChecked(bytes_, {codec::kMaxJsonDepth, /*ignoreComments=*/true});
    } catch (const codec::JsonTextError& e) {
        // Rethrown as AssetError, the type ParseNode catches to add the place of a nested
        // template.
        throw AssetError(std::string("invalid JSON: ") + e.what());
    }
}

std::shared_ptr<void> AssetSource::RequireRaw(std::type_index type, std::string_view path) const {
    // A null provider is allowed: the source FromJson makes can serve a plain tree, but fails here
    // at its first dependency.
    if (!provider_)
        throw AssetError("'" + std::string(path) + "' (" + reflect::TypeName(type) +
                         ") cannot be loaded: this asset has no source for what it depends on");
    return provider_->LoadDependency(type, path);
}

}  // namespace eng
