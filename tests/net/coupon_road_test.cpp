// The coupon road as the coupon dialog takes it: NetworkProcesser on the frame loop,
// against the local service in process (and the scriptable test server for replies the
// service never gives).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/network_loading_indicator.h"
#include "dialogs/dlg_network_error.h"
#include "foundation/ui/ugui_dialogs.h"
#include "net/ak_connection.h"
#include "net/network_processer.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/text.h"
#include "service_fixture.h"
#include "support/http_test_server.h"

namespace Brevik::testing {
namespace {

using Network::APICommand;
using Network::APIUseCouponReq;
using Network::APIUseCouponRes;
using Network::NetworkProcesser;
using Network::ResponseCode;

// A second command: its failures count apart from the coupon's.
struct OtherReq : Network::APIRequest {
    static constexpr std::string_view kTypeName = "Brevik.Network.APIOtherReq";
    OtherReq() : APIRequest(std::string("device-1")) {}
};
// Lists only the base, since the type adds no members of its own.
constexpr auto EngFields(eng::codec::Tag<OtherReq>) {
    return eng::codec::Fields(eng::codec::Base<Network::APIRequest>);
}
struct OtherRes : Network::APIResponse {
    static constexpr std::string_view kTypeName = "Brevik.Network.APIOtherRes";
};
constexpr auto EngFields(eng::codec::Tag<OtherRes>) {
    return eng::codec::Fields(eng::codec::Base<Network::APIResponse>);
}

// Gathers the outcome of each delivered transfer in order. A redemption that is repeated silently
// leaves two entries, the first one flagged isRetrying, so tests can look at the steps as well as
// at the final reply.
class CouponRoadTest : public ServiceFixture {
  protected:
    // What the coupon dialog does: send, and hand each delivered transfer to RecvProcess
    // with its allowed codes.
    void Redeem(const std::string& code) {
        APIUseCouponReq req;
        req.coupon_id = code;
        // The callback runs once per delivered transfer, not once per call of Redeem: a repeat or
        // a press of Retry comes back through it and adds another entry.
        NetworkProcesser::SendProcess(
            APICommand::USE_COUPON, req,
            [this](const Network::AKConnection::Transfer& t) {
                replies.push_back(NetworkProcesser::RecvProcess<APIUseCouponRes>(
                    t,
                    {ResponseCode::COUPON_NOT_FOUND, ResponseCode::COUPON_PERIOD,
                     ResponseCode::COUPON_USED},
                    true, false));
            },
            true);
    }
    // The final reply of a redemption (repeats included).
    std::optional<APIUseCouponRes> RedeemAndWait(const std::string& code) {
        // Counting from the present size keeps replies to earlier redemptions from ending the
        // wait. If the first transfer is dropped, the size grows by one with isRetrying set and
        // the wait goes on; the next entry without the flag ends it.
        const auto before = replies.size();
        Redeem(code);
        if (!Until([&] { return replies.size() > before && !replies.back().isRetrying; }))
            return std::nullopt;
        return replies.back();
    }
    std::string TopDialogName() {
        // A dialog that is already closing counts as none, so an empty name means that nothing is
        // open to the player.
        auto* top = GameContext::DialogManager().TopDialog();
        return top && !top->IsClosing() ? top->DlgName() : std::string();
    }
    std::string TopOkText() {
        // A missing dialog, label or text component gives an empty string, so a caller's
        // comparison fails instead of the test crashing.
        auto* top = GameContext::DialogManager().TopDialog();
        if (!top) return {};
        auto* desc = top->gameObject()->transform()->Find("txt_desc");
        auto* text = desc ? desc->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : std::string();
    }
    Dialogs::dlg_network_error* NetworkErrorDialog() {
        // Null both when no dialog is open and when the top one is of another type.
        return dynamic_cast<Dialogs::dlg_network_error*>(GameContext::DialogManager().TopDialog());
    }
    void CloseDialogs() {
        GameContext::DialogManager().CloseAll(false);
        Frames(1);
    }

    std::vector<APIUseCouponRes> replies;
};

TEST_F(CouponRoadTest, TheServiceAnswersEachCouponAndOnlyUnallowedCodesAreBoxed) {
    StartService();
    OpenGame();
    struct Case {
        const char* name;
        std::string code;
        int result;
        int gem;
        bool boxed;
    };
    // The order counts: the second row gets 800 only because the first has already redeemed the
    // same code for the same device.
    const std::vector<Case> cases = {
        {"live coupon", "WELCOME50", 0, 50, false},
        {"used again by the device", "WELCOME50", 800, 0, false},
        {"expired", "OLDSPRING", 801, 0, false},
        {"not yet valid", "FUTURE100", 801, 0, false},
        {"unknown", "NO-SUCH-CODE", 802, 0, false},
        {"malformed (too long)", std::string(65, 'A'), 102, 0, true},
        {"malformed (empty)", "", 102, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = RedeemAndWait(c.code);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, c.result);
        EXPECT_EQ(reply->gem, c.gem);
        // 800, 801 and 802 come back without a box because the coupon's callback lists its codes
        // as allowed; 102 is not among them and opens the common box.
        EXPECT_EQ(!TopDialogName().empty(), c.boxed);
        if (c.result == 102) {
            EXPECT_EQ(TopOkText(), "INVALID_REQUEST_DATA");
        }
        CloseDialogs();
    }
    // Seven redemptions leave a single recorded use, that of the live coupon.
    EXPECT_EQ(service_->uses().size(), 1u);
    // Two rows end in 102, yet one send is stored: sends are kept per command, and the later one
    // takes the place of the earlier.
    EXPECT_EQ(NetworkProcesser::GetSendInfoCount(), 1) << "a boxed 102 keeps its stored send";
    EXPECT_FALSE(Network::AKConnection::IsConnecting());
    EXPECT_FALSE(GameContext::NetworkLoading().IsShowing());
}

TEST_F(CouponRoadTest, ATokenTheServiceDoesNotKnowGetsTheCommonBox) {
    // The service is set to a token other than the one the game sends, so even a live coupon is
    // turned down and no use is recorded.
    StartService({{"server", {{"token", "0"}}}});
    OpenGame();
    auto reply = RedeemAndWait("WELCOME50");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, 10);
    EXPECT_EQ(TopDialogName(), "DefaultOk");
    EXPECT_EQ(service_->uses().size(), 0u);
}

TEST_F(CouponRoadTest, RepliesTheServiceNeverGivesAreReadSafely) {
    eng::testing::HttpTestServer server;
    UseSettings(server.baseUrl());
    OpenGame();
    struct Case {
        const char* name;
        eng::testing::HttpReply reply;
        int result;
        int gem;
    };
    // An object without a result still maps: gem is read as 5 and result stays at -1. Input that
    // cannot be mapped gives 11 with gem at 0, even where, as in the row with the wrong type, the
    // result member itself was a good 0.
    const std::vector<Case> cases = {
        {"no result member", eng::testing::HttpReply::Json(R"({"gem": 5})"), -1, 5},
        {"not JSON", eng::testing::HttpReply::Json("<html>"), 11, 0},
        {"empty body", eng::testing::HttpReply::Json(""), 11, 0},
        {"wrong member type", eng::testing::HttpReply::Json(R"({"result": 0, "gem": "x"})"), 11, 0},
        {"an array", eng::testing::HttpReply::Json("[]"), 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is routed anew for each row, so a redemption meets the reply of its own
        // case.
        server.Route("POST", std::string(APICommand::USE_COUPON), c.reply);
        auto reply = RedeemAndWait("ANY");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, c.result);
        EXPECT_EQ(reply->gem, c.gem);
        if (c.result == 11) {
            EXPECT_EQ(reply->result_message, "Exception JsonMapper");
            // The raw body is kept beside the error, so what the server really sent can still be
            // looked at.
            EXPECT_EQ(reply->json_string, c.reply.body);
        }
        EXPECT_EQ(TopDialogName(), "DefaultOk") << "every such code is boxed";
        CloseDialogs();
    }
}

TEST_F(CouponRoadTest, AFormPostsTheSetMembersOwnFirstAndEachListElement) {
    // One member for each kind of value a form has to write: unset text, an unset list, a full
    // list, a list with a gap, a fraction and a large integer.
    struct Record {
        std::optional<std::string> nullText;
        std::optional<std::vector<std::string>> nullList;
        std::vector<int> three = {1, 2, 3};
        std::vector<std::optional<std::string>> gaps = {std::string("a"), std::nullopt};
        double ratio = 0.1;
        // This is 2^53 + 1, which a double cannot hold; a conversion by way of double would post a
        // number ending in 992.
        long long big = 9007199254740993LL;
    };
    const auto form = [] {
        Record r;
        eng::web::WebForm f;
        Network::detail::AddFormValue(f, "nullText", r.nullText);
        Network::detail::AddFormValue(f, "nullList", r.nullList);
        Network::detail::AddFormValue(f, "three", r.three);
        Network::detail::AddFormValue(f, "gaps", r.gaps);
        Network::detail::AddFormValue(f, "ratio", r.ratio);
        Network::detail::AddFormValue(f, "big", r.big);
        return f;
    }();
    // What is unset posts nothing, not even its name. The list with the gap has two elements but
    // gives the single pair gaps=a, while the full list repeats its name for each element.
    EXPECT_EQ(form.Encode(), "three=1&three=2&three=3&gaps=a&ratio=0.1&big=9007199254740993");

    APIUseCouponReq coupon{std::string("device-1")};
    coupon.coupon_id = "C1";
    EXPECT_EQ(Network::AKRequest::BuildForm(coupon).Encode(),
              "coupon_id=C1&deviceId=device-1&platform=android");
    // Without a value the pair disappears and the base's members stand alone, which differs from
    // posting coupon_id with an empty value.
    coupon.coupon_id.reset();
    EXPECT_EQ(Network::AKRequest::BuildForm(coupon).Encode(), "deviceId=device-1&platform=android");
}

TEST_F(CouponRoadTest, ADroppedTransferIsRepeatedOnceSilentlyWithItsRequestId) {
    eng::testing::HttpTestServer server;
    // Atomic because the handler may run on a thread other than the test's.
    std::atomic<int> calls{0};
    server.Route("POST", std::string(APICommand::USE_COUPON), [&](const auto&) {
        // The old value is compared, so only the first request is dropped and the repeat gets the
        // good reply.
        if (calls++ == 0) return eng::testing::HttpReply::Drop();
        return eng::testing::HttpReply::Json(R"({"result": 0, "gem": 50})");
    });
    UseSettings(server.baseUrl());
    OpenGame();
    auto reply = RedeemAndWait("WELCOME50");
    ASSERT_TRUE(reply);
    // Two entries for one redemption: the dropped transfer as 12 with isRetrying set, then the
    // repeat's own result.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].result, 12);
    EXPECT_EQ(replies[0].result_message, "Not Connection");
    EXPECT_TRUE(replies[0].isRetrying);
    EXPECT_EQ(replies[1].result, 0);
    EXPECT_EQ(replies[1].gem, 50);
    EXPECT_FALSE(replies[1].isRetrying);
    EXPECT_EQ(TopDialogName(), "") << "the first failure shows nothing but the overlay";
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_TRUE(requests[0].Header("request-id"));
    // The repeat is the same redemption sent again, so it must carry the same id and not a fresh
    // one.
    EXPECT_EQ(requests[0].Header("request-id"), requests[1].Header("request-id"));
    EXPECT_EQ(requests[0].Header("token"), kToken);
    EXPECT_EQ(requests[0].Header("Accept-Language"), "ja");
    // A send stays stored only as long as it may have to be repeated; the good reply has removed
    // it.
    EXPECT_EQ(NetworkProcesser::GetSendInfoCount(), 0);
}

TEST_F(CouponRoadTest, TwoFailuresOpenTheDialogWhoseRetryRepeatsTheLatestSend) {
    eng::testing::HttpTestServer server;
    // Requests are dropped until the test sets this, which lets it choose the moment from which
    // Retry can succeed.
    std::atomic<bool> answer{false};
    server.Route("POST", std::string(APICommand::USE_COUPON), [&](const auto&) {
        if (!answer) return eng::testing::HttpReply::Drop();
        return eng::testing::HttpReply::Json(R"({"result": 0, "gem": 7})");
    });
    UseSettings(server.baseUrl());
    OpenGame();
    // The reply returned here is the final one, after the silent repeat has failed too, and that
    // is the point at which the dialog opens.
    auto first = RedeemAndWait("FIRST");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->result, 12);
    ASSERT_NE(NetworkErrorDialog(), nullptr);
    NetworkErrorDialog()->OnCancel();
    Frames(1);
    // A new send of the same command replaces the stored one.
    auto second = RedeemAndWait("SECOND");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->result, 12);
    auto* dialog = NetworkErrorDialog();
    ASSERT_NE(dialog, nullptr);
    answer = true;
    // Fixes the indexes used below: before - 1 is the last request sent for SECOND, and before is
    // the one that Retry adds, whatever number of requests came earlier.
    const auto before = server.requestCount();
    auto* retry = dialog->basePanel()->transform()->Find("btn_retry");
    ASSERT_NE(retry, nullptr);
    Frames(30);  // the dialog's open animation
    eng::ui::PointerDriver::ForCurrent().Tap(*retry->gameObject());
    // The stored send keeps its callback, so the reply to Retry lands in the same list as the
    // others.
    ASSERT_TRUE(Until([&] { return replies.back().result == 0; }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().Field("coupon_id"), "SECOND");
    EXPECT_EQ(requests.back().Header("request-id"), requests[before - 1].Header("request-id"))
        << "Retry keeps the request id of the send it repeats";
    EXPECT_EQ(NetworkProcesser::GetSendInfoCount(), 0);
}

TEST_F(CouponRoadTest, OneCommandsFailureDoesNotTakeAnothersSilentRepeat) {
    eng::testing::HttpTestServer server;
    server.Route("POST", std::string(APICommand::USE_COUPON), eng::testing::HttpReply::Drop());
    server.Route("POST", "/other", eng::testing::HttpReply::Drop());
    UseSettings(server.baseUrl());
    OpenGame();
    std::vector<OtherRes> other;
    // Both sends are under way together and their failures can mix. With one count for both
    // commands, the coupon's first failure could pass for a second one and end without a repeat.
    NetworkProcesser::SendProcess(
        "/other", OtherReq{},
        [&](const auto& t) { other.push_back(NetworkProcesser::RecvProcess<OtherRes>(t)); },
        false);
    Redeem("WELCOME50");
    ASSERT_TRUE(Until([&] { return replies.size() >= 2 && other.size() >= 2; }));
    EXPECT_TRUE(other[0].isRetrying);
    EXPECT_TRUE(replies[0].isRetrying) << "the coupon's first failure is still repeated";
    EXPECT_FALSE(replies[1].isRetrying);
    EXPECT_EQ(server.RequestsTo(APICommand::USE_COUPON).size(), 2u);
    EXPECT_EQ(server.RequestsTo("/other").size(), 2u);
}

TEST_F(CouponRoadTest, ATimedOutTransferIsAbortedSoTheServiceRedeemsOnceAndTheRepeatGetsItsReply) {
    // Shared with the service's thread, which may still wake on it after this body ends.
    struct Hold {
        std::mutex m;
        std::condition_variable cv;
        bool release = false;
        std::atomic<int> arrivals{0};
    };
    auto hold = std::make_shared<Hold>();
    std::atomic<int>& arrivals = hold->arrivals;
    // The first redemption is made, but its reply is held past the client's limit.
    afterHandle_ = [hold](const std::string&) {
        // Only the first request is held; the repeat finds the count at 1 and passes straight
        // through.
        if (hold->arrivals++ != 0) return;
        std::unique_lock lock(hold->m);
        // The predicate covers a release that came before the wait began, as well as wake-ups
        // without a notify.
        hold->cv.wait(lock, [&] { return hold->release; });
    };
    auto releaseFirst = [hold] {
        {
            // Set under the mutex the waiter holds while it tests the flag, so the notify cannot
            // fall between that test and the sleep.
            std::lock_guard lock(hold->m);
            hold->release = true;
        }
        hold->cv.notify_all();
    };
    // Whatever happens, the held request is let go before the service stops.
    struct Release {
        // A failed ASSERT returns from the body early, and the destructor runs on that path as
        // well. On the normal path the release happens twice, which only sets the flag to true
        // again.
        std::function<void()> fn;
        ~Release() { fn(); }
    } guard{releaseFirst};
    StartService();
    OpenGame();
    // At a scale of 0 the scaled game time stands still, so the transfer times out only if its
    // limit is counted in unscaled time.
    runtime_->time().SetTimeScale(0.0f);
    Redeem("WELCOME50");
    // Time is moved on only after the service has handled the request. An abort before that could
    // leave no redemption behind, and the repeat would then simply make the first one.
    ASSERT_TRUE(Until([&] { return arrivals.load() == 1; }));
    // 30 s of real time pass while the game is paused.
    for (int i = 0; i < 31 && replies.empty(); ++i) Frames(60);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].result, 12);
    EXPECT_TRUE(replies[0].isRetrying);
    EXPECT_EQ(service_->uses().size(), 1u) << "the first transfer did redeem";
    ASSERT_TRUE(Until([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies[1].result, 0) << "the repeat gets the stored reply, not 800";
    EXPECT_EQ(replies[1].gem, 50);
    // The held reply is let go and given 60 frames to turn up, so the last check would notice a
    // late delivery.
    releaseFirst();
    Frames(60);
    EXPECT_EQ(service_->uses().size(), 1u);
    EXPECT_EQ(replies.size(), 2u) << "the aborted first transfer is never delivered";
}


TEST_F(CouponRoadTest, AnAddressNeitherHttpsNorLoopbackHttpIsRefusedAndSendsFailAsUnreachable) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The host is judged as a whole: a name that merely begins like the loopback address is
    // refused, and so is a loopback address with a user part in front of it. Plain http passes
    // only for loopback hosts, https for other hosts too.
    for (const Case& c : {Case{"https://api.example.com", true}, Case{"http://127.0.0.1:8080/", true},
                          Case{"http://localhost:1", true}, Case{"http://[::1]:9", true},
                          Case{"http://api.example.com", false}, Case{"http://127.0.0.1.evil.com", false},
                          Case{"http://user@127.0.0.1", false}, Case{"ftp://127.0.0.1", false},
                          Case{"", false}}) {
        EXPECT_EQ(NetworkProcesser::CheckedBaseUrl(c.url).has_value(), c.accepted) << c.url;
    }
    // Has to exist before the settings are used, or it could miss a line logged while they are
    // read.
    eng::log::TestSink sink;
    UseSettings("http://api.example.com");
    OpenGame();
    auto reply = RedeemAndWait("WELCOME50");
    ASSERT_TRUE(reply);
    // A refused address ends like a server that cannot be reached, with 12 and the network error
    // dialog, so callers need no separate path for it.
    EXPECT_EQ(reply->result, 12);
    EXPECT_NE(NetworkErrorDialog(), nullptr);
    EXPECT_TRUE(sink.Contains("server.baseUrl"));
    // The log names the setting but leaves out its value.
    EXPECT_FALSE(sink.Contains("api.example.com"));
}

}  // namespace
}  // namespace Brevik::testing
