#pragma once
// DataFolderLock: an exclusive advisory lock (flock) on a persistent data folder, held for
// the life of the object. Two processes on one folder would remove each other's in-flight
// temporaries and write the same stores; the second one is refused before it touches
// anything. The lock file "<folder>/brevik.lock" is created when missing and never removed
// (removing it would let a third process lock a fresh file while the first still holds
// the old one). The lock goes with the process, so a killed run leaves none behind.
#include <filesystem>
#include <optional>
#include <string>

namespace Brevik::Scene {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "brevik.lock";

    // The held lock, or nullopt with the one line to print in `error`. The folder is
    // created when missing (a new player's first start); a folder held by another
    // process is left as it is.
    static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                 std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace Brevik::Scene
