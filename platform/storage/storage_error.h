#pragma once
// The one error type of the storage kit: names the path and the OS error, never the
// content of a file.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace eng::storage {

class StorageError : public std::runtime_error {
  public:
    // `what` says what was being done ("cannot write", "cannot read"); the message reads
    // "<what> '<path>': <OS error>" plus the detail when there is one.
    StorageError(std::string_view what, std::filesystem::path path, std::error_code code,
                 std::string_view detail = {});
    // For errors that have no OS error (a file that is not valid JSON, a refused write).
    StorageError(std::string message, std::filesystem::path path);

    const std::filesystem::path& path() const noexcept { return path_; }
    // Empty when the error did not come from the OS.
    std::error_code code() const noexcept { return code_; }

  private:
    std::filesystem::path path_;
    std::error_code code_;
};

}  // namespace eng::storage
