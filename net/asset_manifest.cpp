#include "net/asset_manifest.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "foundation/util/md5_digest.h"
#include "net/asset_name.h"
#include "platform/codec/json_limits.h"

namespace Kelvrun::Patch {

const Info* Manifest::Find(const std::string& name) const {
    for (const auto& [n, entry] : info)
        if (n == name) return &entry;
    return nullptr;
}

Manifest ParseAssetManifest(std::string_view text, const std::string& source,
                            std::uint64_t maxFileBytes) {
    auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error("asset manifest " + source + ": " + why);
    };
    if (text.size() > kMaxManifestBytes) throw fail("larger than the cap");
    nlohmann::json j;
    try {
        j = eng::codec::ParseJsonChecked(text, {.maxDepth = kMaxManifestDepth, .maxBytes = kMaxManifestBytes});
    } catch (const std::exception& e) {
        throw fail(std::string("not JSON (") + e.what() + ")");
    }
    if (!j.is_object()) throw fail("not an object");
    Manifest m;
    if (auto it = j.find("build_number"); it != j.end()) {
        if (!it->is_string()) throw fail("build_number is not a text");
        m.build_number = it->get<std::string>();
        if (m.build_number.size() > 64) throw fail("build_number too long");
    }
    auto info = j.find("info");
    if (info == j.end() || !info->is_object()) throw fail("no info object");
    if (info->size() > kMaxEntries) throw fail("too many entries");
    for (auto it = info->begin(); it != info->end(); ++it) {
        const std::string& name = it.key();
        // A name is never echoed whole: it may be hostile.
        const std::string shown = Brevik::Network::AssetName::IsSafe(name) ? name : "entry #" + std::to_string(m.info.size() + 1);
        if (!Brevik::Network::AssetName::IsSafe(name) || name.front() == '.') throw fail(shown + ": not a plain relative name");
        if (!it->is_object()) throw fail(shown + ": not an object");
        Info entry;
        auto text = [&](const char* key, bool required) {
            auto f = it->find(key);
            if (f == it->end()) {
                if (required) throw fail(shown + ": no " + key);
                return std::string();
            }
            if (!f->is_string()) throw fail(shown + ": " + key + " is not a text");
            return f->get<std::string>();
        };
        entry.md5 = text("md5", true);
        entry.crypted_md5 = text("crypted_md5", false);
        entry.byteSize = text("byteSize", true);
        if (!Brevik::Util::NormalizeMd5(entry.md5)) throw fail(shown + ": md5 is not 32 hexadecimal digits");
        std::uint64_t size = 0;
        const char* b = entry.byteSize.data();
        const char* e = b + entry.byteSize.size();
        auto r = std::from_chars(b, e, size);
        if (entry.byteSize.empty() || entry.byteSize.size() > 20 || r.ec != std::errc() || r.ptr != e ||
            size > maxFileBytes)
            throw fail(shown + ": byteSize is not a size within the cap");
        m.info.emplace_back(name, std::move(entry));
    }
    if (auto dic = j.find("resourcename_bundlepath_dic"); dic != j.end()) {
        if (!dic->is_object()) throw fail("resourcename_bundlepath_dic is not an object");
        for (auto it = dic->begin(); it != dic->end(); ++it) {
            if (!it->is_string()) throw fail("resourcename_bundlepath_dic holds a non-text");
            m.resourcename_bundlepath_dic.emplace_back(it.key(), it->get<std::string>());
        }
    }
    return m;
}

}  // namespace Kelvrun::Patch
