#pragma once
// AssetError: an asset that cannot be made (broken file, unknown type, cycle of nested
// templates). MissingAssetError: nothing exists at the path for the wanted type.
#include <stdexcept>
#include <string>

namespace eng {

class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MissingAssetError : public AssetError {
  public:
    using AssetError::AssetError;
};

}  // namespace eng
