#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/web/transfer.h"
#include "platform/web/web_form.h"
#include "platform/web/web_test_support.h"

namespace eng::web::test {
namespace {

using eng::testing::ClosedPort;
using eng::testing::HttpReply;

using WebRequestTest = WebTest;

TEST_F(WebRequestTest, GetCompletesOnALaterFrameWithBodyCodeAndHeaders) {
    HttpReply reply = HttpReply::Json(R"({"result":0})");
    reply.headers = {{"X-Session", "abc"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}};
    server_.Route("GET", "/info", reply);

    auto request = WebRequest::Get(server_.Url("/info?x=1"));
    auto op = request->SendWebRequest();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);

    EXPECT_GE(Await(op), 1);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), R"({"result":0})");
    EXPECT_EQ(request->effectiveUrl(), server_.Url("/info?x=1"));
    EXPECT_EQ(request->GetResponseHeader("x-session"), "abc");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "application/json");
    EXPECT_EQ(request->GetResponseHeader("set-cookie"), "a=1, b=2");
    EXPECT_EQ(request->GetResponseHeader("Missing"), std::nullopt);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->downloadedBytes(), request->text().size());

    const auto seen = server_.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/info");
    EXPECT_EQ(seen[0].query, "x=1");
}

TEST_F(WebRequestTest, RequestHeadersReachTheServer) {
    server_.Route("GET", "/h", HttpReply::Text("ok"));
    auto request = WebRequest::Get(server_.Url("/h"));
    request->SetRequestHeader("token", "0");
    request->SetRequestHeader("Accept-Language", "ja");
    request->SetRequestHeader("TOKEN", "1");  // same header, replaced
    request->SetRequestHeader("X-Empty", "");
    EXPECT_EQ(request->GetRequestHeader("Token"), "1");
    Fetch(request);

    ASSERT_EQ(server_.requestCount(), 1u);
    const auto seen = server_.Requests()[0];
    EXPECT_EQ(seen.Header("token"), "1");
    EXPECT_EQ(seen.Header("accept-language"), "ja");
    EXPECT_EQ(seen.Header("x-empty"), "");
    EXPECT_EQ(seen.Header("Expect"), std::nullopt);
}

TEST_F(WebRequestTest, FormPostArrivesAsDecodedFields) {
    server_.Route("POST", "/form", HttpReply::Json(R"({"result":0})"));
    WebForm form;
    form.AddField("deviceId", "ab-12");
    form.AddField("platform", "android");
    form.AddField("coupon_id", "A&B=C 100%");
    form.AddField("name", "Zoë+Ålund");
    form.AddField("ids", 1);
    form.AddField("ids", 2);
    form.AddField("ids", 3);
    form.AddField("empty", "");

    auto request = Fetch(WebRequest::Post(server_.Url("/form"), form));
    EXPECT_EQ(request->result(), Result::Success) << request->error();

    const auto seen = server_.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.Field("deviceId"), "ab-12");
    EXPECT_EQ(seen.Field("platform"), "android");
    EXPECT_EQ(seen.Field("coupon_id"), "A&B=C 100%");
    EXPECT_EQ(seen.Field("name"), "Zoë+Ålund");
    EXPECT_EQ(seen.Fields("ids"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(seen.Field("empty"), "");
    EXPECT_EQ(request->uploadedBytes(), form.Encode().size());
    EXPECT_EQ(request->uploadProgress(), 1.0f);
}

TEST_F(WebRequestTest, MethodsSendTheirVerbAndBody) {
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::string method;
        std::string body;
        std::optional<std::string> contentType;
    };
    const std::string binary("\x00\x01\xff packed", 10);
    std::vector<Case> cases = {
        {WebRequest::Post(server_.Url("/m"), R"({"a":1})", "application/json"), "POST",
         R"({"a":1})", "application/json"},
        {WebRequest::Post(server_.Url("/m"), binary, "application/octet-stream"), "POST", binary,
         "application/octet-stream"},
        {WebRequest::Put(server_.Url("/m"), "put body"), "PUT", "put body",
         "application/octet-stream"},
        {WebRequest::Patch(server_.Url("/m"), "{}", "application/json"), "PATCH", "{}",
         "application/json"},
        {WebRequest::Delete(server_.Url("/m")), "DELETE", "", std::nullopt},
        {WebRequest::Head(server_.Url("/m")), "HEAD", "", std::nullopt},
        {WebRequest::Create(server_.Url("/m"), "OPTIONS"), "OPTIONS", "", std::nullopt},
    };
    server_.Route("*", "/m", HttpReply::Text("reply"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const std::size_t before = server_.requestCount();
        Fetch(c.request);
        EXPECT_EQ(c.request->result(), Result::Success) << c.request->error();
        EXPECT_EQ(c.request->text(), c.method == "HEAD" ? "" : "reply");
        ASSERT_EQ(server_.requestCount(), before + 1);
        const auto seen = server_.Requests().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
    }
}

TEST_F(WebRequestTest, ExplicitContentTypeHeaderWinsOverTheBodyType) {
    server_.Route("POST", "/ct", HttpReply::Text("ok"));
    auto request = WebRequest::Post(server_.Url("/ct"), "{}", "application/json");
    request->SetRequestHeader("Content-Type", "application/json;charset=UTF-8");
    Fetch(request);
    const auto seen = server_.Requests().at(0);
    EXPECT_EQ(seen.Header("Content-Type"), "application/json;charset=UTF-8");
    int count = 0;
    for (const auto& [name, value] : seen.headers) count += (name == "Content-Type");
    EXPECT_EQ(count, 1);
}

TEST_F(WebRequestTest, StatusDecidesBetweenSuccessAndProtocolError) {
    struct Case {
        int status;
        Result result;
    };
    for (const Case c :
         {Case{200, Result::Success}, Case{201, Result::Success}, Case{204, Result::Success},
          Case{304, Result::Success}, Case{399, Result::Success}, Case{400, Result::ProtocolError},
          Case{404, Result::ProtocolError}, Case{500, Result::ProtocolError},
          Case{503, Result::ProtocolError}}) {
        SCOPED_TRACE(c.status);
        const std::string path = "/s" + std::to_string(c.status);
        server_.Route("GET", path,
                      HttpReply::Text("body of " + std::to_string(c.status), c.status));
        auto request = Fetch(WebRequest::Get(server_.Url(path)));
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->isHttpError(), c.result == Result::ProtocolError);
        EXPECT_FALSE(request->isNetworkError());
    }
}

TEST_F(WebRequestTest, ServerErrorIsAProtocolErrorWithItsBodyReadable) {
    HttpReply reply = HttpReply::Text("<html>maintenance</html>", 500);
    reply.contentType = "text/html";
    server_.Route("POST", "/api", reply);
    auto request = Fetch(WebRequest::Post(server_.Url("/api"), "{}", "application/json"));

    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_TRUE(request->isHttpError());
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 500);
    EXPECT_EQ(request->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(request->text(), "<html>maintenance</html>");
    EXPECT_EQ(request->GetResponseHeader("content-type"), "text/html");
}

TEST_F(WebRequestTest, NoUsableAnswerIsAConnectionError) {
    ClosedPort closed;
    server_.Route("GET", "/drop", HttpReply::Drop());
    struct Case {
        std::string name;
        std::string url;
        std::string errorStart;
    };
    const std::vector<Case> cases = {
        {"refused", closed.Url("/x"), "Cannot connect to destination host"},
        {"closed without reply", server_.Url("/drop"), "Connection closed without a reply"},
        {"scheme not allowed", "file:///etc/hostname", ""},
        {"malformed", "http://127.0.0.1:99999999/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Fetch(WebRequest::Get(c.url));
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_FALSE(request->isHttpError());
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->error().rfind(c.errorStart, 0), 0u) << request->error();
    }
}

TEST_F(WebRequestTest, TimeLimitEndsAStalledRequestWhileFramesRun) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    runtime_.time().SetTimeScale(0.0f);  // the limit counts real time, not game time
    auto request = WebRequest::Get(server_.Url("/slow"));
    request->SetTimeout(0.5);
    auto op = request->SendWebRequest();

    const int frames = Await(op);
    EXPECT_GE(frames, 30);  // half a second of 60 Hz frames ran while it was pending
    EXPECT_LE(frames, 32);
    EXPECT_EQ(request->result(), Result::TimedOut);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, AnswerInsideTheTimeLimitSucceeds) {
    HttpReply reply = HttpReply::Text("late but in time");
    reply.delay = std::chrono::milliseconds(50);
    server_.Route("GET", "/delayed", reply);
    auto request = WebRequest::Get(server_.Url("/delayed"));
    request->SetTimeout(3600);
    Fetch(request);
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->text(), "late but in time");
}

TEST_F(WebRequestTest, AbortEndsAPendingRequestAndCompletesOnTheNextFrame) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    auto request = WebRequest::Get(server_.Url("/slow"));
    auto op = request->SendWebRequest();
    int completions = 0;
    op->OnCompleted([&] { ++completions; });
    AwaitServer(1);
    ASSERT_EQ(server_.requestCount(), 1u);
    EXPECT_FALSE(op->isDone());

    request->Abort();
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(completions, 0);  // call-backs wait for the frame loop
    EXPECT_FALSE(op->isDone());

    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client_.pendingCount(), 0u);

    request->Abort();  // no effect once done
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, AbortBeforeSendingNeverContactsTheServer) {
    server_.Route("GET", "/a", HttpReply::Text("ok"));
    auto request = WebRequest::Get(server_.Url("/a"));
    request->Abort();
    auto op = request->SendWebRequest();
    Await(op);
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(WebRequestTest, AbortAllEndsEveryPendingRequest) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    auto a = WebRequest::Get(server_.Url("/slow"))->SendWebRequest();
    auto b = WebRequest::Get(server_.Url("/slow"))->SendWebRequest();
    Frame();
    client_.AbortAll();
    Frame();
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(a->webRequest()->result(), Result::Aborted);
    EXPECT_EQ(b->webRequest()->result(), Result::Aborted);
}

TEST_F(WebRequestTest, ConcurrentRequestsFinishIndependently) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    server_.Route("GET", "/fast", HttpReply::Text("fast"));
    auto slow = WebRequest::Get(server_.Url("/slow"))->SendWebRequest();
    auto fast = WebRequest::Get(server_.Url("/fast"))->SendWebRequest();
    Await(fast);
    EXPECT_EQ(fast->webRequest()->text(), "fast");
    EXPECT_FALSE(slow->isDone());
    EXPECT_EQ(client_.pendingCount(), 1u);
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
    server_.Route("GET", "/final", HttpReply::Text("arrived"));
    server_.Route("GET", "/r1", HttpReply::Redirect("/final"));
    server_.Route("GET", "/loop", HttpReply::Redirect("/loop"));

    auto followed = Fetch(WebRequest::Get(server_.Url("/r1")));
    EXPECT_EQ(followed->result(), Result::Success) << followed->error();
    EXPECT_EQ(followed->text(), "arrived");
    EXPECT_EQ(followed->effectiveUrl(), server_.Url("/final"));
    EXPECT_EQ(followed->GetResponseHeader("Location"),
              std::nullopt);  // headers of the last reply only

    auto looping = Fetch(WebRequest::Get(server_.Url("/loop")));
    EXPECT_EQ(looping->result(), Result::ConnectionError);
    EXPECT_EQ(looping->error().rfind("Redirect limit exceeded", 0), 0u) << looping->error();
    EXPECT_EQ(server_.RequestsTo("/loop").size(),
              static_cast<std::size_t>(WebRequest::kDefaultRedirectLimit + 1));

    auto unfollowed = WebRequest::Get(server_.Url("/r1"));
    unfollowed->SetRedirectLimit(0);
    Fetch(unfollowed);
    EXPECT_EQ(unfollowed->result(), Result::Success);
    EXPECT_EQ(unfollowed->responseCode(), 302);
    EXPECT_EQ(unfollowed->GetResponseHeader("location"), "/final");
}

TEST_F(WebRequestTest, ARequestWithItsOwnHeadersNeverTakesThemToAnotherOrigin) {
    eng::testing::HttpTestServer other;
    other.Route("GET", "/steal", HttpReply::Text("elsewhere"));
    server_.Route("GET", "/away", HttpReply::Redirect(other.Url("/steal")));
    server_.Route("GET", "/near", HttpReply::Redirect("/final"));
    server_.Route("GET", "/final", HttpReply::Text("arrived"));

    auto keyed = WebRequest::Get(server_.Url("/away"));
    keyed->SetRequestHeader("X-Api-Key", "k-123");
    Fetch(keyed);
    EXPECT_EQ(keyed->result(), Result::ConnectionError);
    EXPECT_EQ(keyed->error().rfind("Redirect to another origin refused", 0), 0u) << keyed->error();
    EXPECT_EQ(other.requestCount(), 0u) << "nothing reached the other origin";

    // Within the origin the header goes along; without headers of its own a request follows.
    auto near = WebRequest::Get(server_.Url("/near"));
    near->SetRequestHeader("X-Api-Key", "k-123");
    Fetch(near);
    EXPECT_EQ(near->result(), Result::Success) << near->error();
    ASSERT_EQ(server_.RequestsTo("/final").size(), 1u);
    EXPECT_EQ(server_.RequestsTo("/final")[0].Header("X-Api-Key"), "k-123");

    auto plain = Fetch(WebRequest::Get(server_.Url("/away")));
    EXPECT_EQ(plain->result(), Result::Success) << plain->error();
    EXPECT_EQ(plain->text(), "elsewhere");
}

TEST_F(WebRequestTest, ControlCharactersOfTheStatusLineAreEscapedInTheError) {
    HttpReply reply = HttpReply::Text("no", 503);
    reply.reason = std::string("Busy\x1b[2J\x07now");
    server_.Route("GET", "/odd", reply);
    auto request = Fetch(WebRequest::Get(server_.Url("/odd")));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->error(), "HTTP/1.1 503 Busy\\x1b[2J\\x07now");
}

TEST_F(WebRequestTest, ABareCarriageReturnInsideAHeaderBecomesASpace) {
    // curl hands such a line on whole; a reader of the header must never see the break.
    HttpReply reply = HttpReply::Text("ok");
    reply.headers = {{"X-Odd", "left\rright"}, {"X-Tail", "a\rSet-Cookie: b=1"}};
    server_.Route("GET", "/odd-header", reply);
    auto request = Fetch(WebRequest::Get(server_.Url("/odd-header")));
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->GetResponseHeader("X-Odd"), "left right");
    EXPECT_EQ(request->GetResponseHeader("X-Tail"), "a Set-Cookie: b=1");
    EXPECT_EQ(request->GetResponseHeader("Set-Cookie"), std::nullopt);
}

TEST_F(WebRequestTest, ARequestWithoutATimeLimitGetsTheClientsDefault) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    EXPECT_EQ(client_.defaultTimeout(), WebClient::kDefaultTimeoutSeconds);
    client_.Configure(eng::Settings(
        nlohmann::json::parse(R"({"web": {"timeoutSeconds": 0.25, "connectTimeoutSeconds": 2}})")));
    EXPECT_EQ(client_.defaultConnectTimeout(), 2.0);
    auto request = WebRequest::Get(server_.Url("/slow"));
    const int frames = Await(request->SendWebRequest());
    EXPECT_EQ(request->result(), Result::TimedOut);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);

    // A request's own limit wins over the default, 0 included.
    auto patient = WebRequest::Get(server_.Url("/slow"));
    patient->SetTimeout(0);
    auto op = patient->SendWebRequest();
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(op->isDone());
    patient->Abort();
    Await(op);

    EXPECT_THROW(client_.Configure(
                     eng::Settings(nlohmann::json::parse(R"({"web": {"timeoutSeconds": -1}})"))),
                 eng::SettingsError);
}

// A port whose connections never complete: its one-place queue is taken by a connection
// nobody accepts, so later handshakes get no answer.
class NeverConnects {
  public:
    NeverConnects() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 0) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("NeverConnects: no socket");
        port_ = ntohs(addr.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("NeverConnects: the queue was not filled");
    }
    ~NeverConnects() {
        ::close(filler_);
        ::close(listen_);
    }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

  private:
    int listen_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

TEST_F(WebRequestTest, ARequestWithoutAConnectLimitGetsTheClientsDefault) {
    EXPECT_GT(WebClient::kDefaultConnectTimeoutSeconds, 0.0);
    EXPECT_EQ(client_.defaultConnectTimeout(), WebClient::kDefaultConnectTimeoutSeconds);
    EXPECT_EQ(WebClient().defaultConnectTimeout(), WebClient::kDefaultConnectTimeoutSeconds);

    // Only the connect limit can end it: the request has no time limit at all.
    NeverConnects stuck;
    client_.SetDefaultTimeout(0);
    client_.SetDefaultConnectTimeout(0.2);
    auto request = WebRequest::Get(stuck.Url("/never"));
    Await(request->SendWebRequest(), 1000);
    EXPECT_EQ(request->result(), Result::TimedOut) << request->error();
    EXPECT_EQ(request->responseCode(), 0);
}

TEST(WebTransferText, CurlDetailsHaveTheirControlCharactersEscaped) {
    struct Case {
        const char* detail;
        std::string expected;
    };
    const Case cases[] = {
        {"refused by \x1b[2Jhost\x07", "Cannot connect (refused by \\x1b[2Jhost\\x07)"},
        {"one\r\ntwo\x7f\n", "Cannot connect (one\\x0d\\x0atwo\\x7f)"},
        {" \t\r\n", "Cannot connect"},
        {"", "Cannot connect"},
        {nullptr, "Cannot connect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(WithDetail("Cannot connect", c.detail), c.expected);
    }
}

TEST_F(WebRequestTest, BodyOverTheSizeCapIsADataProcessingError) {
    const std::string big(10000, 'x');
    HttpReply announced = HttpReply::Text(big);
    HttpReply streamed = HttpReply::Text(big);
    streamed.chunkSize = 1000;  // no length announced: caught while it streams
    server_.Route("GET", "/announced", announced);
    server_.Route("GET", "/streamed", streamed);

    for (const char* path : {"/announced", "/streamed"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::Get(server_.Url(path));
        request->SetMaxResponseBytes(4096);
        Fetch(request);
        EXPECT_EQ(request->result(), Result::DataProcessingError);
        EXPECT_EQ(request->error(), "Response body exceeds the limit of 4096 bytes");
        EXPECT_LE(request->text().size(), 4096u);
    }

    client_.SetDefaultMaxResponseBytes(big.size());
    auto exact = Fetch(WebRequest::Get(server_.Url("/streamed")));
    EXPECT_EQ(exact->result(), Result::Success) << exact->error();
    EXPECT_EQ(exact->text(), big);
}

TEST_F(WebRequestTest, UnreachableNetworkFailsWithoutContactingTheServer) {
    server_.Route("GET", "/a", HttpReply::Text("ok"));
    EXPECT_EQ(client_.internetReachability(), Reachability::ViaLocalArea);
    client_.SetInternetReachability(Reachability::NotReachable);
    auto request = WebRequest::Get(server_.Url("/a"));
    auto op = request->SendWebRequest();
    EXPECT_FALSE(op->isDone());
    Await(op);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(server_.requestCount(), 0u);

    client_.SetInternetReachability(Reachability::ViaCarrier);
    auto again = Fetch(WebRequest::Get(server_.Url("/a")));
    EXPECT_EQ(again->result(), Result::Success);
}

TEST_F(WebRequestTest, CompletionThatSendsAgainWaitsForTheNextFrame) {
    client_.SetInternetReachability(Reachability::NotReachable);
    int attempts = 0;
    std::function<void()> send = [&] {
        ++attempts;
        auto op = WebRequest::Get(server_.Url("/a"))->SendWebRequest();
        op->OnCompleted([&] { send(); });  // retries forever, once per frame at most
    };
    send();
    Frame();
    EXPECT_EQ(attempts, 2);
    Frame();
    EXPECT_EQ(attempts, 3);
    client_.SetInternetReachability(Reachability::ViaLocalArea);
    send = [] {};
}

TEST_F(WebRequestTest, SentRequestCannotBeSentOrChangedAgain) {
    server_.Route("GET", "/a", HttpReply::Text("ok"));
    auto request = WebRequest::Get(server_.Url("/a"));
    auto op = request->SendWebRequest();
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    EXPECT_THROW(client_.Send(request), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("a", "b"), std::logic_error);
    EXPECT_THROW(request->SetTimeout(1), std::logic_error);
    EXPECT_THROW(request->SetBody("x", "text/plain"), std::logic_error);
    EXPECT_THROW(request->SetDownloadFile("/tmp/x"), std::logic_error);
    Await(op);
    EXPECT_EQ(request->result(), Result::Success);
}

TEST_F(WebRequestTest, MalformedSettingsAreRefused) {
    auto request = WebRequest::Get(server_.Url("/a"));
    EXPECT_THROW(request->SetRequestHeader("Bad Name", "v"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("", "v"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("X-Injected", "v\r\nHost: evil"), std::invalid_argument);
    EXPECT_THROW(request->SetTimeout(-1), std::invalid_argument);
    EXPECT_THROW(request->SetRedirectLimit(-1), std::invalid_argument);
    EXPECT_THROW(request->SetDownloadFile("folder/"), std::invalid_argument);
    EXPECT_THROW(WebRequest::Create(server_.Url("/a"), "GE T"), std::invalid_argument);
    EXPECT_THROW(client_.Send(nullptr), std::invalid_argument);
}

TEST_F(WebRequestTest, ClientGoingAwayDropsPendingRequestsWithoutCompleting) {
    server_.Route("GET", "/slow", HttpReply::Hang());
    auto request = WebRequest::Get(server_.Url("/slow"));
    std::shared_ptr<WebRequestOperation> op;
    bool completed = false;
    {
        WebClient client;  // a client of its own, polled by hand
        op = client.Send(request);
        op->OnCompleted([&] { completed = true; });
        client.Poll();
    }
    EXPECT_EQ(request->result(), Result::Aborted);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(completed);
    request->Abort();  // the client is gone: nothing to reach
}

TEST_F(WebRequestTest, RequestsGoThroughTheRuntimesClientAndCompleteInsideATick) {
    server_.Route("GET", "/a", HttpReply::Text("ok"));
    EXPECT_EQ(runtime_.FindService<WebClient>(), &client_);
    auto op = WebRequest::Get(server_.Url("/a"))->SendWebRequest();
    EXPECT_EQ(client_.pendingCount(), 1u);
    bool insideTick = false;
    int frameAtCompletion = -1;
    op->OnCompleted([&] {
        insideTick = runtime_.inFrame();
        frameAtCompletion = runtime_.time().frameCount();
    });
    Await(op);
    EXPECT_TRUE(insideTick);
    EXPECT_EQ(frameAtCompletion, frames());
    EXPECT_EQ(op->webRequest()->text(), "ok");
}

TEST_F(WebRequestTest, ReachabilityIsAFactOfTheCurrentRuntime) {
    EXPECT_EQ(InternetReachability(), Reachability::ViaLocalArea);
    SetInternetReachability(Reachability::ViaCarrier);
    EXPECT_EQ(client_.internetReachability(), Reachability::ViaCarrier);
    EXPECT_EQ(ToString(InternetReachability()), "ViaCarrier");
}

TEST(WebRequestWithoutRuntimeTest, SendingNeedsARuntime) {
    ASSERT_EQ(eng::Runtime::Current(), nullptr);
    EXPECT_THROW(WebRequest::Get("http://127.0.0.1:1/")->SendWebRequest(), std::logic_error);
    EXPECT_THROW(InternetReachability(), std::logic_error);
}

TEST_F(WebRequestTest, LogLinesCarryNoCredentialsOrQuery) {
    eng::log::TestSink sink;
    ClosedPort closed;
    const std::string url =
        "http://user:hunter2@127.0.0.1:" + std::to_string(closed.port()) + "/p?token=s3cret#frag";
    auto request = Fetch(WebRequest::Get(url));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_TRUE(sink.Contains("127.0.0.1:" + std::to_string(closed.port()) + "/p"));
    EXPECT_FALSE(sink.Contains("hunter2"));
    EXPECT_FALSE(sink.Contains("s3cret"));
    EXPECT_FALSE(sink.Contains("user"));
}

TEST_F(WebRequestTest, LargeDownloadReportsProgressAndByteCounts) {
    std::string big(512 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
    server_.Route("GET", "/big", HttpReply::Text(big));
    auto request = WebRequest::Get(server_.Url("/big"));
    auto op = request->SendWebRequest();
    float last = 0.0f;
    bool monotonic = true;
    while (!op->isDone() && frames() < 5000) {
        client_.WaitForActivity(std::chrono::milliseconds(5));
        Frame();
        monotonic = monotonic && op->progress() >= last;
        last = op->progress();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->downloadedBytes(), big.size());
    ASSERT_EQ(request->data().size(), big.size());
    EXPECT_TRUE(
        std::equal(big.begin(), big.end(), request->data().begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

}  // namespace
}  // namespace eng::web::test
