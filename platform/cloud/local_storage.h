#pragma once
// The local backend's file storage: each object is a file under "<folder>/storage/",
// written atomically. Object paths: '/'-separated segments, none empty, "." or "..", no
// '\\' or control characters, so an object never leaves that folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/dispatcher.h"
#include "platform/cloud/fault_script.h"
#include "platform/cloud/storage.h"

namespace eng::cloud {

class LocalStorage final : public Storage {
  public:
    struct Setup {
        std::filesystem::path folder;  // the storage folder itself
        std::shared_ptr<Dispatcher> dispatcher;
        std::shared_ptr<FaultScript> faults;
        double latencySeconds = 0;
        bool signedInToWrite = true;
        std::function<std::optional<std::string>()> currentUid;
    };
    explicit LocalStorage(Setup setup);

    void GetBytes(std::string path, std::size_t maxBytes, BytesCallback done) override;
    void PutBytes(std::string path, std::string bytes,
                  std::function<void(const Error&)> done) override;
    void Delete(std::string path, std::function<void(const Error&)> done) override;

    // The file of an object path, or nullopt (with the reason) when the path is not valid.
    std::optional<std::filesystem::path> FileOf(const std::string& path, std::string* why) const;

  private:
    template <class T>
    void Submit(Operation op, const std::string& path, std::function<void(const T&)> done,
                std::function<T()> work, T (*fail)(Error));

    Setup setup_;
};

}  // namespace eng::cloud
