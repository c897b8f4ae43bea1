#pragma once
// Applies AccessRules to the local backend's requests (internal to the local backend).
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cloud/access_rules.h"
#include "platform/cloud/path.h"

namespace eng::cloud {

// Owner key -> the user ids holding its claim.
using OwnerClaims = std::map<std::string, std::set<std::string>>;

class AccessCheck {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // `rules` must be valid (AccessRules::Validate). `clock` is the backend's (the value
    // rules on keys read it); the system clock when empty.
    explicit AccessCheck(const AccessRules& rules, Clock clock = {});

    struct Verdict {
        std::string refusal;             // empty: allowed
        std::vector<std::string> claim;  // owner keys the writer claims by this write
    };
    // Whether the writer may claim an unclaimed owner key.
    using ClaimCheck = std::function<bool(const std::string& ownerKey)>;
    // `before` and `after` are the whole stored trees around the write of `paths`.
    // Without `mayClaim` no key can be claimed.
    Verdict CheckWrite(const std::optional<std::string>& uid, const OwnerClaims& claims,
                       const nlohmann::json& before, const nlohmann::json& after,
                       const std::vector<Path>& paths, const ClaimCheck& mayClaim = {}) const;
    // A refusal for a read at `path` (`single`: a plain read of the node itself), or empty.
    std::string CheckRead(const Path& path, bool single) const;
    // The owner keys a single read of `path` hands over, given the node read.
    std::vector<std::string> Handovers(const Path& path, const nlohmann::json* node) const;

  private:
    enum class Kind { Owner, OwnerField, ReadOnly, Handover, Writable, Value };
    // Whether some rule lets writes reach `path` at all (default deny).
    bool Grants(const Path& path) const;
    struct Pattern {
        Kind kind;
        std::vector<std::string> segments;
        int ownerIndex = -1;
        Path field;
        std::string text;
        // Kind::Value: its rule in values_.
        std::size_t value = 0;
    };
    // Why the change of one node (its path segments) breaks the value rule, or empty.
    std::string CheckValue(const ValueRule& rule, const Pattern& p,
                           const std::vector<std::string>& node, const nlohmann::json* before,
                           const nlohmann::json* after) const;

    static bool Matches(const Pattern& p, const Path& path, std::size_t count);
    // The concrete nodes of `p` that a write at `path` may touch, from both trees.
    static std::set<std::vector<std::string>> Affected(const Pattern& p, const Path& path,
                                                       const nlohmann::json& before,
                                                       const nlohmann::json& after);

    std::vector<Pattern> patterns_;
    std::set<std::string> reserved_;
    bool signedInToWrite_;
    std::vector<ValueRule> values_;
    Clock clock_;
};

}  // namespace eng::cloud
