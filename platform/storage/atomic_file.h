#pragma once
// Whole-file reads and atomic, durable whole-file writes.
//
// WriteFileAtomic writes a temporary file in the target's folder, fsyncs it, renames it
// over the target and fsyncs the folder. A reader sees the old content or the new, never a
// mix. On failure it throws StorageError, removes the temporary file and leaves the old
// file untouched; the one exception is a failed fsync of the folder after the rename, where
// the new content is already in place but its durability is not confirmed (still reported).
// The folder must exist; the target keeps the old file's permission bits. Fuzz builds
// (BREVIK_STORAGE_NO_SYNC) skip the syncs and keep everything else.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/storage_error.h"
#include "platform/storage/storage_faults.h"

namespace eng::storage {

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The same, with faults injected by a test.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const StorageFaults& faults);

// Removes the temporaries of `path` that interrupted writes left in its folder
// (".<name>.tmp-<16 hex digits>"); WriteFileAtomic does it before each write. Quiet: a
// temporary that cannot be removed stays. One writer per target is assumed.
void RemoveStaleTemporaries(const std::filesystem::path& path) noexcept;

// nullopt when nothing is at `path` (or a dangling link, or a file stands where a folder of
// the path should be); throws StorageError when something
// is there but cannot be read (a folder, a device, no permission, an I/O error).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// The same for a file of outside data: StorageError (file_too_large) when it holds more than
// `maxBytes`, found before the content is read into memory.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Moves an unreadable file aside to "<file>.corrupt-<UTC yyyymmddThhmmssZ>" (with "-2",
// "-3", ... when taken) without ever replacing an existing file, and returns the new path.
// The kept-aside file is never deleted by this kit.
std::filesystem::path KeepAside(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point utcNow);

// Creates the folder and its parents when missing; StorageError when that fails or a
// non-folder is in the way.
void EnsureFolder(const std::filesystem::path& folder);

}  // namespace eng::storage
