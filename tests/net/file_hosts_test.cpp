// The service's file hosts over a raw socket (paths go out as written, no client tidies
// them), and make-manifest's output read back by the asset sync through the service.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/routine_host.h"
#include "net/asset_sync_manager.h"
#include "platform/core/game_object.h"
#include "platform/crypto/hash.h"
#include "service_fixture.h"
#include "tools/server/file_hosts.h"

namespace Brevik::testing {
namespace {

namespace fs = std::filesystem;

// Status stays 0 when the connection fails or the answer is too short to hold a status line, so
// such a reply matches none of the codes the tests expect.
struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
};

// One GET of `target` exactly as given.
RawReply RawGet(int port, const std::string& target, const std::string& extraHeader = {}) {
    RawReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return reply;
    }
    // Connection: close matters to the read loop below, which ends only when the peer closes; on a
    // connection kept open it would block. An extra header is pasted in between the others and
    // must bring its own line end.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeader +
                                "Connection: close\r\n\r\n";
    (void)!::write(fd, request.data(), request.size());
    std::string all;
    char buffer[4096];
    // The answer can arrive in pieces, so it is gathered until read gives 0 (closed) or a negative
    // value (an error). The length is passed along because the buffer has no terminator.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    const auto split = all.find("\r\n\r\n");
    // Without a blank line, split is npos: the whole text becomes the head and the body stays
    // empty.
    reply.head = all.substr(0, split);
    if (split != std::string::npos) reply.body = all.substr(split + 4);
    // In "HTTP/1.1 200 OK" the first nine characters are the protocol and a space, so the code
    // sits at 9 to 11. The size test keeps substr inside the text.
    if (all.size() > 12) reply.status = std::stoi(all.substr(9, 3));
    return reply;
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the caller goes on to hash or serve the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileHostsTest : public ServiceFixture {};

TEST_F(FileHostsTest, OnlyRegularFilesInsideTheHostAreServed) {
    const std::string body = "master data bytes";
    Write(dataDir_ / "files/vastrel/masterdb_live_v1.db", body);
    Write(dataDir_ / "files/.hidden", "secret");
    Write(dataDir_ / "assets/bundle/a", "alpha");
    // The name is a plain one inside the host; only following the link shows that it leads out to
    // server.json, which the fixture's constructor has already written.
    fs::create_symlink(dataDir_ / "server.json", dataDir_ / "files/link-out");
    StartService();
    const int port = service_->port();

    const auto ok = RawGet(port, "/files/vastrel/masterdb_live_v1.db");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, body);
    // The quotes belong to the tag: it is compared with them in the ETag header and sent back with
    // them in If-None-Match.
    const std::string tag = "\"" + eng::crypto::Md5Hex(std::string_view(body)) + "\"";
    EXPECT_NE(ok.head.find("Content-Length: " + std::to_string(body.size())), std::string::npos);
    EXPECT_NE(ok.head.find("ETag: " + tag), std::string::npos) << ok.head;
    EXPECT_NE(ok.head.find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_EQ(RawGet(port, "/assets/bundle/a").body, "alpha");

    // The tag just received answers 304 with no body, while a tag that does not match gets the
    // file again with 200.
    const auto cached = RawGet(port, "/files/vastrel/masterdb_live_v1.db", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(cached.status, 304);
    EXPECT_TRUE(cached.body.empty());
    EXPECT_EQ(RawGet(port, "/files/vastrel/masterdb_live_v1.db", "If-None-Match: \"other\"\r\n").status, 200);

    // Dot segments come plain and percent-encoded in both cases, next to doubled and encoded
    // slashes, a hidden name, directories with and without a final slash, and the link. Two rows,
    // the one with "/./" and the last one, lead to a file that is served under its direct path, so
    // there it is the spelling that is refused and not the target.
    for (const char* bad : {"/files/../server.json", "/files/vastrel/../../server.json",
                            "/files/./vastrel/masterdb_live_v1.db", "/files/%2e%2e/server.json",
                            "/files/vastrel/%2E%2E/%2E%2E/server.json", "/files//etc/passwd",
                            "/files/%2fetc%2fpasswd", "/files/.hidden", "/files/vastrel",
                            "/files/vastrel/", "/files/", "/files/link-out",
                            "/assets/../files/vastrel/masterdb_live_v1.db"}) {
        const auto reply = RawGet(port, bad);
        EXPECT_EQ(reply.status, 404) << bad;
        // The text of server.json has "token" as a key, so finding the word in a reply would mean
        // that file had been sent.
        EXPECT_EQ(reply.body.find("token"), std::string::npos) << bad;
    }
}

TEST_F(FileHostsTest, MakeManifestIsReadBackByTheSync) {
    const fs::path assets = dataDir_ / "assets";
    Write(assets / "bundle/a", "alpha");
    Write(assets / "bundle/common", std::string(3000, 'c'));
    Write(assets / "__LATEST", "{}");
    // Three for the three files written above; "__LATEST" counts like the others.
    EXPECT_EQ(Server::MakeManifest(assets, "b3"), 3u);
    StartService();
    auto* host = eng::GameObject::Create("sync-host")->AddComponent<Util::RoutineHost>();
    const fs::path device = root_ / "device";
    // The coroutine goes on using this object and the done flag over many frames, so both must
    // outlive the wait below.
    Network::AssetSyncManager sync(device);
    bool done = false;
    sync.OnSyncComplete.push_back([&] { done = true; });
    host->StartCoroutine(sync.Sync(service_->baseUrl() + "/assets", "manifest.txt"));
    // Waiting for either outcome lets a failed sync end the wait at once instead of using up the
    // 20 seconds; the next line then tells the two apart.
    ASSERT_TRUE(Until([&] { return done || sync.isSyncFailed; }));
    ASSERT_TRUE(done);
    for (const char* name : {"bundle/a", "bundle/common", "__LATEST"})
        EXPECT_EQ(eng::crypto::Md5HexOfFile(device / name), eng::crypto::Md5HexOfFile(assets / name)) << name;

    // A hidden file makes the call throw rather than being left out of the manifest. The host test
    // above expects 404 for such a name, so a listed one would be of no use to the sync.
    Write(assets / ".hidden", "x");
    EXPECT_THROW(Server::MakeManifest(assets, "b4"), std::runtime_error);
}

}  // namespace
}  // namespace Brevik::testing
