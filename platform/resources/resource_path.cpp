/*
 * Checks resource paths purely as text and extracts their last step.
 */
#include "platform/resources/resource_path.h"

namespace eng {

std::optional<std::string> CheckResourcePath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/') return "the path is absolute";
    for (char c : path) {
        if (c == '\\') return "the path has a backslash";
        // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
        // signed and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return "the path has a control character";
    }
    if (path.size() >= 2 && path[1] == ':') return "the path names a drive";
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view step =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Catches "a//b" and also "a/", whose last step is empty.
        if (step.empty()) return "the path has an empty step";
        if (step == "..") return "the path climbs out with '..'";
        if (step == ".") return "the path has a '.' step";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

// The result points into the caller's text, so it must not outlive it.
std::string_view ResourceName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace eng
