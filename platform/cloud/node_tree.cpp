/*
 * Converts JSON values to the stored form and back, and reads and edits the tree in that form. A
 * value goes through Normalize before Put, which does not check it again; Find reads the stored
 * tree, and Render shapes a stored node for output. Normalize and Put both keep empty objects out,
 * so absence has one meaning throughout. Pointers from Find lead into the tree and may dangle
 * after a Put.
 */
#include "platform/cloud/node_tree.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/codec/json_limits.h"

namespace eng::cloud::tree {

using nlohmann::json;

namespace {

// Builds the stored form bottom-up: a child that comes back null is left out, and a container left
// without children becomes null itself, so {"a":{"b":null}} collapses to null. `depth` counts keys
// from the root of the whole tree: for a value placed at depth 31, its direct children pass at 32
// and grandchildren fail at 33. On failure `out` is not assigned.
bool NormalizeInto(const json& in, json& out, int depth, std::string* why) {
    if (depth > kMaxDepth) {
        if (why) *why = "path and value nest deeper than 32 levels";
        return false;
    }
    if (in.is_string() && !codec::IsValidUtf8(in.get_ref<const std::string&>())) {
        if (why) *why = "text is not valid UTF-8";
        return false;
    }
    if (in.is_number_float() && !std::isfinite(in.get<double>())) {
        if (why) *why = "number is not finite";
        return false;
    }
    if (in.is_array()) {
        json obj = json::object();
        for (std::size_t i = 0; i < in.size(); ++i) {
            json child;
            if (!NormalizeInto(in[i], child, depth + 1, why)) return false;
            if (!child.is_null()) obj[std::to_string(i)] = std::move(child);
        }
        out = obj.empty() ? json() : std::move(obj);
        return true;
    }
    if (in.is_object()) {
        json obj = json::object();
        for (auto it = in.begin(); it != in.end(); ++it) {
            std::string reason;
            if (!Path::IsValidKey(it.key(), &reason)) {
                if (why) *why = reason;
                return false;
            }
            json child;
            if (!NormalizeInto(it.value(), child, depth + 1, why)) return false;
            if (!child.is_null()) obj[it.key()] = std::move(child);
        }
        out = obj.empty() ? json() : std::move(obj);
        return true;
    }
    if (in.is_binary() || in.is_discarded()) {
        if (why) *why = "value is not JSON";
        return false;
    }
    out = in;
    return true;
}

// An array index: "0" or a decimal without a leading zero, small enough to count.
std::optional<std::size_t> ArrayIndex(const std::string& key) {
    // Nine digits always fit the parse, and a sign fails it because the target type is unsigned.
    if (key.empty() || key.size() > 9) return std::nullopt;
    if (key.size() > 1 && key[0] == '0') return std::nullopt;
    std::size_t value = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<json> Normalize(const json& value, std::string* why, std::size_t atDepth) {
    json out;
    if (atDepth > static_cast<std::size_t>(kMaxDepth)) {
        if (why) *why = "path and value nest deeper than 32 levels";
        return std::nullopt;
    }
    if (!NormalizeInto(value, out, static_cast<int>(atDepth), why)) return std::nullopt;
    return out;
}

json Render(const json& stored) {
    if (!stored.is_object()) return stored;
    if (stored.empty()) return json();
    bool allIndices = true;
    std::size_t maxIndex = 0;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        auto index = ArrayIndex(it.key());
        if (!index) {
            allIndices = false;
            break;
        }
        maxIndex = std::max(maxIndex, *index);
    }
    // The size test keeps a sparse object from growing into a huge array. Keys "0" and "3" give 3
    // < 4 and render as four elements with two nulls; "0" and "4" give 4 < 4, so they stay an
    // object.
    if (allIndices && maxIndex < 2 * stored.size()) {
        json arr = json::array();
        for (std::size_t i = 0; i <= maxIndex; ++i) {
            auto it = stored.find(std::to_string(i));
            arr.push_back(it == stored.end() ? json() : Render(*it));
        }
        return arr;
    }
    json obj = json::object();
    for (auto it = stored.begin(); it != stored.end(); ++it) obj[it.key()] = Render(it.value());
    return obj;
}

const json* Find(const json& root, const Path& path) {
    const json* node = &root;
    for (const auto& segment : path.segments()) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(segment);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    // The empty tree is an empty object, so looking up the root of an empty tree also gives
    // nullptr.
    if (node->is_null() || (node->is_object() && node->empty())) return nullptr;
    return node;
}

void Put(json& root, const Path& path, json value) {
    if (path.isRoot()) {
        root = value.is_null() ? json::object() : std::move(value);
        return;
    }
    // Deleting something absent must stop here: the walk below creates missing objects and
    // replaces leaves, so it would destroy a leaf "a" when asked to delete "a/b".
    if (value.is_null() && !Find(root, path)) return;
    if (!root.is_object()) root = json::object();
    // chain[0] is the root and chain[i] the object under segments[i - 1]; the cleanup relies on
    // that offset to erase each object from its parent.
    std::vector<json*> chain{&root};
    const auto& segments = path.segments();
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        json& next = (*chain.back())[segments[i]];
        if (!next.is_object()) next = json::object();
        chain.push_back(&next);
    }
    if (value.is_null()) {
        chain.back()->erase(segments.back());
    } else {
        (*chain.back())[segments.back()] = std::move(value);
    }
    // Drop the objects the change left empty, from the deepest up.
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        // Deleting "a/b/c" when it is the only leaf erases "b" from "a", then "a" from the root.
        // The loop ends before index 0, so the root itself stays as an empty object.
        if (!chain[i]->empty()) break;
        chain[i - 1]->erase(segments[i - 1]);
    }
}

}  // namespace eng::cloud::tree
