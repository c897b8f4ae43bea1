#pragma once
// AssetError: an asset that cannot be made (broken file, unknown type, cycle of nested
// templates). MissingAssetError: nothing exists at the path for the wanted type.
#include <memory>
#include <stdexcept>
#include <string>

namespace spdlog {
class logger;
}

namespace eng {

namespace detail {
// The kit's log ("Resources"), where load failures are reported.
const std::shared_ptr<spdlog::logger>& ResourcesLog();
}  // namespace detail

class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MissingAssetError : public AssetError {
  public:
    using AssetError::AssetError;
};

}  // namespace eng
