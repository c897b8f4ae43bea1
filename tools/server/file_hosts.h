#pragma once
// The service's two file hosts: GET under "/files/" from <data>/files/ and under
// "/assets/" from <data>/assets/. Only regular files inside that folder are served, by a
// name that passes the asset-name check ("..", ".", an absolute or percent-encoded
// escape, a symlink leading out, a name starting with ".": 404; no listing). Replies
// carry Content-Length, an ETag (the file's MD5, quoted; If-None-Match gives 304) and
// "Cache-Control: no-cache".
//
// MakeManifest writes DIR/manifest.txt (atomically) for every other regular file under
// DIR: upper-case MD5 and byteSize, names checked as the sync checks them (a name that
// fails is an error naming it, nothing written). Symlinks are not followed.
#include <cstddef>
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}

namespace Brevik::Server {

void AddFileHosts(const std::filesystem::path& dataDir, httplib::Server& http);
std::size_t MakeManifest(const std::filesystem::path& dir, const std::string& build);

}  // namespace Brevik::Server
