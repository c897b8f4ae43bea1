#pragma once
// Handle on one named collection of a Database. Cheap to copy; it keeps the file's
// connection alive but throws DatabaseError once the Database is disposed.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::docdb {

namespace detail {
class Connection;
}

class Collection {
  public:
    Collection(std::shared_ptr<detail::Connection> connection, std::string name);

    const std::string& Name() const { return name_; }
    bool Exists() const;
    std::size_t Count() const;

    // Every document in table order (the order they were inserted); empty when the
    // collection does not exist.
    std::vector<nlohmann::json> FindAll() const;
    // First document, in table order, whose top-level `field` equals `value`.
    std::optional<nlohmann::json> FindOne(std::string_view field,
                                          const nlohmann::json& value) const;
    // Every such document, in table order.
    std::vector<nlohmann::json> Find(std::string_view field, const nlohmann::json& value) const;

    // Appends a JSON object (creating the collection when needed) and returns its id.
    // Throws DatabaseError for a non-object, a document nesting deeper than
    // codec::kMaxJsonDepth, a non-finite number or text that is not UTF-8, and on a
    // read-only file.
    std::int64_t Insert(const nlohmann::json& document);
    // All or nothing: one transaction.
    void InsertMany(std::span<const nlohmann::json> documents);

  private:
    std::shared_ptr<detail::Connection> connection_;
    std::string name_;
};

}  // namespace eng::docdb
