/*
 * Gives a process sole use of a data folder through a lock on a file in it. Acquire makes the
 * folder if needed, opens the file and locks it without waiting; the returned object then owns the
 * descriptor, which is closed on destruction or when another lock is moved in.
 */
#include "app/entry/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Brevik::Scene {

namespace fs = std::filesystem;

std::optional<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder, std::string& error) {
    std::error_code ec;
    // A folder another run holds exists already, so creating it here changes nothing there.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the data folder " + folder.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    const fs::path file = folder / kFileName;
    // O_CLOEXEC keeps the descriptor out of programs started through exec, which would otherwise
    // hold the lock on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    int rc = 0;
    // A signal can interrupt the call; only that case is tried again.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Kept before close, which may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            error = "the data folder " + folder.string() +
                    " is in use by another brevik process; only one may run on a folder";
        } else {
            error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(code);
        }
        return std::nullopt;
    }
    return DataFolderLock(fd);
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // -1 marks the source as owning nothing, so its destructor does not close the descriptor.
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Brevik::Scene
