/*
 * Serves skeleton data at an asset's chosen scale from one parsed base, remembering the last
 * result so that a change of scale needs no new parsing. LoadFile reads the JSON and hands it to
 * FromJson, which takes both the data and the starting scale from it.
 */
#include "platform/skel/skeleton_data_asset.h"

#include <stdexcept>

#include "platform/anim/json_fields.h"

namespace eng::skel {

// The JSON reading helpers are shared with the animation kit.
namespace detail = anim::detail;

SkeletonDataAsset::SkeletonDataAsset(std::string name, SkeletonDataPtr data, float scale)
    : name_(std::move(name)), base_(std::move(data)), scale_(scale) {
    if (!base_) throw std::invalid_argument("skeleton asset '" + name_ + "' has no data");
}

SkeletonDataPtr SkeletonDataAsset::GetSkeletonData() const {
    if (cached_ && cached_->scale == scale_) return cached_;
    // The factor is relative to the base: with a base at 2 and a wanted scale of 3, Scaled(1.5)
    // gives data at 3.
    cached_ = scale_ == base_->scale ? base_ : base_->Scaled(scale_ / base_->scale);
    return cached_;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Copy() const {
    auto copy = std::make_shared<SkeletonDataAsset>(name_, base_, scale_);
    copy->cached_ = cached_;
    return copy;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromJson(const nlohmann::json& j,
                                                               std::string name) {
    auto data = SkeletonData::FromJson(j, name);
    const float scale =
        static_cast<float>(detail::OptNumber(j, "scale", "skeleton '" + name + "'", 1));
    return std::make_shared<SkeletonDataAsset>(std::move(name), std::move(data), scale);
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::LoadFile(const std::filesystem::path& path) {
    auto j = detail::ReadJsonFile(path);
    try {
        return FromJson(j, detail::AssetNameOf(path, ".skel.json"));
    } catch (const std::invalid_argument& e) {
        // Adds the path, which FromJson doesn't know; errors from ReadJsonFile are outside the try
        // and pass unchanged.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace eng::skel
