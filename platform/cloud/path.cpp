/*
 * Parses, checks and combines database paths held as a list of segments. Text enters through
 * Parse, which runs IsValidKey on each non-empty segment; Parent, Child and Concat then work on
 * copies and leave the original path unchanged.
 */
#include "platform/cloud/path.h"

#include "platform/codec/json_limits.h"

namespace eng::cloud {

namespace {
constexpr std::size_t kMaxKeyBytes = 768;
}

bool Path::IsValidKey(std::string_view key, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (key.empty()) return fail("empty key");
    if (key.size() > kMaxKeyBytes) return fail("key longer than 768 bytes");
    if (!codec::IsValidUtf8(key)) return fail("key is not valid UTF-8");
    // The unsigned type matters: bytes of multi-byte UTF-8 characters are 0x80 or more and, as
    // signed chars, would be negative and be refused as control characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) return fail("control character in key");
        switch (c) {
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
            case '/':
                return fail("key holds one of . # $ [ ] /");
            default:
                break;
        }
    }
    return true;
}

std::optional<Path> Path::Parse(std::string_view text, std::string* why) {
    Path path;
    std::size_t start = 0;
    // For "a//b/" the segments are "a", "", "b" and "", and the empty ones are skipped. After the
    // last one `start` becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view segment = text.substr(start, end - start);
        if (!segment.empty()) {
            if (!IsValidKey(segment, why)) return std::nullopt;
            path.segments_.emplace_back(segment);
        }
        start = end + 1;
    }
    return path;
}

std::string Path::key() const {
    return segments_.empty() ? std::string() : segments_.back();
}

Path Path::Parent() const {
    Path parent = *this;
    if (!parent.segments_.empty()) parent.segments_.pop_back();
    return parent;
}

// The key is not checked here; one holding '/' would make ToString() give text that parses to a
// different path.
Path Path::Child(std::string key) const {
    Path child = *this;
    child.segments_.push_back(std::move(key));
    return child;
}

Path Path::Concat(const Path& relative) const {
    Path out = *this;
    out.segments_.insert(out.segments_.end(), relative.segments_.begin(), relative.segments_.end());
    return out;
}

bool Path::IsPrefixOf(const Path& other) const {
    if (segments_.size() > other.segments_.size()) return false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        // Whole segments are compared, so "a/b" is above "a/b/c" but not above "a/bc".
        if (segments_[i] != other.segments_[i]) return false;
    }
    return true;
}

std::string Path::ToString() const {
    std::string out;
    for (const auto& s : segments_) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

}  // namespace eng::cloud
