#pragma once
// Who may write what in the local backend's database (a hosted backend has its own rules
// on the server). Patterns are node paths whose segments are keys, "*" (any one key) or,
// in owner patterns, one "$owner" (the key that names the node's owner).
// Writes are denied by default: a write (each path of a multi-path update on its own) is
// allowed only at or below a node matching an owner, ownerField or writable pattern, and
// only when the rules below let it. Writing the root or a node above those is refused.
// - signedInToWrite: every write needs a signed-in user.
// - owner: a node matching the pattern belongs to the owner key; a signed-in user who
//   writes under an unclaimed owner key claims it, provided the backend allows that user
//   to claim the key (the local backend: a user signed in on the device the key names),
//   and from then on only users holding the claim may change nodes of that key (under any
//   owner pattern).
// - writable: any user (signed in, when signedInToWrite) may write at or below the node.
// - ownerField: the node's value names its owner key in `field` (a text); the old and new
//   values must both name a key the writer holds or may claim; a new value without it is
//   refused.
// - readOnly: no user may change the node or anything below it.
// - handover: the node's value names an owner key in `field`; a signed-in user who reads
//   that exact node (a bearer code) is added to the key's claim. Reads, queries and
//   listeners above such nodes are refused, so codes cannot be listed.
// - reserved: owner keys no player may claim, hold or name in an ownerField value (the
//   operator's own keys); only operator writes use them.
// A write above protected nodes is checked for every protected node whose value it
// changes. Claims are kept with the tree. Refusals complete with PermissionDenied.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::cloud {

struct FieldRule {
    std::string path;
    std::string field;
};

struct AccessRules {
    bool signedInToWrite = true;
    std::vector<std::string> owner;
    std::vector<FieldRule> ownerField;
    std::vector<std::string> writable;
    std::vector<std::string> readOnly;
    std::vector<FieldRule> handover;
    std::vector<std::string> reserved;

    // {"signedInToWrite": true, "owner": ["users/$owner"], "ownerField": [{"path":
    // "posts/*", "field": "uid"}], "writable": ["lobby"], "readOnly": ["catalog"],
    // "handover": [...], "reserved": ["gm"]}.
    // Throws std::invalid_argument naming the bad entry.
    static AccessRules FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    // The first problem with the patterns, or empty.
    std::string Validate() const;
};

}  // namespace eng::cloud
