#pragma once
// The one check a name read from a manifest (a sync entry, a bundle or a dependency)
// passes before it becomes a path: relative, "/"-separated segments of letters, digits,
// ".", "-" and "_", no segment that is empty, "." or ".." or starts with ".", no
// backslash, at most kMaxLength characters and kMaxDepth segments. The joined path stays
// inside the folder (a symlinked folder leading out is refused too).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Brevik::Network {

struct AssetName {
    static constexpr std::size_t kMaxLength = 200;
    static constexpr std::size_t kMaxDepth = 8;

    static bool IsSafe(std::string_view name);
    // folder / name when the name is safe and the result stays inside the folder.
    static std::optional<std::filesystem::path> Join(const std::filesystem::path& folder,
                                                     std::string_view name);
};

}  // namespace Brevik::Network
