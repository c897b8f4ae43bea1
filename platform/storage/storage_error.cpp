#include "platform/storage/storage_error.h"

namespace eng::storage {

namespace {

std::string Compose(std::string_view what, const std::filesystem::path& path, std::error_code code,
                    std::string_view detail) {
    std::string message(what);
    message += " '";
    message += path.string();
    message += "': ";
    message += code.message();
    if (!detail.empty()) {
        message += " (";
        message += detail;
        message += ')';
    }
    return message;
}

}  // namespace

StorageError::StorageError(std::string_view what, std::filesystem::path path, std::error_code code,
                           std::string_view detail)
    : std::runtime_error(Compose(what, path, code, detail)), path_(std::move(path)), code_(code) {}

StorageError::StorageError(std::string message, std::filesystem::path path)
    : std::runtime_error(std::move(message)), path_(std::move(path)) {}

}  // namespace eng::storage
