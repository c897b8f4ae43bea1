/*
 * Decides whether reads and writes on a stored JSON tree are allowed, by matching paths against
 * rule patterns. The constructor flattens the rule lists into one list of patterns. CheckWrite
 * then passes through gates in order: sign-in, a granting rule for each path, and the patterns
 * against the nodes the write touches; the first failure ends it with a reason. Claims are not
 * altered here: the keys a writer takes are returned in the verdict. Reads concern handover
 * patterns alone, which CheckRead guards and Handovers turns into owner keys.
 */
#include "platform/cloud/access_check.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "platform/cloud/node_tree.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

// Empty segments are kept: "a//b" gives "a", "", "b", and an empty text gives one empty segment.
// The loop runs while start equals the size too, so a trailing slash yields a last empty segment.
std::vector<std::string> SplitPattern(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// "*" and "$owner" both match whatever stands in that one segment. They differ in that the
// constructor records where "$owner" stands, so the key found there can be checked later.
bool SegmentMatches(const std::string& pattern, const std::string& segment) {
    return pattern == "*" || pattern == "$owner" || pattern == segment;
}

Path ToPath(const std::vector<std::string>& segments) {
    Path p;
    for (const auto& s : segments) p = p.Child(s);
    return p;
}

std::string Joined(const std::vector<std::string>& segments) {
    return ToPath(segments).ToString();
}

// Depth-first search for the concrete nodes a pattern names. `at` arrives holding the path of
// `node`, and its size says which pattern segment comes next; each push is undone by a pop, so
// siblings start from the same prefix. A branch that ends above the pattern's depth adds nothing.
void Collect(const json* node, std::vector<std::string>& at,
             const std::vector<std::string>& pattern, std::set<std::vector<std::string>>& out) {
    if (!node) return;
    if (at.size() == pattern.size()) {
        out.insert(at);
        return;
    }
    if (!node->is_object()) return;
    const std::string& want = pattern[at.size()];
    for (auto it = node->begin(); it != node->end(); ++it) {
        if (!SegmentMatches(want, it.key())) continue;
        at.push_back(it.key());
        Collect(&*it, at, pattern, out);
        at.pop_back();
    }
}

bool SameNode(const json& before, const json& after, const Path& path) {
    const json* a = tree::Find(before, path);
    const json* b = tree::Find(after, path);
    // With one side absent the pointers differ, so a created or deleted node counts as changed;
    // two absent sides are equal.
    if (!a || !b) return a == b;
    return *a == *b;
}

// The returned pointer looks into the tree itself, so it holds only while that tree is alive and
// unchanged. A field that is absent or not a string gives null.
const std::string* FieldText(const json* node, const Path& field) {
    if (!node) return nullptr;
    const json* f = tree::Find(*node, field);
    return f && f->is_string() ? &f->get_ref<const std::string&>() : nullptr;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// é counts once and length limits don't depend on the encoding's size.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The name is parsed as a path, so a rule can point at a nested field such as "a/b". A name that
// does not parse reads as an absent field.
const json* FieldOf(const json* node, const std::string& name) {
    if (!node) return nullptr;
    auto path = Path::Parse(name);
    if (!path) return nullptr;
    return tree::Find(*node, *path);
}

bool IsInteger(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    // A float with a whole value passes, so 3.0 is an integer and 3.5 is not. Infinity equals its
    // own floor, which is why the finite test is needed.
    return std::isfinite(d) && std::floor(d) == d;
}

std::string TypeProblem(const std::string& type, const json& v) {
    // No type means no demand. A type name not listed below leaves ok false and so refuses the
    // value.
    if (type.empty()) return {};
    bool ok = false;
    if (type == "integer") ok = IsInteger(v);
    else if (type == "number") ok = v.is_number();
    else if (type == "text") ok = v.is_string();
    else if (type == "bool") ok = v.is_boolean();
    // Arrays are kept as objects keyed "0", "1"...
    else if (type == "object" || type == "array") ok = v.is_object() || v.is_array();
    return ok ? std::string() : "is not of type " + type;
}

// A numeric field of a value: 0 when the node or field is absent (a node written first).
std::optional<double> NumberOr0(const json* node, const std::string& name) {
    const json* v = FieldOf(node, name);
    if (!v) return 0.0;
    if (!v->is_number()) return std::nullopt;
    return v->get<double>();
}

// Applies up to three independent demands to one field, and all that are set must hold. Returns
// the first reason for refusal, or an empty string.
std::string ChangeProblem(const std::string& name, const ChangeCheck& c, const json* before,
                          const json* after) {
    const json* oldV = FieldOf(before, name);
    const json* newV = FieldOf(after, name);
    if (c.same) {
        // A number counts from 0 on a node written first.
        auto zero = [](const json* v) { return v && v->is_number() && v->get<double>() == 0; };
        // Absent and 0 are treated as the same value in both directions: absent to 0 passes,
        // absent to 5 is a change.
        const bool same = (!oldV && !newV) || (oldV && newV && *oldV == *newV) ||
                          (!oldV && zero(newV)) || (!newV && zero(oldV));
        if (!same) return "'" + name + "' may not change";
    }
    if (c.growth) {
        // With bounds 1 to 10, absent to 3 grows by 3 and passes, while 5 to 4 grows by -1 and is
        // refused. Removing the field, or having a non-number on either side, is refused as well.
        const auto from = NumberOr0(before, name);
        const json* v = newV;
        if (!from || !v || !v->is_number()) return "'" + name + "' is no number to grow";
        const double by = v->get<double>() - *from;
        if (by < c.growth->first || by > c.growth->second)
            return "'" + name + "' may grow by " + json(c.growth->first).dump() + " to " +
                   json(c.growth->second).dump() + ", not " + json(by).dump();
    }
    if (!c.oneWay.empty()) {
        auto place = [&](const json* v) -> std::optional<std::size_t> {
            if (!v) return std::nullopt;
            for (std::size_t i = 0; i < c.oneWay.size(); ++i)
                if (c.oneWay[i] == *v ||
                    (c.oneWay[i].is_number() && v->is_number() &&
                     c.oneWay[i].get<double>() == v->get<double>()))
                    return i;
            return std::nullopt;
        };
        const auto to = place(newV);
        if (newV && !to) return "'" + name + "' holds a value it may not take";
        const auto from = place(oldV);
        // For the list "open", "closed", open to closed moves from 0 to 1 and passes, while closed
        // to open is refused, as is removing a listed value. An old value outside the list may
        // move to any listed one. `*to` can be read here because a new value without a place has
        // already returned.
        if (oldV && from && (!newV || *to < *from)) return "'" + name + "' may not go back";
    }
    return {};
}

// The keys of a node's value (top level).
std::set<std::string> TopKeys(const json* node) {
    std::set<std::string> keys;
    if (node && node->is_object())
        for (auto it = node->begin(); it != node->end(); ++it) keys.insert(it.key());
    return keys;
}

bool TicksNear(const std::string& key, std::chrono::system_clock::time_point now,
               double seconds) {
    if (key.empty() || key.size() > 19) return false;
    // Leading zeros are refused so that one tick count has one spelling; the key "0" itself gets
    // past this test.
    if (key.size() > 1 && key[0] == '0') return false;
    std::int64_t ticks = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return false;
        ticks = ticks * 10 + (c - '0');
    }
    // 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
    constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    // The key 621355968010000000 less the epoch leaves 10,000,000 ticks, which is 1 second after
    // the start of 1970. The distance is absolute, so keys ahead of the clock get the same
    // tolerance as keys behind it.
    const long double keySeconds = static_cast<long double>(ticks - kEpochTicks) / 1e7L;
    const long double nowSeconds = static_cast<long double>(sinceEpoch) / 1e9L;
    return std::fabs(static_cast<double>(keySeconds - nowSeconds)) <= seconds;
}

}  // namespace

// Tests one node in a fixed order: removal, key, size, fields, sums, then changes against the old
// value. The first broken demand gives the reason, and an empty string means the node passes.
std::string AccessCheck::CheckValue(const ValueRule& rule, const Pattern& p,
                                    const std::vector<std::string>& node, const json* before,
                                    const json* after) const {
    // A removed node has no content to test, so noDelete alone decides and the other demands are
    // skipped.
    if (!after) return rule.noDelete ? "may not be removed" : std::string();
    if (rule.keyTicksWithinSeconds) {
        const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
        if (!TicksNear(node.back(), now, *rule.keyTicksWithinSeconds))
            return "its key is no tick count within " + json(*rule.keyTicksWithinSeconds).dump() +
                   " s of the backend's clock";
    }
    if (rule.maxBytes) {
        // The size is that of the compact JSON text, punctuation included: {"a":1} counts as 7
        // bytes.
        const std::size_t bytes = after->dump().size();
        if (bytes > *rule.maxBytes)
            return std::to_string(bytes) + " bytes, above " + std::to_string(*rule.maxBytes);
    }
    for (const auto& [name, f] : rule.fields) {
        const json* v = FieldOf(after, name);
        if (!v) {
            if (f.required) return "'" + name + "' is missing";
            continue;
        }
        if (auto why = TypeProblem(f.type, *v); !why.empty()) return "'" + name + "' " + why;
        // Range and length limits act on values of the fitting kind and pass over others; it takes
        // a type on the field to refuse those.
        if ((f.min || f.max) && v->is_number()) {
            const double d = v->get<double>();
            if ((f.min && d < *f.min) || (f.max && d > *f.max))
                return "'" + name + "' is out of its range";
        }
        if (f.maxLength && v->is_string() &&
            CodePoints(v->get_ref<const std::string&>()) > *f.maxLength)
            return "'" + name + "' is longer than " + std::to_string(*f.maxLength);
        if (f.equalsOwner) {
            // This needs a "$owner" segment in the rule's path, because ownerIndex stays -1
            // without one.
            const std::string& owner = node[static_cast<std::size_t>(p.ownerIndex)];
            if (!v->is_string() || v->get_ref<const std::string&>() != owner)
                return "'" + name + "' must be its owner's key";
        }
    }
    // Each part must be present and a number; none is taken as 0. Parts 2 and 3 demand a total
    // field of 5.
    for (const auto& sum : rule.sums) {
        double total = 0;
        for (const auto& name : sum.fields) {
            const json* v = FieldOf(after, name);
            if (!v || !v->is_number()) return "'" + name + "' is missing from a sum";
            total += v->get<double>();
        }
        const json* equals = FieldOf(after, sum.equals);
        if (!equals || !equals->is_number() || equals->get<double>() != total)
            return "'" + sum.equals + "' is not the sum of its parts";
    }
    for (const auto& [name, c] : rule.always)
        if (auto why = ChangeProblem(name, c, before, after); !why.empty()) return why;
    if (rule.anyOf.empty()) return {};
    std::string first;
    // One set that passes in full is enough. If none does, the message carries the reason from the
    // first set.
    for (const auto& set : rule.anyOf) {
        std::string why;
        for (const auto& [name, c] : set.fields) {
            why = ChangeProblem(name, c, before, after);
            if (!why.empty()) break;
        }
        if (why.empty() && set.othersSame) {
            // The union of old and new keys is needed so that keys added or removed by the write
            // are noticed, not just edited ones.
            std::set<std::string> keys = TopKeys(before);
            keys.merge(TopKeys(after));
            for (const auto& key : keys) {
                if (set.fields.count(key)) continue;
                const json* a = FieldOf(before, key);
                const json* b = FieldOf(after, key);
                if ((a == nullptr) != (b == nullptr) || (a && *a != *b)) {
                    why = "'" + key + "' may not change";
                    break;
                }
            }
        }
        if (why.empty()) return {};
        if (first.empty()) first = why;
    }
    return "no allowed change (" + first + ")";
}

// The rules are copied into members, so `rules` need not outlive this object. The order of the add
// calls is the order in which CheckWrite tests the patterns, and so decides which refusal is
// reported when several apply.
AccessCheck::AccessCheck(const AccessRules& rules, Clock clock)
    : reserved_(rules.reserved.begin(), rules.reserved.end()),
      signedInToWrite_(rules.signedInToWrite),
      values_(rules.values),
      clock_(std::move(clock)) {
    auto add = [this](Kind kind, const std::string& text, const std::string& field) {
        Pattern p{kind, SplitPattern(text), -1, Path(), text};
        for (std::size_t i = 0; i < p.segments.size(); ++i) {
            // With several "$owner" segments the last one is kept.
            if (p.segments[i] == "$owner") p.ownerIndex = static_cast<int>(i);
        }
        if (!field.empty()) p.field = Path::Parse(field).value_or(Path());
        patterns_.push_back(std::move(p));
    };
    for (const auto& t : rules.owner) add(Kind::Owner, t, {});
    for (const auto& f : rules.ownerField) add(Kind::OwnerField, f.path, f.field);
    for (const auto& t : rules.readOnly) add(Kind::ReadOnly, t, {});
    for (const auto& f : rules.handover) add(Kind::Handover, f.path, f.field);
    for (const auto& t : rules.writable) add(Kind::Writable, t, {});
    for (std::size_t i = 0; i < values_.size(); ++i) {
        add(Kind::Value, values_[i].path, {});
        // Must directly follow its add, since it writes to the pattern just pushed. The pattern
        // stores an index into values_, so the two lists have to stay in step.
        patterns_.back().value = i;
    }
}

// Owner, owner-field and writable patterns open a place for writing; the other kinds can only
// restrict or serve reads. The path must reach the pattern's full depth: "users/$owner" grants
// users/a and users/a/x but not users.
bool AccessCheck::Grants(const Path& path) const {
    for (const auto& p : patterns_) {
        if (p.kind != Kind::Owner && p.kind != Kind::OwnerField && p.kind != Kind::Writable)
            continue;
        if (path.size() >= p.segments.size() && Matches(p, path, p.segments.size())) return true;
    }
    return false;
}

// Compares the first `count` segments without bounds checks, so callers must make sure that both
// the pattern and the path have that many.
bool AccessCheck::Matches(const Pattern& p, const Path& path, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!SegmentMatches(p.segments[i], path.segments()[i])) return false;
    }
    return true;
}

std::set<std::vector<std::string>> AccessCheck::Affected(const Pattern& p, const Path& path,
                                                         const json& before, const json& after) {
    std::set<std::vector<std::string>> out;
    const std::size_t depth = p.segments.size();
    // A write at or below the pattern's depth touches exactly one node, the path cut to that
    // depth. It is reported even when its value stays the same.
    if (path.size() >= depth) {
        if (Matches(p, path, depth)) {
            out.insert(std::vector<std::string>(
                path.segments().begin(),
                path.segments().begin() + static_cast<std::ptrdiff_t>(depth)));
        }
        return out;
    }
    if (!Matches(p, path, path.size())) return out;
    std::set<std::vector<std::string>> found;
    for (const json* root : {&before, &after}) {
        std::vector<std::string> at = path.segments();
        Collect(tree::Find(*root, path), at, p.segments, found);
    }
    for (const auto& node : found) {
        if (!SameNode(before, after, ToPath(node))) out.insert(node);
    }
    return out;
}

AccessCheck::Verdict AccessCheck::CheckWrite(const std::optional<std::string>& uid,
                                             const OwnerClaims& claims, const json& before,
                                             const json& after, const std::vector<Path>& paths,
                                             const ClaimCheck& mayClaim) const {
    Verdict verdict;
    if (signedInToWrite_ && !uid) {
        verdict.refusal = "a signed-in user is needed to write";
        return verdict;
    }
    // Every path must be granted before a pattern is tested; one path without a granting rule
    // refuses the whole write.
    for (const auto& path : paths) {
        if (!Grants(path)) {
            verdict.refusal = "no rule allows writes at '" + path.ToString() + "'";
            return verdict;
        }
    }
    // Gathered apart from the verdict and copied over at the very end, so a refused write claims
    // nothing. The set keeps a key needed by several nodes from being listed twice.
    std::set<std::string> claiming;
    // May the writer act for owner key `key`? Claims it when nobody holds it.
    auto permit = [&](const std::string& key, const std::string& node) -> bool {
        if (!uid) {
            verdict.refusal = "'" + node + "' has an owner; a signed-in user is needed";
            return false;
        }
        // Operator keys: whatever the claims say, no player acts for them.
        if (reserved_.count(key)) {
            verdict.refusal = "'" + node + "' names a reserved owner key";
            return false;
        }
        auto it = claims.find(key);
        // A key with an empty set of holders is treated like one without an entry.
        if (it == claims.end() || it->second.empty()) {
            if (!mayClaim || !mayClaim(key)) {
                verdict.refusal =
                    "'" + node +
                    "' has no owner yet, and only a user of its own device may claim it";
                return false;
            }
            claiming.insert(key);
            return true;
        }
        if (it->second.count(*uid)) return true;
        verdict.refusal = "'" + node + "' belongs to another user";
        return false;
    };

    for (const auto& p : patterns_) {
        // Handover patterns govern reads, and writable ones have done their work in Grants.
        if (p.kind == Kind::Handover || p.kind == Kind::Writable) continue;
        if (p.kind == Kind::Value) {
            // Value rules don't look at the user, so an owner's own write has to meet them too.
            for (const auto& path : paths) {
                for (const auto& node : Affected(p, path, before, after)) {
                    const Path at = ToPath(node);
                    std::string why = CheckValue(values_[p.value], p, node, tree::Find(before, at),
                                                 tree::Find(after, at));
                    if (!why.empty()) {
                        verdict.refusal = "'" + Joined(node) + "': " + why;
                        return verdict;
                    }
                }
            }
            continue;
        }
        for (const auto& path : paths) {
            for (const auto& node : Affected(p, path, before, after)) {
                const std::string name = Joined(node);
                switch (p.kind) {
                    case Kind::ReadOnly:
                        verdict.refusal = "'" + name + "' is read-only";
                        break;
                    case Kind::Owner:
                        // The result can be ignored because permit leaves its reason in the
                        // verdict, which is tested right after the switch.
                        permit(node[static_cast<std::size_t>(p.ownerIndex)], name);
                        break;
                    case Kind::OwnerField: {
                        const Path at = ToPath(node);
                        const json* oldNode = tree::Find(before, at);
                        const json* newNode = tree::Find(after, at);
                        // Both the old and the new owner key must be open to the writer, so a node
                        // can be neither taken from another user nor assigned to one. Deleting
                        // needs the old owner alone, and creating needs the new one.
                        if (const std::string* owner = FieldText(oldNode, p.field)) {
                            if (!permit(*owner, name)) break;
                        }
                        if (newNode) {
                            const std::string* owner = FieldText(newNode, p.field);
                            if (!owner) {
                                verdict.refusal = "'" + name + "' must name its owner in '" +
                                                  p.field.ToString() + "'";
                            } else {
                                permit(*owner, name);
                            }
                        }
                        break;
                    }
                    case Kind::Handover:
                    case Kind::Writable:
                    case Kind::Value:
                        break;
                }
                if (!verdict.refusal.empty()) return verdict;
            }
        }
    }
    verdict.claim.assign(claiming.begin(), claiming.end());
    return verdict;
}

std::string AccessCheck::CheckRead(const Path& path, bool single) const {
    for (const auto& p : patterns_) {
        if (p.kind != Kind::Handover) continue;
        // Anything above the codes would list them; a plain read of one code is the use.
        const bool above = path.size() < p.segments.size() && Matches(p, path, path.size());
        const bool queriedCode =
            !single && path.size() == p.segments.size() && Matches(p, path, path.size());
        if (above || queriedCode) {
            return "the nodes '" + p.text + "' can only be read one by one";
        }
    }
    return {};
}

// Only a path of exactly the pattern's depth hands a key over, and a node without a text owner
// field gives none. Two patterns matching the same path may add the same key twice.
std::vector<std::string> AccessCheck::Handovers(const Path& path, const json* node) const {
    std::vector<std::string> keys;
    for (const auto& p : patterns_) {
        if (p.kind != Kind::Handover || path.size() != p.segments.size()) continue;
        if (!Matches(p, path, path.size())) continue;
        if (const std::string* owner = FieldText(node, p.field)) keys.push_back(*owner);
    }
    return keys;
}

}  // namespace eng::cloud
