#include "platform/cloud/access_check.h"

#include <functional>

#include "platform/cloud/node_tree.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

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
    if (!a || !b) return a == b;
    return *a == *b;
}

const std::string* FieldText(const json* node, const Path& field) {
    if (!node) return nullptr;
    const json* f = tree::Find(*node, field);
    return f && f->is_string() ? &f->get_ref<const std::string&>() : nullptr;
}

}  // namespace

AccessCheck::AccessCheck(const AccessRules& rules)
    : reserved_(rules.reserved.begin(), rules.reserved.end()),
      signedInToWrite_(rules.signedInToWrite) {
    auto add = [this](Kind kind, const std::string& text, const std::string& field) {
        Pattern p{kind, SplitPattern(text), -1, Path(), text};
        for (std::size_t i = 0; i < p.segments.size(); ++i) {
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
}

bool AccessCheck::Grants(const Path& path) const {
    for (const auto& p : patterns_) {
        if (p.kind != Kind::Owner && p.kind != Kind::OwnerField && p.kind != Kind::Writable)
            continue;
        if (path.size() >= p.segments.size() && Matches(p, path, p.segments.size())) return true;
    }
    return false;
}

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
    for (const auto& path : paths) {
        if (!Grants(path)) {
            verdict.refusal = "no rule allows writes at '" + path.ToString() + "'";
            return verdict;
        }
    }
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
        if (p.kind == Kind::Handover || p.kind == Kind::Writable) continue;
        for (const auto& path : paths) {
            for (const auto& node : Affected(p, path, before, after)) {
                const std::string name = Joined(node);
                switch (p.kind) {
                    case Kind::ReadOnly:
                        verdict.refusal = "'" + name + "' is read-only";
                        break;
                    case Kind::Owner:
                        permit(node[static_cast<std::size_t>(p.ownerIndex)], name);
                        break;
                    case Kind::OwnerField: {
                        const Path at = ToPath(node);
                        const json* oldNode = tree::Find(before, at);
                        const json* newNode = tree::Find(after, at);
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
