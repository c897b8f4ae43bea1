#pragma once
// The asset manifest ("manifest.txt"), a JSON object: build_number (text), info (name ->
// {md5, crypted_md5, byteSize}) and resourcename_bundlepath_dic (text -> text), in the
// text's order. ParseAssetManifest is the one reader of it: at most kMaxManifestBytes,
// kMaxManifestDepth levels and kMaxEntries entries; every name passes AssetName's check,
// every md5 is 32 hexadecimal digits, every byteSize decimal digits within maxFileBytes.
// Anything else is a std::runtime_error naming the source (never the content; a bad name
// is named by its position).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvrun::Patch {

struct Info {
    std::string md5;
    std::string crypted_md5;
    std::string byteSize;
};

struct Manifest {
    std::string build_number;
    // In the text's order.
    std::vector<std::pair<std::string, Info>> info;
    std::vector<std::pair<std::string, std::string>> resourcename_bundlepath_dic;

    const Info* Find(const std::string& name) const;
};

inline constexpr std::size_t kMaxManifestBytes = 4u << 20;
inline constexpr std::size_t kMaxManifestDepth = 8;
inline constexpr std::size_t kMaxEntries = 20000;

Manifest ParseAssetManifest(std::string_view text, const std::string& source,
                            std::uint64_t maxFileBytes);

}  // namespace Kelvrun::Patch
