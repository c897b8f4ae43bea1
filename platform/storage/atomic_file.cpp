/*
 * Replaces a file so that its name leads to the old content or the new, never to a mixture, and
 * reads files back under a size limit. A write fills a temporary file in the target's own folder,
 * syncs it, renames it over the target and syncs the folder; AtomicWrite carries the path and
 * descriptor through these steps. KeepAside and EnsureFolder are separate calls that the write
 * does not make itself.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>

namespace eng::storage {

namespace fs = std::filesystem;

// Fuzz builds define BREVIK_STORAGE_NO_SYNC: they write scratch files whose durability is
// not under test, and the syncs would take most of each input's time.
#ifdef BREVIK_STORAGE_NO_SYNC
constexpr bool kSync = false;
#else
constexpr bool kSync = true;
#endif

const char* ToString(WriteStep step) noexcept {
    switch (step) {
        case WriteStep::CreateTemp:
            return "creating the temporary file";
        case WriteStep::WriteTemp:
            return "writing the temporary file";
        case WriteStep::SyncTemp:
            return "syncing the temporary file";
        case WriteStep::Rename:
            return "renaming the temporary file over the target";
        case WriteStep::SyncFolder:
            return "syncing the folder";
    }
    return "writing";
}

namespace {

// Call it straight after the failed call, as any later system or library call may overwrite errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A bare name such as `a.json` has an empty parent, which cannot be opened as a folder, so it
// becomes `.`.
fs::path FolderOf(const fs::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Owns a descriptor; closing errors that matter are checked explicitly before release.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }
    void Reset(int fd = -1) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports the error of close(2) itself (it can report a deferred write error).
    int Close() noexcept {
        const int result = ::close(fd_);
        // Forgotten even when close fails: Linux has released the number by then, and a second
        // close could hit a descriptor opened since.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// ".<name>.tmp-": appended, not built with "." + name, which g++ 12 at -O3 misreads as an
// overlapping copy (-Wrestrict) and so fails Release builds.
std::string TempPrefix(const fs::path& path) {
    // `a.json` gives `.a.json.tmp-`. CreateTemp and RemoveStaleTemporaries must both build on this
    // prefix, or leftovers would no longer be recognised.
    const std::string name = path.filename().string();
    std::string prefix;
    prefix.reserve(name.size() + 6);
    prefix += '.';
    prefix += name;
    prefix += ".tmp-";
    return prefix;
}

// The atomic write as a sequence of steps; the destructor removes the temporary file
// unless the write finished or a simulated crash asked to leave it.
class AtomicWrite {
  public:
    AtomicWrite(const fs::path& path, const StorageFaults* faults)
        : path_(path), folder_(FolderOf(path)), faults_(faults) {}

    ~AtomicWrite() {
        fd_.Reset();
        if (!tempPath_.empty() && !keepTemp_) ::unlink(tempPath_.c_str());
    }

    void Run(std::string_view bytes) {
        // Must come before CreateTemp, since the sweep would also match this write's own
        // temporary. It matches another writer's too, so a target needs one writer at a time.
        RemoveStaleTemporaries(path_);
        CreateTemp();
        Write(bytes);
        SyncTemp();
        Rename();
        SyncFolder();
    }

  private:
    [[noreturn]] void Fail(WriteStep step, std::error_code code) const {
        throw StorageError("cannot write", path_, code, ToString(step));
    }

    // An injected failure of `step`, if armed.
    void Inject(WriteStep step) const {
        // The place of this call decides what a failure leaves behind: creating, writing and
        // syncing the temporary do their real work first, while Rename and SyncFolder fail before
        // doing theirs.
        if (faults_ && faults_->failAt == step) Fail(step, faults_->failError);
    }

    void CrashPoint(WriteStep step) {
        if (faults_ && faults_->crashAfter == step) {
            // Set before the throw, because unwinding runs the destructor, which would otherwise
            // delete the file that a real crash leaves.
            keepTemp_ = true;
            throw SimulatedCrash(step);
        }
    }

    void CreateTemp() {
        std::random_device random;
        const std::string base = TempPrefix(path_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            // Two 32-bit numbers of 8 hex digits each and the terminator make 17. The stale sweep
            // relies on exactly these 16 lowercase digits.
            char suffix[17];
            std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
            const fs::path candidate = folder_ / (base + suffix);
            // O_EXCL makes a taken name fail with EEXIST, so an existing file is never reused and
            // the loop tries another name. Using the target's folder keeps both names on one file
            // system, as rename requires.
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.Reset(fd);
                // Recorded only once the open has succeeded, so the destructor cannot delete a
                // file this write did not create.
                tempPath_ = candidate;
                break;
            }
            if (errno != EEXIST) Fail(WriteStep::CreateTemp, LastError());
        }
        if (!fd_.valid()) Fail(WriteStep::CreateTemp, std::make_error_code(std::errc::file_exists));
        Inject(WriteStep::CreateTemp);
        CrashPoint(WriteStep::CreateTemp);
    }

    void Write(std::string_view bytes) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        // A crash set after 4 of 10 bytes writes 4 and throws; a limit of 10 or more is no cut for
        // 10 bytes, and the step runs to its end.
        const bool cut = faults_ && faults_->crashAfterBytes && *faults_->crashAfterBytes < left;
        if (cut) left = *faults_->crashAfterBytes;
        while (left > 0) {
            const ssize_t written = ::write(fd_.get(), data, left);
            if (written < 0) {
                if (errno == EINTR) continue;
                Fail(WriteStep::WriteTemp, LastError());
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        if (cut) {
            keepTemp_ = true;
            throw SimulatedCrash(WriteStep::WriteTemp);
        }
        // Keep the replaced file's permissions; a new file keeps the umask's.
        struct stat old {};
        if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            // Done before the rename, so the target never appears with the temporary's own
            // permissions. The mask drops the file type bits of st_mode.
            if (::fchmod(fd_.get(), old.st_mode & 07777) != 0)
                Fail(WriteStep::WriteTemp, LastError());
        }
        Inject(WriteStep::WriteTemp);
        CrashPoint(WriteStep::WriteTemp);
    }

    void SyncTemp() {
        // The data must reach the disk before the rename, or a power loss could leave the target's
        // name on an empty or partial file. With kSync false, fsync is not called at all.
        while (kSync && ::fsync(fd_.get()) != 0) {
            if (errno != EINTR) Fail(WriteStep::SyncTemp, LastError());
        }
        if (fd_.Close() != 0) Fail(WriteStep::SyncTemp, LastError());
        Inject(WriteStep::SyncTemp);
        CrashPoint(WriteStep::SyncTemp);
    }

    void Rename() {
        Inject(WriteStep::Rename);
        if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(WriteStep::Rename, LastError());
        tempPath_.clear();  // it is the target now
        CrashPoint(WriteStep::Rename);
    }

    void SyncFolder() {
        // The target already holds the new bytes here, so a failure means that the rename may not
        // survive a power loss, not that the old content is still in place.
        Inject(WriteStep::SyncFolder);
        if (!kSync) return CrashPoint(WriteStep::SyncFolder);
        FileDescriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) Fail(WriteStep::SyncFolder, LastError());
        while (::fsync(folder.get()) != 0) {
            // Some file systems cannot sync a folder; there is nothing more to do then.
            if (errno == EINVAL || errno == ENOTSUP) break;
            if (errno != EINTR) Fail(WriteStep::SyncFolder, LastError());
        }
        CrashPoint(WriteStep::SyncFolder);
    }

    const fs::path& path_;
    fs::path folder_;
    const StorageFaults* faults_;
    fs::path tempPath_;
    FileDescriptor fd_;
    bool keepTemp_ = false;
};

// Best effort, for callers whose rename or folder creation has already succeeded: a failed open or
// sync is ignored.
void SyncFolderQuietly(const fs::path& folder) {
    if (!kSync) return;
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

void WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    AtomicWrite(path, nullptr).Run(bytes);
}

void WriteFileAtomic(const fs::path& path, std::string_view bytes, const StorageFaults& faults) {
    AtomicWrite(path, &faults).Run(bytes);
}

void RemoveStaleTemporaries(const fs::path& path) noexcept {
    try {
        const std::string prefix = TempPrefix(path);
        std::error_code ec;
        // A folder that is missing or unreadable sets ec, and the loop ends without an error.
        for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // The prefix for `a.json` has 12 characters, so only names of 28 go on to the hex
            // test; `.a.json.tmp-notes` is left alone.
            if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0)
                continue;
            const bool hex = std::all_of(
                name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
            if (hex) ::unlink(it->path().c_str());
        }
    } catch (...) {
        // Only tidying: a failure here must not stop the write or the read.
    }
}

std::optional<std::string> ReadFile(const fs::path& path) {
    return ReadFile(path, std::numeric_limits<std::size_t>::max());
}

// A missing file gives nullopt and an empty one an empty string; other failures throw.
std::optional<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) {
    const auto tooLarge = [&] {
        return StorageError("cannot read", path, std::make_error_code(std::errc::file_too_large),
                            "larger than " + std::to_string(maxBytes) + " bytes");
    };
    // O_NONBLOCK so that a FIFO in the way fails below instead of blocking the open.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        // A file in place of a folder on the way also means there is no such file.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw StorageError("cannot read", path, LastError());
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read,
    // even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) throw StorageError("cannot read", path, LastError());
    if (S_ISDIR(info.st_mode))
        throw StorageError("cannot read", path, std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(info.st_mode)) {
        throw StorageError("cannot read", path, std::make_error_code(std::errc::invalid_argument),
                           "not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw StorageError("cannot read", path, LastError());
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(got) > maxBytes - content.size()) throw tooLarge();
        // The content never exceeds maxBytes, so the subtraction above cannot wrap: with a limit
        // of 100 and 90 bytes held, 10 more are taken and 11 throw.
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

fs::path KeepAside(const fs::path& path, std::chrono::system_clock::time_point utcNow) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp(utcNow);
    // The stamp counts whole seconds, so names can collide: the first try has no number, and later
    // ones run from `-2` to `-1000`.
    for (int n = 1; n <= 1000; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // The kernel checks and renames in one step, so a file kept earlier is not overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolderQuietly(FolderOf(path));
            return target;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // No RENAME_NOREPLACE here: check first (the folder is ours, so no one races us).
            std::error_code ec;
            // symlink_status looks at the name itself, so a dangling link counts as taken;
            // following the link would report nothing there.
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            if (::rename(path.c_str(), target.c_str()) == 0) {
                SyncFolderQuietly(FolderOf(path));
                return target;
            }
        }
        throw StorageError("cannot keep aside", path, LastError());
    }
    throw StorageError("cannot keep aside", path, std::make_error_code(std::errc::file_exists));
}

void EnsureFolder(const fs::path& folder) {
    if (folder.empty()) return;  // the current folder
    std::error_code ec;
    // Follows links, so a link to a folder is accepted as a folder.
    const auto status = fs::status(folder, ec);
    if (fs::is_directory(status)) return;
    if (fs::exists(status))
        throw StorageError("cannot use folder", folder,
                           std::make_error_code(std::errc::not_a_directory));
    ec.clear();
    fs::create_directories(folder, ec);
    if (ec) throw StorageError("cannot create folder", folder, ec);
    SyncFolderQuietly(FolderOf(folder));
}

}  // namespace eng::storage
