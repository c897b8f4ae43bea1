// CachedDownloadHandler against the test HTTP server: a 200 stores body and tag, the next
// request sends If-None-Match and a 304 answers from the cache; a 304 without a cache
// gives no data; a crash between the two writes never pairs a tag with another body.
#include <gtest/gtest.h>

#include <string>

#include "download_fixture.h"
#include "net/cached_download_handler.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Network {
namespace {

using eng::testing::HttpReply;
using eng::testing::HttpRequestRecord;

class CachedHandlerTest : public testing::DownloadFixture {
  protected:
    std::optional<std::string> Fetch(const std::string& path) {
        auto request = eng::web::WebRequest::Get(server_.Url(path));
        CachedDownloadHandler handler(request, root() / "WebCache");
        WebRequestHeaders::ApplyCache(*request, handler);
        auto op = request->SendWebRequest();
        EXPECT_THROW((void)handler.Data(), std::logic_error) << "not completed yet";
        EXPECT_TRUE(Pump([&] { return op->isDone(); }));
        const auto first = handler.Data();
        EXPECT_EQ(handler.Data(), first) << "a second read gives the same";
        return first;
    }
};

TEST_F(CachedHandlerTest, TagsAnswerFromTheCacheAndA304WithoutOneGivesNoData) {
    server_.Route("GET", "/c", [](const HttpRequestRecord& r) {
        if (r.Header("If-None-Match") == "\"t1\"") return HttpReply::Status(304);
        HttpReply reply = HttpReply::Text("body one");
        reply.headers = {{"ETag", "\"t1\""}};
        return reply;
    });
    EXPECT_EQ(Fetch("/c"), "body one");
    EXPECT_EQ(Fetch("/c"), "body one");
    const auto requests = server_.RequestsTo("/c");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].Header("If-None-Match"));
    EXPECT_EQ(requests[1].Header("If-None-Match"), "\"t1\"");

    server_.Route("GET", "/never-cached", HttpReply::Status(304));
    EXPECT_EQ(Fetch("/never-cached"), std::nullopt);
    server_.Route("GET", "/error", HttpReply::Text("no", 500));
    EXPECT_EQ(Fetch("/error"), std::nullopt);
}

TEST_F(CachedHandlerTest, ATagWithoutItsBodyIsNeverSent) {
    auto request = eng::web::WebRequest::Get(server_.Url("/c"));
    CachedDownloadHandler handler(request, root() / "WebCache");
    const std::string base = handler.GetCachePath(request->url()).string();
    // A crash after the tag but before the body, as writing the tag first would leave it.
    Write(base + CachedDownloadHandler::kTagSuffix, "\"t1\"");
    EXPECT_FALSE(handler.GetEtag(request->url()));
    handler.SaveCache(request->url(), "\"t2\"", "body two");
    EXPECT_EQ(handler.GetEtag(request->url()), "\"t2\"");
    EXPECT_EQ(handler.LoadCache(request->url()), "body two");
    const auto other = handler.GetCachePath(server_.Url("/C"));
    EXPECT_NE(other, handler.GetCachePath(request->url())) << "letter case counts";
}

}  // namespace
}  // namespace Brevik::Network
