// Any text: the asset manifest reader either refuses it (std::runtime_error) or gives
// entries whose names pass the name check, whose digests keep the digest rule and whose
// sizes are within the cap.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "foundation/util/md5_digest.h"
#include "net/asset_manifest.h"
#include "net/asset_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kCap = 1u << 20;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Kelvrun::Patch::Manifest manifest;
    try {
        manifest = Kelvrun::Patch::ParseAssetManifest(text, "fuzz", kCap);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const auto& [name, entry] : manifest.info) {
        if (!Brevik::Network::AssetName::IsSafe(name)) std::abort();
        if (!Brevik::Util::NormalizeMd5(entry.md5)) std::abort();
        std::uint64_t bytes = 0;
        const auto r = std::from_chars(entry.byteSize.data(), entry.byteSize.data() + entry.byteSize.size(), bytes);
        if (r.ec != std::errc() || bytes > kCap) std::abort();
    }
    return 0;
}
