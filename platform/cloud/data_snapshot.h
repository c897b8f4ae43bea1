#pragma once
// An immutable copy of a node as one read saw it: whether it exists, its value (arrays
// rendered back), its raw JSON text and its children (in key order, or in the query's
// order for the result of a query). Cheap to copy; safe to hand between threads.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng::cloud {

class DataSnapshot {
  public:
    // A node that does not exist.
    DataSnapshot() = default;
    // `stored` is the node's stored form (see node_tree.h), null when it does not exist.
    // `childOrder` lists the children's keys in the order to give them; empty: key order.
    DataSnapshot(std::string key, std::shared_ptr<const nlohmann::json> stored,
                 std::vector<std::string> childOrder = {});

    bool exists() const noexcept;
    // The node's key; empty for the root.
    const std::string& key() const noexcept { return key_; }
    // null when the node does not exist.
    nlohmann::json value() const;
    // The value's JSON text; empty when the node does not exist.
    std::string GetRawJsonValue() const;

    bool HasChildren() const noexcept;
    std::size_t childrenCount() const noexcept;
    std::vector<DataSnapshot> children() const;
    // `path` may hold '/'; a child that is not there gives a snapshot that does not exist.
    DataSnapshot Child(std::string_view path) const;
    bool HasChild(std::string_view path) const { return Child(path).exists(); }

  private:
    std::string key_;
    std::shared_ptr<const nlohmann::json> stored_;
    std::vector<std::string> order_;
};

}  // namespace eng::cloud
