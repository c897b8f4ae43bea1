#pragma once
// SkeletonDataAsset: a named skeleton asset and the scale to read it at. GetSkeletonData
// gives the data at the current scale (made once per scale and shared). Copy() makes an
// independent asset over the same parsed data, so one user can change its scale without
// touching others. Loaded from "<name>.skel.json" (see SkeletonData for the format); a
// top-level "scale" is the asset's starting scale.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/skel/skeleton_data.h"

namespace eng::skel {

class SkeletonDataAsset {
  public:
    SkeletonDataAsset(std::string name, SkeletonDataPtr data, float scale = 1);

    const std::string& name() const { return name_; }
    float scale() const { return scale_; }
    // Takes effect at the next GetSkeletonData (components read it when they initialise).
    void SetScale(float scale) { scale_ = scale; }
    SkeletonDataPtr GetSkeletonData() const;

    std::shared_ptr<SkeletonDataAsset> Copy() const;

    // Throws std::invalid_argument naming the problem.
    static std::shared_ptr<SkeletonDataAsset> FromJson(const nlohmann::json& j, std::string name);
    // Throws std::runtime_error naming the file.
    static std::shared_ptr<SkeletonDataAsset> LoadFile(const std::filesystem::path& path);

  private:
    std::string name_;
    SkeletonDataPtr base_;  // at scale 1
    float scale_ = 1;
    mutable SkeletonDataPtr cached_;
};

using SkeletonDataAssetPtr = std::shared_ptr<SkeletonDataAsset>;

}  // namespace eng::skel
