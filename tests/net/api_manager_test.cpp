// The request layer's queue on the frame loop: against the scriptable test server for
// the transport's edge cases, and against the local service for sessions, error codes and
// every protocol with and without encryption.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/api_manager.h"
#include "net/api_test_requests.h"
#include "platform/log/log.h"
#include "service_fixture.h"
#include "support/http_test_server.h"

namespace Brevik::testing {
namespace {

using namespace Api;

class ApiManagerTest : public ServiceFixture {
  protected:
    // Sixteen characters, the length of an AES-128 key. Tests against the local service write the
    // same text into the server's configuration, since both ends must share it.
    static constexpr const char* kKey = "k3y-of-16-bytes!";

    void InitMeta(ApiRequestMeta meta = {}) {
        // The IV is derived from the uid, so a meta without one gets a fixed uid before it is
        // used. The meta is passed by value, and the caller's copy stays as it was.
        if (meta.m_Uid.empty()) meta.m_Uid = "5d7f0c1e-2b3a-4c5d-8e9f-a0b1c2d3e4f5";
        ApiManager::Initialize(meta);
        ApiManager::SetCryptoInfo(kKey, ApiManager::GetIvFromUid(meta.m_Uid));
    }
    template <class R>
    void Send(std::shared_ptr<R> request) {
        // Sends a request and notes how it ended. Successes and errors are recorded apart, so a
        // request that reports twice or in both ways is seen. The reply is kept as JSON, which
        // lets one member hold any response type. Both callbacks capture this fixture, so it must
        // outlive the request.
        request->Request(
            [this](const typename R::ResponseType& reply) {
                ++successes;
                lastReplyJson = eng::codec::ToJson(reply);
            },
            [this](const WebRequestErrorException& e) { errors.push_back(e); });
    }
    bool Ended() { return successes + static_cast<int>(errors.size()) > 0; }
    // A callback alone is not enough to go on: the manager must also have left its busy state, or
    // the next request would be sent while the last one is still being finished.
    bool WaitEnd() {
        return Until([&] { return Ended() && !ApiManager::inst()->isBusy(); });
    }

    int successes = 0;
    std::vector<WebRequestErrorException> errors;
    nlohmann::json lastReplyJson;
};

TEST_F(ApiManagerTest, ATimedOutFirstAttemptIsRetriedAndTheSecondSucceeds) {
    eng::testing::HttpTestServer server;
    // The counter is changed by the route handler and read by the frame loop, hence the atomic.
    std::atomic<int> calls{0};
    server.Route("GET", "/api/test", [&](const auto&) {
        // The increment returns the old value, so the first request sees 0 and hangs, and later
        // ones get the JSON reply.
        if (calls++ == 0) return eng::testing::HttpReply::Hang();
        return eng::testing::HttpReply::Json(R"({"info": {"code": 0}, "value": 3})");
    });
    UseSettings(server.baseUrl());
    InitMeta();
    Send(std::make_shared<ReceiptTestRequest>());
    // Waits for the first attempt to reach the server before frames are counted, so that the
    // frames below go towards its timeout.
    ASSERT_TRUE(Until([&] { return calls.load() == 1; }));
    // Frames run until the second attempt arrives, but 780 at most, so a retry that does not come
    // cannot keep this loop going for ever.
    for (int i = 0; i < 13 * 60 && calls.load() < 2; ++i) Frames(1);
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(lastReplyJson["value"], 3);
}

TEST_F(ApiManagerTest, AStatusOtherThan200IsTriedFourTimesASecondApartThenOneError) {
    eng::testing::HttpTestServer server;
    std::mutex m;
    std::vector<double> sentAt;
    server.Route("GET", "/api/test", [&](const auto&) {
        // The handler appends under the lock and the test reads the list under the same lock at
        // the end.
        std::lock_guard lock(m);
        sentAt.push_back(clock_->Monotonic());
        // 204 belongs to the success range of HTTP, which makes it a sharp test: nothing but 200
        // counts as an answer.
        return eng::testing::HttpReply::Status(204);
    });
    UseSettings(server.baseUrl());
    InitMeta();
    Send(std::make_shared<ReceiptTestRequest>());
    for (int frame = 0; frame < 10 * 60 && !Ended(); ++frame) {
        Frames(1);
        // The clock stands still while a transfer is in flight.
        Until([&] {
            // No transfer is in flight when the queue is empty, when its first operation has no
            // web request, or when that request is done. Only then does the next frame move the
            // clock, so the measured gaps are the pauses between attempts and not network time.
            const auto& ops = ApiManager::inst()->Operations();
            return ops.empty() || !ops[0]->webRequest() || ops[0]->webRequest()->isDone();
        });
    }
    ASSERT_TRUE(WaitEnd());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "error: 204");
    EXPECT_EQ(errors[0].StatusCode(), 204);
    EXPECT_EQ(successes, 0);
    std::lock_guard lock(m);
    ASSERT_EQ(sentAt.size(), 4u);
    // Four attempts leave three gaps. The tolerance of 0.05 seconds leaves room for a retry that
    // has to wait for the next frame.
    for (std::size_t i = 1; i < sentAt.size(); ++i) EXPECT_NEAR(sentAt[i] - sentAt[i - 1], 1.0, 0.05);
}

TEST_F(ApiManagerTest, ARepliesThatDoNotDecodeReachTheErrorCallBackWithStatusAndReason) {
    eng::testing::HttpTestServer server;
    UseSettings(server.baseUrl());
    struct Case {
        const char* name;
        std::string body;
        PacketProtocolCode protocol;
        PacketEncryptCode encrypt;
        const char* reason;
    };
    // Each body breaks a different stage. With encryption on, Base64 is decoded first and
    // decryption follows, so "@@@@" stops at the first and the well-formed Base64 text at the
    // second. With it off, the body goes straight to the parser; 0xc1 is the one byte that
    // MessagePack leaves unused.
    const std::vector<Case> cases = {
        {"not JSON", "<html>", PacketProtocolCode::JSON, PacketEncryptCode::OFF, "JSON body"},
        {"wrong type", R"({"info": {"code": "x"}})", PacketProtocolCode::JSON, PacketEncryptCode::OFF, "JSON body"},
        {"not Base64", "@@@@", PacketProtocolCode::JSON, PacketEncryptCode::ON, "Base64"},
        {"bad padding", "AAAAAAAAAAAAAAAAAAAAAA==", PacketProtocolCode::JSON, PacketEncryptCode::ON, "decryption"},
        {"not MessagePack", "\xc1", PacketProtocolCode::MSG_PACK, PacketEncryptCode::OFF, "MessagePack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", "/api/test", eng::testing::HttpReply::Text(c.body));
        ApiRequestMeta meta;
        meta.m_PacketProtocolCode = c.protocol;
        meta.m_PacketEncryptCode = c.encrypt;
        InitMeta(meta);
        // Results build up in the fixture. Without this reset, Ended would already be true from
        // the previous case and WaitEnd could return before the new reply.
        errors.clear();
        successes = 0;
        Send(std::make_shared<ReceiptTestRequest>());
        ASSERT_TRUE(WaitEnd());
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(errors.size(), 1u);
        // The transfer itself succeeded, so the error keeps the HTTP status 200 and the text tells
        // which stage failed.
        EXPECT_EQ(errors[0].StatusCode(), 200);
        EXPECT_NE(errors[0].Text().find(c.reason), std::string::npos) << errors[0].Text();
    }
    EXPECT_EQ(ReceiptTestRequest::LastResponse(), nullptr);
}

TEST_F(ApiManagerTest, EncryptionOnWithoutACipherSendsNothing) {
    eng::testing::HttpTestServer server;
    server.Route("*", "/api/test", eng::testing::HttpReply::Text("{}"));
    UseSettings(server.baseUrl());
    ApiRequestMeta meta;
    meta.m_PacketEncryptCode = PacketEncryptCode::ON;
    // Initialize is called directly because InitMeta would set the key, and this test needs the
    // manager to have no cipher.
    ApiManager::Initialize(meta);
    ApiManager::SetCryptoInfo("", "");
    Send(std::make_shared<EchoRequest>());
    ASSERT_TRUE(WaitEnd());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text().find("no cipher"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 0u) << "never a plaintext body";
}

TEST_F(ApiManagerTest, AGetSendsNoBodyAndTheLogMasksCredentials) {
    eng::testing::HttpTestServer server;
    server.Route("GET", "/api/test",
                 eng::testing::HttpReply::Json(R"({"info": {"code": 0}, "value": 1})"));
    UseSettings(server.baseUrl());
    // The sink is in place before the meta is set up and the request sent, so log lines from both
    // are captured.
    eng::log::TestSink sink;
    ApiRequestMeta meta;
    meta.m_PacketProtocolCode = PacketProtocolCode::MSG_PACK;
    // Token and session id share the word SECRET, so one search of the log covers both.
    meta.m_Token = "tok-SECRET-1";
    meta.m_SessionId = "ses-SECRET-2";
    InitMeta(meta);
    // The length of 7 is given explicitly because the body contains zero bytes, and a string built
    // from the literal alone would end at the first of them.
    server.Route("GET", "/api/test", [](const auto&) {
        // MessagePack {0: {0: 0}, 1: 1}
        return eng::testing::HttpReply::Text(std::string("\x82\x00\x81\x00\x00\x01\x01", 7));
    });
    Send(std::make_shared<ReceiptTestRequest>());
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(successes, 1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].body.empty());
    // The real token still goes out in the header; masking applies to the log alone.
    EXPECT_EQ(requests[0].Header("token"), "tok-SECRET-1");
    EXPECT_FALSE(sink.Contains("SECRET"));
    EXPECT_TRUE(sink.Contains("[token:***]"));
}

TEST_F(ApiManagerTest, TheServiceEchoesEveryProtocolWithAndWithoutEncryption) {
    // The key is written to the configuration before the service starts, so that the service can
    // read it at start and decrypt what the client sends.
    WriteServerJson(kKey);
    StartService();
    struct Case {
        PacketProtocolCode protocol;
        PacketEncryptCode encrypt;
    };
    for (const Case& c : {Case{PacketProtocolCode::JSON, PacketEncryptCode::OFF},
                          Case{PacketProtocolCode::JSON, PacketEncryptCode::ON},
                          Case{PacketProtocolCode::MSG_PACK, PacketEncryptCode::OFF},
                          Case{PacketProtocolCode::MSG_PACK, PacketEncryptCode::ON}}) {
        // The trace number joins both codes, the protocol in the tens and the encryption in the
        // units.
        SCOPED_TRACE(static_cast<int>(c.protocol) * 10 + static_cast<int>(c.encrypt));
        ApiRequestMeta meta;
        meta.m_PacketProtocolCode = c.protocol;
        meta.m_PacketEncryptCode = c.encrypt;
        InitMeta(meta);
        auto echo = std::make_shared<EchoRequest>();
        // The accented letter takes two bytes in UTF-8, so a codec or cipher step that mixes up
        // characters and bytes would damage it.
        echo->message = "héllo";
        echo->flag = true;
        echo->listedObject[1].msg = "second";
        successes = 0;
        errors.clear();
        Send(echo);
        ASSERT_TRUE(WaitEnd());
        ASSERT_EQ(successes, 1) << (errors.empty() ? "" : errors[0].Message());
        ASSERT_TRUE(echo->Response);
        EXPECT_EQ(echo->Response->message, "héllo");
        EXPECT_TRUE(echo->Response->flag);
        EXPECT_EQ(echo->Response->listedObject[1].msg, "second");
        // The type's last response and the request's own must be one shared object, not two equal
        // ones.
        EXPECT_EQ(EchoRequest::LastResponse(), echo->Response);
        EXPECT_EQ(ApiManager::responseMeta().timeZoneCode(), TimeZoneCode::JST);
        // The service answers in the encryption mode of the request, and the manager learns this
        // from the reply's headers.
        EXPECT_EQ(ApiManager::responseMeta().packetEncryptCode(), c.encrypt);
    }
}

TEST_F(ApiManagerTest, TheServiceOpensASessionChecksItsTokenAndAnswersDebugCodes) {
    StartService();
    InitMeta();
    // This request carries no session id, which is what makes the service open a session and
    // return its id and token.
    Send(std::make_shared<ReceiptTestRequest>());
    ASSERT_TRUE(WaitEnd());
    ASSERT_EQ(successes, 1);
    // Session and token are copied, because the cases below overwrite the live meta.
    const std::string session = ApiManager::requestMeta().m_SessionId;
    const std::string token = ApiManager::requestMeta().m_Token;
    EXPECT_FALSE(session.empty()) << "a new session's id is kept";
    EXPECT_FALSE(token.empty());

    struct Case {
        const char* name;
        std::string session;
        std::string token;
        int debugCode;
        std::int64_t expected;
    };
    // The order matters: the debug case reuses the first session after two refused requests, so it
    // also shows that a refusal does not end the session. An expected code of 0 stands for
    // success.
    const std::vector<Case> cases = {
        {"the session goes on", session, token, 0, 0},
        {"a wrong token", session, "wrong", 0, 90109},
        {"an unknown session", "no-such-session", token, 0, 90105},
        {"a debug code", session, token, 42, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // requestMeta gives access to the live meta, so these values take effect with the next
        // request and no new Initialize is needed.
        ApiManager::requestMeta().m_SessionId = c.session;
        ApiManager::requestMeta().m_Token = c.token;
        ApiManager::requestMeta().m_DebugErrorCode = c.debugCode;
        successes = 0;
        errors.clear();
        Send(std::make_shared<ReceiptTestRequest>());
        ASSERT_TRUE(WaitEnd());
        if (c.expected == 0) {
            EXPECT_EQ(successes, 1);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        // For an error reported inside the reply, StatusCode holds the service's own code instead
        // of the HTTP status.
        EXPECT_EQ(errors[0].StatusCode(), c.expected);
        EXPECT_FALSE(errors[0].Text().empty());
        EXPECT_EQ(ApiManager::requestMeta().m_Token, c.token) << "a failed reply changes no token";
    }
}

TEST(WebRequestErrorException, TheMessageNamesAStandardStatusAndNumbersOtherCodes) {
    // 404 is a known HTTP status and is shown by name. 90105 and 0 are not, so they appear as
    // plain numbers.
    EXPECT_EQ(WebRequestErrorException(404, "x").Message(), "NotFound : x");
    EXPECT_EQ(WebRequestErrorException(90105, "y").Message(), "90105 : y");
    EXPECT_EQ(WebRequestErrorException(0, "z").Message(), "0 : z");
}

}  // namespace
}  // namespace Brevik::testing
