/*
 * Reads which bundles exist and what each one needs, then answers dependency questions by name.
 * FromJson checks the whole list and throws on the first fault, so a manifest is never half
 * filled. Lookups go through Find, a linear search in file order. A dependency may name a bundle
 * that is not listed; it then counts as one with no dependencies of its own.
 */
#include "platform/resources/asset_bundle_manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/resources/asset_error.h"

namespace eng {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const nlohmann::json& j) {
    auto list = j.is_object() ? j.find("bundles") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array())
        throw AssetError("a bundle manifest needs {\"bundles\": [...]}");
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& b = (*list)[i];
        std::string where = "bundles[" + std::to_string(i) + "]";
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
            throw AssetError(where + " needs a \"name\"");
        Bundle bundle{b["name"].get<std::string>(), {}};
        // Find returns the first match, so a second bundle of the same name could never be
        // reached.
        if (manifest->Find(bundle.name))
            throw AssetError(where + " repeats the bundle '" + bundle.name + "'");
        if (auto deps = b.find("dependencies"); deps != b.end()) {
            if (!deps->is_array())
                throw AssetError(where + ".dependencies must be an array of names");
            for (const auto& d : *deps) {
                if (!d.is_string())
                    throw AssetError(where + ".dependencies must be an array of names");
                bundle.dependencies.push_back(d.get<std::string>());
            }
        }
        manifest->bundles_.push_back(std::move(bundle));
    }
    return manifest;
}

// The pointer leads into bundles_ and is good only until that vector changes.
const AssetBundleManifest::Bundle* AssetBundleManifest::Find(std::string_view name) const {
    for (auto& b : bundles_)
        if (b.name == name) return &b;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& b : bundles_) out.push_back(b.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const Bundle* b = Find(bundle);
    return b ? b->dependencies : std::vector<std::string>{};
}

// Walks breadth first, with queue growing as it is read. If a needs b and c, b needs c and d, and
// d needs a, the result for a is b, c, d.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> out;
    std::vector<std::string> queue = GetDirectDependencies(bundle);
    for (size_t i = 0; i < queue.size(); ++i) {
        // A copy, not a reference: the push_back below may reallocate queue while name is still in
        // use.
        const std::string name = queue[i];
        // Skipping names already in out, and the starting bundle, is what ends the walk on a
        // cycle.
        if (name == bundle || std::find(out.begin(), out.end(), name) != out.end()) continue;
        out.push_back(name);
        for (auto& d : GetDirectDependencies(name)) queue.push_back(d);
    }
    return out;
}

}  // namespace eng
