#include "net/asset_name.h"

#include <cctype>
#include <system_error>

namespace Brevik::Network {

bool AssetName::IsSafe(std::string_view name) {
    if (name.empty() || name.size() > kMaxLength) return false;
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment.front() == '.') return false;
        for (char c : segment)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
                return false;
        if (++depth > kMaxDepth) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetName::Join(const std::filesystem::path& folder,
                                                     std::string_view name) {
    namespace fs = std::filesystem;
    if (!IsSafe(name)) return std::nullopt;
    const fs::path joined = folder / fs::path(std::string(name));
    // Whatever exists of the path must resolve inside the folder.
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    const fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) return std::nullopt;
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return std::nullopt;
    return joined;
}

}  // namespace Brevik::Network
