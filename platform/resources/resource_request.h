#pragma once
// ResourceRequest: an asset loaded on a later frame (Resources::LoadAsync,
// AssetBundle::LoadAssetAsync). Once done, asset<T>() gives the asset, or null when the
// load failed (the failure is logged) or T is not the requested type.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/runtime/async_operation.h"

namespace eng {

class ResourceRequest : public AsyncOperation {
  public:
    ResourceRequest(std::string path, std::type_index type) : path_(std::move(path)), type_(type) {}

    const std::string& path() const { return path_; }
    std::type_index type() const { return type_; }

    template <class T>
    std::shared_ptr<T> asset() const {
        if (std::type_index(typeid(std::remove_cv_t<T>)) != type_) return nullptr;
        return std::static_pointer_cast<T>(asset_);
    }
    const std::shared_ptr<void>& rawAsset() const { return asset_; }

    // Completes the request (the loading side calls it on the frame loop).
    void Finish(std::shared_ptr<void> asset) {
        asset_ = std::move(asset);
        Complete();
    }

  private:
    std::string path_;
    std::type_index type_;
    std::shared_ptr<void> asset_;
};

}  // namespace eng
