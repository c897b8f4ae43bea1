#pragma once
// File storage of the backend: byte objects by path ("images/heal.png"; segments as for
// database paths). Reads take a size limit: a larger object fails with
// SizeLimitExceeded, a missing one with NotFound (message "object '<path>' does not exist").
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

using BytesCallback = std::function<void(const Result<std::string>&)>;

class Storage {
  public:
    virtual ~Storage() = default;

    virtual void GetBytes(std::string path, std::size_t maxBytes, BytesCallback done) = 0;
    virtual void PutBytes(std::string path, std::string bytes,
                          std::function<void(const Error&)> done) = 0;
    virtual void Delete(std::string path, std::function<void(const Error&)> done) = 0;
};

}  // namespace eng::cloud
