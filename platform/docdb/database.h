#pragma once
// One open document-database file. See docdb.h for the contract.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/docdb/collection.h"

namespace eng::docdb {

namespace detail {
class Connection;
}

enum class OpenMode {
    ReadOnly,   // existing file, no writes
    ReadWrite,  // existing file
    Create,     // opens the file, creating an empty database when it does not exist
};

class Database {
  public:
    // Derives the key from `password` (slow by design: tens of milliseconds) and reads
    // the file's catalogue. Throws DatabaseError when the file cannot be used.
    Database(const std::filesystem::path& path, std::string_view password,
             OpenMode mode = OpenMode::ReadOnly);
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Handle on the collection `name` (any non-empty text without NUL). The collection
    // need not exist: reads then give nothing, and the first insert creates it.
    docdb::Collection Collection(std::string_view name) const;
    bool HasCollection(std::string_view name) const;
    // In creation order.
    std::vector<std::string> CollectionNames() const;

    // Reads every page and checks the structure; throws DatabaseError when damaged.
    void Verify() const;

    // Closes the file. Idempotent; any use afterwards (also through a Collection
    // handle) throws DatabaseError.
    void Dispose();
    bool IsOpen() const;

    const std::filesystem::path& Path() const { return path_; }
    OpenMode Mode() const { return mode_; }

  private:
    std::filesystem::path path_;
    OpenMode mode_ = OpenMode::ReadOnly;
    std::shared_ptr<detail::Connection> connection_;
};

}  // namespace eng::docdb
