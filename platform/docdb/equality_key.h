#pragma once
// Equality keys of JSON scalars: two values are equal under lookups exactly when their
// keys are equal. Same type and value; numbers by value whatever their JSON number kind
// (1, 1u and 1.0 meet); text byte for byte; a bool never meets a number, nor text a number.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace eng::docdb {

// Key of a null, bool, number or string; nullopt for arrays, objects and non-finite
// numbers (which are never indexed).
std::optional<std::string> EqualityKey(const nlohmann::json& value);

}  // namespace eng::docdb
