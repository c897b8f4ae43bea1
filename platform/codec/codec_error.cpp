/*
 * Builds error paths from the inside out, each level putting its own name or index before the
 * inner path.
 */
#include "platform/codec/codec_error.h"

namespace eng::codec::detail {

std::string JoinMemberPath(std::string_view name, const std::string& inner) {
    std::string path(name);
    if (inner.empty()) return path;
    // "items" and "[2].id" join without a dot.
    if (inner.front() != '[') path += '.';
    return path + inner;
}

std::string JoinIndexPath(std::size_t index, const std::string& inner) {
    std::string path = "[";
    path += std::to_string(index);
    path += ']';
    if (inner.empty()) return path;
    if (inner.front() != '[') path += '.';
    return path + inner;
}

}  // namespace eng::codec::detail
