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
// - values: what a node matching the pattern may hold and how a write may change it (old
//   value against new), on top of who may write it (ValueRule).
// A write above protected nodes is checked for every protected node whose value it
// changes. Claims are kept with the tree. Refusals complete with PermissionDenied.
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng::cloud {

struct FieldRule {
    std::string path;
    std::string field;
};

// What one field of a node's new value must be. `field` names are slash paths inside the
// value. A field the value lacks passes unless `required`.
struct FieldCheck {
    // "", "integer", "number", "text", "bool", "object" or "array".
    std::string type;
    std::optional<double> min;
    std::optional<double> max;
    // Texts: at most this many code points.
    std::optional<std::size_t> maxLength;
    // The field equals the key in the pattern's $owner place.
    bool equalsOwner = false;
    bool required = false;
};

// How one field may change from the old value to the new. A node written first has no old
// value: its numeric fields count from 0, the others from absent.
struct ChangeCheck {
    // new - old within [first, second].
    std::optional<std::pair<double, double>> growth;
    // new equals old.
    bool same = false;
    // The values the field may take, in the only order it may move along (staying is fine).
    std::vector<nlohmann::json> oneWay;
};

// One allowed way of changing a node: its fields' checks; with `othersSame`, fields it
// does not name must stay as they were.
struct ChangeSet {
    std::map<std::string, ChangeCheck> fields;
    bool othersSame = false;
};

// A relation of the new value's fields: the sum of `fields` equals the field `equals`.
struct SumRule {
    std::vector<std::string> fields;
    std::string equals;
};

// A value rule: `path` is a pattern ("*" any key, at most one "$owner").
// - maxBytes: the new value's JSON text at most this long.
// - fields: checks of the new value; sums: relations between its fields.
// - always: change checks every write passes; anyOf: a write passes at least one set.
// - noDelete: the node may not be removed once written.
// - keyTicksWithinSeconds: the node's own key is a decimal count of 100-nanosecond ticks
//   since 0001-01-01T00:00:00 UTC within that many seconds of the backend's clock.
struct ValueRule {
    std::string path;
    std::optional<std::size_t> maxBytes;
    std::map<std::string, FieldCheck> fields;
    std::vector<SumRule> sums;
    std::map<std::string, ChangeCheck> always;
    std::vector<ChangeSet> anyOf;
    bool noDelete = false;
    std::optional<double> keyTicksWithinSeconds;
};

struct AccessRules {
    bool signedInToWrite = true;
    std::vector<std::string> owner;
    std::vector<FieldRule> ownerField;
    std::vector<std::string> writable;
    std::vector<std::string> readOnly;
    std::vector<FieldRule> handover;
    std::vector<std::string> reserved;
    std::vector<ValueRule> values;

    // {"signedInToWrite": true, "owner": ["users/$owner"], "ownerField": [{"path":
    // "posts/*", "field": "uid"}], "writable": ["lobby"], "readOnly": ["catalog"],
    // "handover": [...], "reserved": ["gm"], "values": [{"path": "scores/$owner",
    // "maxBytes": 512, "fields": {"points": {"type": "integer", "min": 0}, "uid":
    // {"equalsOwner": true}}, "sums": [{"fields": ["won", "lost"], "equals": "played"}],
    // "always": {"paid": {"oneWay": [0, 1]}}, "anyOf": [{"played": {"growth": [1, 1]}},
    // {"paid": {"growth": [1, 1]}, "*": "same"}], "noDelete": true,
    // "key": {"ticksWithinSeconds": 600}}]}.
    // Throws std::invalid_argument naming the bad entry.
    static AccessRules FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    // The first problem with the patterns, or empty.
    std::string Validate() const;
};

}  // namespace eng::cloud
