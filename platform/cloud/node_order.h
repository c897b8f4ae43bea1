#pragma once
// Ordering rules of realtime JSON-tree databases, shared by every backend.
// Keys: keys that are the canonical decimal form of a 32-bit integer ("-5", "0", "42")
// come first in numeric order, then the other keys in byte (code point) order.
// Values: null (absent) < false < true < numbers (by value) < texts (byte order) <
// objects (all equal to each other); equal values are ordered by key.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/query_spec.h"

namespace eng::cloud {

// <0, 0 or >0.
int CompareKeys(std::string_view a, std::string_view b);
int CompareValues(const nlohmann::json& a, const nlohmann::json& b);

struct OrderedChild {
    std::string key;
    const nlohmann::json* value;  // into the evaluated node
};

// The children of the stored node `node` (nullptr: none) that `query` selects, in the
// query's order. The query must carry no error.
std::vector<OrderedChild> EvaluateQuery(const nlohmann::json* node, const QuerySpec& query);

// The keys of an object, in key order.
std::vector<std::string> SortedKeys(const nlohmann::json& object);

}  // namespace eng::cloud
