// FileDownloader against the test HTTP server, one table: what is in place before, what
// the server does, and then the outcome, the file in place (byte for byte) and whether a
// request was sent. A failed run never leaves a temporary beside the target.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "download_fixture.h"
#include "net/file_downloader.h"
#include "platform/crypto/hash.h"
#include "platform/task/task.h"

namespace Brevik::Network {
namespace {

using eng::testing::ClosedPort;
using eng::testing::HttpReply;

// 5008 bytes: longer than both the 100 at which the stalled reply is set to stop and the 1000-byte
// cap in the second test, so either limit falls inside the body.
const std::string kNew = std::string(5000, 'n') + "new body";
const std::string kOld = "the old file, kept";

std::string FileDownloaderMd5(const std::string& s) {
    return eng::crypto::Md5Hex(std::string_view(s));
}
std::string Lower(std::string s) {
    // tolower is undefined for a negative int other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class FileDownloaderTest : public testing::DownloadFixture {};

TEST_F(FileDownloaderTest, ATableOfRuns) {
    ClosedPort closed;
    struct Case {
        const char* what;
        std::optional<std::string> before;  // the file in place
        // With no reply the case gets no route on the test server, and its address points at the
        // closed port instead.
        std::optional<HttpReply> reply;     // none: a refused connection
        std::string digest;
        bool failed;
        // Since the empty string means no file at all, a row cannot expect an empty file to be in
        // place.
        std::string after;  // empty: no file
        bool requested;
        // Zero keeps the downloader's own timeout: SetTimeout is called for positive values only.
        double timeout = 0;
    };
    HttpReply stall = HttpReply::Text(kNew);
    stall.stallAfter = 100;
    // The 404 and 500 rows carry the digest of the error page itself, so the content check would
    // pass and only the status can fail the run. The over-long body does the reverse: its status
    // is fine and the extra "x" breaks the digest. The 31-digit digest is a real one less its
    // first digit, refused before a request goes out.
    const Case cases[] = {
        {"a matching file sends no request", kNew, HttpReply::Text(kNew), FileDownloaderMd5(kNew),
         false, kNew, false},
        {"a matching file, lower-case digest", kNew, HttpReply::Text(kNew),
         Lower(FileDownloaderMd5(kNew)), false, kNew, false},
        {"a lower-case digest fetches and matches", kOld, HttpReply::Text(kNew),
         Lower(FileDownloaderMd5(kNew)), false, kNew, true},
        {"no file yet", std::nullopt, HttpReply::Text(kNew), FileDownloaderMd5(kNew), false, kNew,
         true},
        {"an empty digest stores nothing", kOld, HttpReply::Text(kNew), "", true, kOld, false},
        {"a digest of 31 digits stores nothing", std::nullopt, HttpReply::Text(kNew),
         FileDownloaderMd5(kNew).substr(1), true, "", false},
        {"a 404 page is no data file", kOld, HttpReply::Text("not here", 404),
         FileDownloaderMd5("not here"), true, kOld, true},
        {"a 500 page is no data file", std::nullopt, HttpReply::Text("oops", 500),
         FileDownloaderMd5("oops"), true, "", true},
        {"a body failing its check keeps the old file", kOld, HttpReply::Text(kNew + "x"),
         FileDownloaderMd5(kNew), true, kOld, true},
        {"a refused connection", kOld, std::nullopt, FileDownloaderMd5(kNew), true, kOld, false},
        {"a stalled body times out", kOld, stall, FileDownloaderMd5(kNew), true, kOld, true, 2.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives every row its own path and its own target, so neither a file left by
        // an earlier row nor its logged request can satisfy a later one.
        const std::string path = "/f" + std::to_string(++n);
        const auto target = data("sub/f" + std::to_string(n) + ".db");
        if (c.before) Write(target, *c.before);
        if (c.reply) server_.Route("GET", path, *c.reply);
        const std::string url = c.reply ? server_.Url(path) : closed.Url(path);
        auto downloader = std::make_shared<FileDownloader>(url, target, c.digest);
        if (c.timeout > 0) downloader->SetTimeout(c.timeout);
        eng::Task<> task = FileDownloader::Download(downloader);
        // The row with a timeout takes steps of 0.1, so its 2.0 seconds are 20 steps. The
        // assertion is fatal because the checks below mean nothing for a run that has not ended.
        ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }, 600, c.timeout > 0 ? 0.1f : kFrame));
        EXPECT_EQ(downloader->Failed(), c.failed);
        if (c.after.empty())
            EXPECT_FALSE(std::filesystem::exists(target));
        else
            EXPECT_EQ(Read(target), c.after);
        // The refused connection counts 0 here although the downloader did try: it tried the
        // closed port, not this server.
        EXPECT_EQ(server_.RequestsTo(path).size(), c.requested ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".download"));
    }
}

TEST_F(FileDownloaderTest, TheBodyIsCappedAndEveryRequestAsksForNoCache) {
    server_.Route("GET", "/big", HttpReply::Text(kNew));
    const auto target = data("big.db");
    Write(target, kOld);
    // The digest is the right one for the served body, so nothing but the cap (1000 against 5008
    // bytes) can make this run fail.
    auto downloader =
        std::make_shared<FileDownloader>(server_.Url("/big"), target, FileDownloaderMd5(kNew));
    downloader->SetMaxBytes(1000);
    eng::Task<> task = FileDownloader::Download(downloader);
    ASSERT_TRUE(Pump([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(downloader->Failed());
    EXPECT_EQ(Read(target), kOld);
    const auto requests = server_.RequestsTo("/big");
    // Fatal, because the header checks below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Cache-Control"), "max-age=0, no-cache, no-store");
    EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
}

}  // namespace
}  // namespace Brevik::Network
