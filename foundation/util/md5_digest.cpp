/*
 * Checks and upper-cases in one pass, so one bad character discards the whole digest.
 */
#include "foundation/util/md5_digest.h"

#include <cctype>

namespace Brevik::Util {

std::optional<std::string> NormalizeMd5(std::string_view digest) {
    if (digest.size() != 32) return std::nullopt;
    std::string upper;
    upper.reserve(32);
    for (char c : digest) {
        // The casts matter: a negative char is not a valid argument for these functions.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return upper;
}

}  // namespace Brevik::Util
