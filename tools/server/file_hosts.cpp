#include "tools/server/file_hosts.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "net/asset_name.h"
#include "platform/crypto/hash.h"
#include "platform/storage/atomic_file.h"

namespace Brevik::Server {

namespace {

namespace fs = std::filesystem;
constexpr std::uintmax_t kMaxServedBytes = 512ull << 20;

void Serve(const fs::path& root, const std::string& prefix, const httplib::Request& req,
           httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    // The raw target must not smuggle an escape past the decoded check.
    const std::string name = req.path.substr(prefix.size());
    std::error_code ec;
    const auto path = Network::AssetName::Join(root, name);
    if (req.target.find('%') != std::string::npos || req.target.find('\\') != std::string::npos ||
        !path || fs::is_symlink(*path, ec) || !fs::is_regular_file(*path, ec)) {
        res.status = 404;
        return;
    }
    const auto size = fs::file_size(*path, ec);
    if (ec || size > kMaxServedBytes) {
        res.status = 404;
        return;
    }
    const std::string tag = "\"" + eng::crypto::Md5HexOfFile(*path) + "\"";
    res.set_header("ETag", tag);
    if (req.has_header("If-None-Match") && req.get_header_value("If-None-Match") == tag) {
        res.status = 304;
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) {
        res.status = 500;
        return;
    }
    res.status = 200;
    res.set_content(std::move(bytes), "application/octet-stream");
}

}  // namespace

void AddFileHosts(const fs::path& dataDir, httplib::Server& http) {
    for (const char* host : {"files", "assets"}) {
        const fs::path root = dataDir / host;
        const std::string prefix = std::string("/") + host + "/";
        http.Get(prefix + "(.*)", [root, prefix](const httplib::Request& req, httplib::Response& res) {
            try {
                Serve(root, prefix, req, res);
            } catch (const std::exception&) {
                res.status = 500;
            }
        });
    }
}

std::size_t MakeManifest(const fs::path& dir, const std::string& build) {
    if (!fs::is_directory(dir)) throw std::runtime_error("make-manifest: " + dir.string() + " is no folder");
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink() || !it->is_regular_file()) continue;
        const std::string name = fs::relative(it->path(), dir).generic_string();
        if (name == "manifest.txt") continue;
        if (!Network::AssetName::IsSafe(name))
            throw std::runtime_error("make-manifest: " + name + ": not a plain relative name");
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    for (const auto& name : names)
        info[name] = {{"md5", eng::crypto::Md5HexOfFile(dir / name)},
                      {"crypted_md5", ""},
                      {"byteSize", std::to_string(fs::file_size(dir / name))}};
    const nlohmann::ordered_json manifest{{"build_number", build},
                                          {"info", info},
                                          {"resourcename_bundlepath_dic", nlohmann::json::object()}};
    eng::storage::WriteFileAtomic(dir / "manifest.txt", manifest.dump(2));
    return names.size();
}

}  // namespace Brevik::Server
