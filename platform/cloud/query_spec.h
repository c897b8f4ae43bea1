#pragma once
// What a query asks of a node's children: one ordering, optional start / end bounds and
// at most one limit. Built by Query; backends evaluate it (see node_order.h).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/cloud/path.h"

namespace eng::cloud {

enum class OrderBy { None, Key, Child, Value };

struct QueryBound {
    nlohmann::json value;            // null, bool, number or text (a text key for OrderBy::Key)
    std::optional<std::string> key;  // breaks ties among equal values
};

struct QuerySpec {
    OrderBy orderBy = OrderBy::None;  // None: key order, no bounds allowed
    Path childPath;                   // for OrderBy::Child
    std::optional<QueryBound> start;
    std::optional<QueryBound> end;
    std::size_t limitFirst = 0;  // 0: no limit
    std::size_t limitLast = 0;
    // A misuse found while the query was built; the query then completes with
    // InvalidArgument and this text.
    std::string error;

    bool filters() const noexcept {
        return orderBy != OrderBy::None || start || end || limitFirst || limitLast;
    }
};

}  // namespace eng::cloud
