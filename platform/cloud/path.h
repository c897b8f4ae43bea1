#pragma once
// A node path of the realtime database: segments joined by '/'. Empty segments are
// dropped ("a//b/" is "a/b"); the empty path is the root. A segment is 1..768 bytes of
// UTF-8 without '.', '#', '$', '[', ']', '/' or control characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::cloud {

class Path {
  public:
    Path() = default;  // the root

    // nullopt (with the reason in *why) when a segment is not a valid key.
    static std::optional<Path> Parse(std::string_view text, std::string* why = nullptr);
    static bool IsValidKey(std::string_view key, std::string* why = nullptr);

    bool isRoot() const noexcept { return segments_.empty(); }
    const std::vector<std::string>& segments() const noexcept { return segments_; }
    std::size_t size() const noexcept { return segments_.size(); }
    // Last segment; empty for the root.
    std::string key() const;
    Path Parent() const;
    // `key` must be a valid key (checked by the callers that take text from outside).
    Path Child(std::string key) const;
    Path Concat(const Path& relative) const;
    // True when this path equals `other` or lies above it.
    bool IsPrefixOf(const Path& other) const;
    std::string ToString() const;

    bool operator==(const Path&) const = default;

  private:
    std::vector<std::string> segments_;
};

}  // namespace eng::cloud
