// The coupon dialog on the game's road: opened through the manager, a code typed and the
// button tapped through the event system, answered by the game service in process (or by
// a scripted server for replies the service never gives); every effect read back from the
// stored save.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dlg_coupon.h"
#include "dialogs/dlg_network_error.h"
#include "dialogs/dlg_reward.h"
#include "dialogs/system_road.h"
#include "foundation/util/date_time.h"
#include "net/ak_connection.h"
#include "net/ak_records.h"
#include "platform/log/log.h"
#include "support/http_test_server.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using GameDefine::TextKey;

// Takes a typed code through the coupon dialog to its lasting effect. A test loads a save with
// FreshCloud, points the game at a server with UseService, opens the dialog and redeems; results
// are read only once the request has ended. The checks then compare the box on top, the number of
// requests the server saw and the stored save. Gems and the use count are read side by side,
// because a grant must move both and a refusal neither.
class Coupon : public SystemRoad {
  protected:
    // A save created `days` ago holding `used` redemptions and no gems.
    static nlohmann::json Save(int days = 10, int used = 0) {
        // The creation time is counted back from the harness's start time rather than the
        // machine's clock, so an account meant to be 10 days old is that age on whatever day the
        // test runs.
        const auto created = Util::FromSystem(BattleHarnessSession::kStartUtc()) -
                             std::chrono::days(days);
        return {{"nick", "Tester"},
                {"gem", 0},
                {"coupon_c", used},
                {"create_ts", Util::ToTicks(created)}};
    }
    dlg_coupon* OpenCoupon() {
        auto* d = Open<dlg_coupon>();
        d->SetData();
        Frames(30);
        return d;
    }
    // Types the code and taps the coupon button.
    void Redeem(dlg_coupon* d, const std::string& code) {
        Type(d, "input_code", code);
        Tap(d, "btn_coupon");
    }
    // Waits for the dialog and the connection both to be idle. It is also true straight away when
    // a device check refused the code and nothing was sent. It reads the dialog, so it can't be
    // used once that is closed.
    bool Answered(dlg_coupon* d) {
        return Until([&] { return !d->IsRequesting() && !Network::AKConnection::IsConnecting(); });
    }
    // The default of -1 keeps a missing key apart from a stored 0.
    static int StoredGems() { return StoredJson().value("gem", -1); }
    static int StoredUses() { return StoredJson().value("coupon_c", -1); }
    // Closes from the top down until the coupon dialog is uppermost or nothing is open, so the
    // next tap reaches its button. The frames in between let each close take effect before the top
    // is read again.
    void CloseBoxes() {
        while (Dialogs().TopDialog() && !dynamic_cast<dlg_coupon*>(Dialogs().TopDialog())) {
            Dialogs().TopDialog()->Close(false);
            Frames(2);
        }
    }
};

// Each refusal on the device shows its message and sends nothing.
TEST_F(Coupon, TheDeviceChecksRefuseWithTheirMessageAndSendNothing) {
    eng::testing::HttpTestServer server;
    // Requests that do get through are answered with a refusal and no gems, so the rows that send
    // also finish.
    server.Route("POST", std::string(Network::APICommand::USE_COUPON),
                 eng::testing::HttpReply::Json(R"({"result": 802, "gem": 0})"));
    const nlohmann::json stopped = {
        {"coupon_stop", {{"black", {{{"uid", "$UID"}, {"eng", "Barred for a reason"}}}}}}};
    // The same entry without its text: the dialog must then fall back to its own message.
    const nlohmann::json stoppedNoText = {{"coupon_stop", {{"black", {{{"uid", "$UID"}}}}}}};
    struct Case {
        const char* name;
        nlohmann::json save;
        nlohmann::json remote;
        bool online;
        std::string code;
        std::optional<TextKey> shown;  // neither: the request is sent
        std::string shownText = {};
    };
    // The limits are tested from both sides: at 10 days 13 uses pass and 14 are refused, on the
    // first day 10 pass and 11 are refused. The Korean code has 4 characters but 12 bytes in
    // UTF-8, so a length check counting bytes would wrongly let it through the 5-character
    // minimum.
    const Case cases[] = {
        {"offline", Save(), {}, false, "WELCOME50", TextKey::NOT_CONNECT_INTERNET},
        {"10 days, 14 used: above 13", Save(10, 14), {}, true, "WELCOME50",
         TextKey::COUPON_STOP_BY_CHEAT},
        {"10 days, 13 used: still sent", Save(10, 13), {}, true, "WELCOME50", {}},
        {"made today counts as 1 day: 11 used refused", Save(0, 11), {}, true, "WELCOME50",
         TextKey::COUPON_STOP_BY_CHEAT},
        {"made today, 10 used: sent", Save(0, 10), {}, true, "WELCOME50", {}},
        {"on the stop list with a text", Save(), stopped, true, "WELCOME50", {},
         "Barred for a reason"},
        {"on the stop list without one", Save(), stoppedNoText, true, "WELCOME50",
         TextKey::COUPON_STOP_BY_CHEAT},
        {"empty", Save(), {}, true, "", TextKey::COUPON_INPUT_INVALID},
        {"four characters", Save(), {}, true, "ABCD", TextKey::COUPON_FAIL_INVALID},
        {"four characters of another script", Save(), {}, true, "쿠폰코드",
         TextKey::COUPON_FAIL_INVALID},
        {"five characters: sent", Save(), {}, true, "ABCDE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCloud(c.save, c.remote);
        UseService(server.baseUrl());
        SetOnline(c.online);
        // One server serves all the rows and its count keeps growing, so each row compares with
        // the count at its own start.
        const auto before = server.requestCount();
        auto* d = OpenCoupon();
        // For the empty row the field is left untouched, as it was when the dialog opened.
        if (!c.code.empty()) Type(d, "input_code", c.code);
        Tap(d, "btn_coupon");
        ASSERT_TRUE(Answered(d));
        Frames(5);
        // A row naming neither a key nor a text expects exactly one request; the other rows expect
        // none and a message.
        if (!c.shown && c.shownText.empty()) {
            EXPECT_EQ(server.requestCount(), before + 1);
            continue;
        }
        EXPECT_EQ(server.requestCount(), before);
        EXPECT_EQ(TopBox(), c.shown ? Text(*c.shown) : c.shownText);
    }
}

// The service's answers: 0 grants the gems with the count in one save and shows the
// reward; 800, 801 and 802 show their messages; each final reply logs one event.
TEST_F(Coupon, TheServiceDecidesAndEachAnswerIsShownOnce) {
    StartService();
    FreshCloud(Save());
    UseService(service->baseUrl());
    auto* d = OpenCoupon();
    Redeem(d, "WELCOME50");
    ASSERT_TRUE(Answered(d));
    Frames(5);
    auto* reward = Top<dlg_reward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Title(), TextKey::REWARD_COUPON);
    ASSERT_EQ(reward->Rewards().size(), 1u);
    EXPECT_EQ(reward->Rewards()[0].GetCount(), 50);
    // The gems are checked in memory and again in the stored save, so a grant that was never
    // written would fail here.
    EXPECT_EQ(User().GetGem(), 50);
    EXPECT_EQ(StoredGems(), 50);
    EXPECT_EQ(StoredUses(), 1);
    // The reward covers the coupon dialog, which has to be on top again for the taps below.
    CloseBoxes();

    struct Case {
        const char* code;
        TextKey shown;
    };
    // The order matters: WELCOME50 counts as used only because the redemption above succeeded. The
    // same dialog stays open throughout, so each round also shows that the previous answer freed
    // the button.
    for (const Case& c : {Case{"WELCOME50", TextKey::COUPON_FAIL_USED},
                          Case{"OLDSPRING", TextKey::COUPON_FAIL_PERIOD},
                          Case{"NO-SUCH-CODE", TextKey::COUPON_FAIL_INVALID}}) {
        SCOPED_TRACE(c.code);
        Redeem(d, c.code);
        ASSERT_TRUE(Answered(d));
        Frames(5);
        EXPECT_EQ(TopBox(), Text(c.shown));
        EXPECT_EQ(StoredGems(), 50);
        EXPECT_EQ(StoredUses(), 1);
        CloseBoxes();
    }
    // One success and three refusals, in the order of the redemptions.
    EXPECT_EQ(Events("UseCoupon"),
              (std::vector<std::string>{"Result=SUCCESS", "Result=FAIL", "Result=FAIL",
                                        "Result=FAIL"}));
    EXPECT_TRUE(ButtonAt(d, "btn_coupon")->interactable());
}

// Replies the service never gives: each grants nothing (but a repeated send's success,
// once) and the button works again.
TEST_F(Coupon, FailedAndOddRepliesGrantNothingAndFreeTheButton) {
    struct Case {
        const char* name;
        std::function<eng::testing::HttpReply(int call)> reply;
        int gems;       // granted in the end
        bool boxed;     // some box or the network dialog is on top
        int requests;   // sends the server saw
        float waitSeconds;
    };
    // The request counts show which failures are sent again: a dropped connection, HTTP 500 and
    // silence each lead to a second send from a single tap, while a reply that arrives but can't
    // be used does not. In the first row the second send brings the 7 gems, and the box on top is
    // the reward.
    const Case cases[] = {
        {"12 then 0",
         [](int call) {
             return call == 0 ? eng::testing::HttpReply::Drop()
                              : eng::testing::HttpReply::Json(R"({"result": 0, "gem": 7})");
         },
         7, true, 2, 0},
        {"HTTP 500", [](int) { return eng::testing::HttpReply::Status(500); }, 0, true, 2, 0},
        {"unreadable JSON", [](int) { return eng::testing::HttpReply::Json("<html>"); }, 0, true,
         1, 0},
        {"a negative grant", [](int) { return eng::testing::HttpReply::Json(R"({"result": 0, "gem": -5})"); },
         0, true, 1, 0},
        {"no answer", [](int) { return eng::testing::HttpReply::Hang(); }, 0, true, 2, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so the request count starts at zero and can be compared
        // directly.
        eng::testing::HttpTestServer server;
        // Atomic because the handler runs on the server's side while the test goes on; the number
        // picks the reply for a first or a repeated send.
        std::atomic<int> calls{0};
        server.Route("POST", std::string(Network::APICommand::USE_COUPON),
                     [&](const auto&) { return c.reply(calls++); });
        FreshCloud(Save());
        UseService(server.baseUrl());
        // Set up before the dialog opens, so it catches what is logged from the opening on.
        eng::log::TestSink sink;
        auto* d = OpenCoupon();
        Redeem(d, "ANY-CODE");
        if (c.waitSeconds > 0) Seconds(c.waitSeconds);
        ASSERT_TRUE(Answered(d));
        Frames(5);
        EXPECT_EQ(StoredJson().value("gem", 0), c.gems);
        // The use count follows the gems: 1 for the row that grants 7, 0 for the others.
        EXPECT_EQ(StoredJson().value("coupon_c", 0), c.gems > 0 ? 1 : 0);
        EXPECT_EQ(Dialogs().TopDialog() != d, c.boxed);
        EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(c.requests));
        EXPECT_TRUE(ButtonAt(d, "btn_coupon")->interactable());
        EXPECT_FALSE(sink.Contains("ANY-CODE")) << "a code never reaches a log";
        // The refused amount must appear in the log, and the reply counts as a failure although
        // its result is 0.
        if (std::string(c.name) == "a negative grant") {
            EXPECT_TRUE(sink.Contains("-5"));
            EXPECT_EQ(Events("UseCoupon"), (std::vector<std::string>{"Result=FAIL"}));
        }
        if (auto* net = dynamic_cast<dlg_network_error*>(Dialogs().TopDialog())) net->OnCancel();
        Frames(5);
    }
}

// While a send runs the button is inert: a double tap sends one request. Its answer,
// arriving after the dialog closed, still grants the gems, once, and opens nothing.
TEST_F(Coupon, ADoubleTapSendsOneRequestAndALateAnswerGrantsOnce) {
    eng::testing::HttpTestServer server;
    std::atomic<bool> release{false};
    // Holds the answer back until the test sets the flag, which keeps the request running for as
    // long as the test needs.
    server.Route("POST", std::string(Network::APICommand::USE_COUPON), [&](const auto&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return eng::testing::HttpReply::Json(R"({"result": 0, "gem": 9})");
    });
    // A failed ASSERT returns early and would leave the handler looping. Declared last, this guard
    // is destroyed first and sets the flag before the server shuts down.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag = true; }
    } guard{release};
    FreshCloud(Save());
    UseService(server.baseUrl());
    auto* d = OpenCoupon();
    Redeem(d, "WELCOME50");
    // The extra taps must fall while the request is under way, so they wait until the server has
    // seen it.
    ASSERT_TRUE(Until([&] { return server.requestCount() == 1; }));
    Tap(d, "btn_coupon");
    Tap(d, "btn_coupon");
    EXPECT_TRUE(d->IsRequesting());
    // Turns false when the dialog is destroyed, which proves that the answer below arrives with no
    // dialog left. The raw pointer must not be used after that.
    eng::Ref<dlg_coupon> handle(d);
    d->Close(false);
    Frames(3);
    ASSERT_FALSE(handle);
    release = true;
    // Asks the connection alone, since the dialog can no longer be asked; the frames after it
    // leave time for the answer to be applied.
    ASSERT_TRUE(Until([] { return !Network::AKConnection::IsConnecting(); }));
    Run(10);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(User().GetGem(), 9);
    EXPECT_EQ(StoredGems(), 9);
    EXPECT_EQ(StoredUses(), 1);
    EXPECT_EQ(Dialogs().TopDialog(), nullptr) << "no reward dialog over a closed one";
    EXPECT_EQ(Events("UseCoupon"), (std::vector<std::string>{"Result=SUCCESS"}));
}

}  // namespace
}  // namespace Brevik::testing
