#pragma once
// The stored form of a node tree and the operations on it. Stored values hold no nulls,
// no empty objects and no arrays: an array is kept as an object keyed "0", "1", ... (its
// null elements dropped), as hosted realtime databases keep them. Render() turns an object
// whose keys are all array indices, with more than half of the indices up to the largest
// present, back into an array (missing elements null).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/cloud/path.h"

namespace eng::cloud::tree {

// Levels of the whole tree, path and value together: a leaf may sit at most this many keys
// below the root. Writes and the load of the file apply the same limit, so nothing written
// makes the tree unloadable.
inline constexpr int kMaxDepth = 32;

// The stored form of `value` placed `atDepth` keys below the root (the length of its
// path), or nullopt with the reason (bad key, too deep, a number that is not finite, text
// that is not UTF-8).
std::optional<nlohmann::json> Normalize(const nlohmann::json& value, std::string* why,
                                        std::size_t atDepth = 0);

nlohmann::json Render(const nlohmann::json& stored);

// The node at `path`, or nullptr when there is none.
const nlohmann::json* Find(const nlohmann::json& root, const Path& path);

// Puts the stored `value` at `path` (null deletes), replacing leaves on the way by
// objects and removing objects left empty. `root` is the whole tree (an object or a leaf;
// the empty tree is an empty object).
void Put(nlohmann::json& root, const Path& path, nlohmann::json value);

}  // namespace eng::cloud::tree
