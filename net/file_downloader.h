#pragma once
// FileDownloader: fetches one data file into a local path against an expected MD5 digest
// (Util::NormalizeMd5's rule: 32 hexadecimal digits, letter case aside). The transfer is
// skipped when the file in place already has the digest. Every transfer is a no-cache
// GET; the body goes to a temporary beside the target, bounded by kMaxBodyBytes (or
// SetMaxBytes), within the time limit, and replaces the file only when
// the reply is 2xx and the body has the digest: an error page, a short or damaged body,
// a stalled transfer leave the file in place as it was. Failed() tells the outcome:
// false only when the file in place has the digest afterwards. An expected digest that
// is not 32 hexadecimal digits fails at once (nothing is stored unchecked). Logger
// "FileDownloader". Frame-loop only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/task/task.h"

namespace Brevik::Network {

class FileDownloader {
  public:
    static constexpr std::uint64_t kMaxBodyBytes = 256ull * 1024 * 1024;

    FileDownloader(std::string url, std::filesystem::path localPath, std::string expectedHash);

    // Largest body taken (a failure beyond); kMaxBodyBytes unless set.
    void SetMaxBytes(std::uint64_t bytes) { maxBytes_ = bytes; }
    // Seconds the transfer may take; unset: the web client's default.
    void SetTimeout(double seconds) { timeout_ = seconds; }

    // Runs the download once; the task ends when it has (never throws for the transfer).
    static eng::Task<> Download(std::shared_ptr<FileDownloader> self);
    bool Failed() const { return failed_; }
    bool Transferred() const { return transferred_; }

    // The digest in the form compared (upper case), nullopt when it is not 32 hex digits.
    static std::optional<std::string> NormalizeHash(std::string_view hash);
    // Whether the file has the digest (false for a missing file or a bad digest).
    static bool IsValid(const std::filesystem::path& path, std::string_view expectedHash);
    // The file's MD5 in upper-case hexadecimal.
    static std::string ComputeMd5(const std::filesystem::path& path);

  private:
    std::string url_;
    std::filesystem::path localPath_;
    std::string expectedHash_;
    std::uint64_t maxBytes_ = kMaxBodyBytes;
    std::optional<double> timeout_;
    bool failed_ = false;
    bool transferred_ = false;
};

}  // namespace Brevik::Network
