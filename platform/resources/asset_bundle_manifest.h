#pragma once
// AssetBundleManifest: the bundles of a set and what each depends on. JSON form
// (".manifest.json", or a bundle entry with that extension):
//   {"bundles": [{"name": "bundle/a", "dependencies": ["bundle/common"]}, ...]}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetBundleManifest {
  public:
    // Throws AssetError naming the problem.
    static std::shared_ptr<AssetBundleManifest> FromJson(const nlohmann::json& j);

    std::vector<std::string> GetAllAssetBundles() const;
    // As listed; empty for an unknown bundle.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Direct dependencies, then theirs, each once (cycles stop), never the bundle itself.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

  private:
    struct Bundle {
        std::string name;
        std::vector<std::string> dependencies;
    };
    const Bundle* Find(std::string_view name) const;
    std::vector<Bundle> bundles_;
};

}  // namespace eng
