#pragma once
// What a loader gets: the asset's path and matched extension, its bytes, where it came
// from (for messages), and a way to load the assets it depends on (nested templates,
// sprites) from the same place: the resource root, or the same bundle.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace eng {

class AssetProvider {
  public:
    virtual ~AssetProvider() = default;
    // The asset of exactly `type` at `path`; throws AssetError naming it when it is missing
    // or broken, or when loading it would close a cycle.
    virtual std::shared_ptr<void> LoadDependency(std::type_index type, std::string_view path) = 0;
};

class AssetSource {
  public:
    AssetSource(std::string path, std::string extension, std::string bytes, std::string origin,
                AssetProvider* provider);

    const std::string& path() const { return path_; }
    std::string name() const;
    const std::string& extension() const { return extension_; }
    const std::string& bytes() const { return bytes_; }
    std::string_view text() const { return bytes_; }
    // The file or bundle entry, for messages.
    const std::string& origin() const { return origin_; }

    // The bytes as JSON (comments allowed); throws AssetError with the position.
    nlohmann::json ParseJson() const;

    template <class T>
    std::shared_ptr<T> Require(std::string_view path) const {
        return std::static_pointer_cast<T>(RequireRaw(typeid(std::remove_cv_t<T>), path));
    }
    std::shared_ptr<void> RequireRaw(std::type_index type, std::string_view path) const;

  private:
    std::string path_, extension_, bytes_, origin_;
    AssetProvider* provider_;
};

}  // namespace eng
