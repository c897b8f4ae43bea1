/*
 * Checks what the services share: one Services for each Runtime, replacing a local service,
 * applying settings, and the Delivery queue that runs call-backs on later frames. The first tests
 * compare addresses and swap in a scripted social platform. The settings tests show that values
 * reach the local services together or not at all. The last group drives Delivery frame by frame
 * and looks at order, timing, errors and owners that have ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/services/services_fixture.h"
#include "platform/settings/settings.h"

namespace eng::services::test {
namespace {

// A scripted stand-in that answers at once: what a test of game code would install.
class ScriptedSocial final : public SocialPlatform {
  public:
    // The counter belongs to the test and must outlive this object, which adds to it when
    // destroyed. Only Authenticate calls its completion, inside the call; the score and progress
    // methods drop theirs.
    explicit ScriptedSocial(int* destroyed) : destroyed_(destroyed) {}
    ~ScriptedSocial() override { ++*destroyed_; }
    void Activate(bool) override {}
    bool isActivated() const override { return true; }
    void Authenticate(SignInCompletion done) override { done(false); }
    bool isAuthenticated() const override { return false; }
    void SignOut() override {}
    std::string userId() const override { return "scripted"; }
    std::string userName() const override { return {}; }
    void ReportScore(std::string, std::int64_t, ReportCompletion) override {}
    void ReportProgress(std::string, double, ReportCompletion) override {}
    void LoadLocalPlayerScore(std::string, LocalScoreCompletion) override {}
    void ShowLeaderboardUI(std::string) override {}
    void ShowAchievementsUI() override {}

  private:
    int* destroyed_;
};

class ServicesAggregateTest : public ServicesTest {};

TEST_F(ServicesAggregateTest, OneServicesPerRuntimeReachableFromTheCurrentRuntime) {
    EXPECT_EQ(&Services::Current(), &services());
    // Addresses are compared, to show that the interface and the local accessor give the same
    // object until a replacement is set. The two ad networks have separate ones.
    EXPECT_EQ(&services().social(), &services().localSocial());
    EXPECT_EQ(&services().ads(AdNetworkId::B), &services().localAds(AdNetworkId::B));
    EXPECT_NE(&services().ads(AdNetworkId::A), &services().ads(AdNetworkId::B));
}

TEST_F(ServicesAggregateTest, AReplacementIsUsedUntilTheLocalOneIsPutBack) {
    int destroyed = 0;
    services().SetSocial(std::make_unique<ScriptedSocial>(&destroyed));
    EXPECT_EQ(services().social().userId(), "scripted");
    // Starts as true, so the false below proves that the call-back ran.
    bool answer = true;
    services().social().Authenticate([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);

    // Null means going back to the local service. The replacement is owned by Services and
    // destroyed here, which the counter shows.
    services().SetSocial(nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(&services().social(), &services().localSocial());
}

TEST(ServicesLifetimeTest, PendingAnswersAreDroppedWithTheRuntime) {
    ScratchFolder folder;
    bool called = false;
    // Outlives the runtime: the replacement counts into it when the runtime drops it.
    int destroyed = 0;
    {
        // Made inside the block rather than by the fixture, so the test can look at what is left
        // after the Runtime has ended.
        Runtime runtime(OptionsFor(folder.path(), std::make_shared<ManualClock>()));
        auto& s = Services::Of(runtime);
        s.social().Activate();
        // No Tick follows, so this answer is still waiting when the Runtime ends. It must be
        // dropped, not called on the way out.
        s.social().Authenticate([&](bool) { called = true; });
        s.SetSocial(std::make_unique<ScriptedSocial>(&destroyed));
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(destroyed, 1);
    EXPECT_THROW(Services::Current(), std::logic_error);
}

TEST_F(ServicesAggregateTest, ConfigureScriptsEveryLocalService) {
    Settings settings(nlohmann::json::parse(R"({
        "social": {"signInSucceeds": false, "userName": "Tester", "latencyFrames": 4},
        "purchases": {"outcome": "Failure", "failureMessage": "Declined", "latencyFrames": 2},
        "location": {"enabledByUser": false, "latitude": 37.5, "longitude": 127.0},
        "device": {"language": "Japanese", "model": "Test Phone", "buildNumber": 42}
    })"));
    // The keys do not always match the fields: latencyFrames ends up in latency.frames, and
    // failureMessage in purchase.message.
    services().Configure(settings);

    EXPECT_FALSE(services().localSocial().script().signInSucceeds);
    EXPECT_EQ(services().localSocial().script().userName, "Tester");
    EXPECT_EQ(services().localSocial().script().latency.frames, 4);
    EXPECT_EQ(services().localPurchases().script().purchase.outcome, PurchaseOutcome::Failure);
    EXPECT_EQ(services().localPurchases().script().purchase.message, "Declined");
    EXPECT_FALSE(services().location().isEnabledByUser());
    EXPECT_FLOAT_EQ(services().localLocation().script().fix.latitude, 37.5f);
    EXPECT_EQ(services().device().systemLanguage(), "Japanese");
    EXPECT_EQ(services().device().deviceModel(), "Test Phone");
    EXPECT_EQ(services().device().buildNumber(), 42);
}

TEST_F(ServicesAggregateTest, BadSettingsAreRefusedWholeAndNameTheKey) {
    // Each text has one bad value: an unknown outcome, a latitude over 90, a word in place of a
    // number, and a number for fills. The last also sets a language, which must not be applied
    // although it stands before the bad value.
    const char* bad[] = {
        R"({"purchases": {"outcome": "Sometimes"}})",
        R"({"location": {"latitude": 91}})",
        R"({"social": {"latencyFrames": "four"}})",
        R"({"device": {"language": "Korean"}, "ads": {"networkB": {"banner": {"fills": 1}}}})",
    };
    for (const char* text : bad) {
        try {
            services().Configure(Settings(nlohmann::json::parse(text)));
            ADD_FAILURE() << "accepted " << text;
        } catch (const SettingsError& e) {
            // A dot is looked for because the message should give the key as a path, with its
            // section in front.
            EXPECT_NE(std::string(e.what()).find('.'), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(services().device().systemLanguage(), "English") << "nothing applied";
}

class DeliveryTest : public ServicesTest {
  protected:
    Delivery& delivery() { return services().delivery(); }
    // Call-backs are tied to this owner. As a member of the derived class it ends before the
    // Runtime in the base class.
    Lifetime owner_;
};

TEST_F(DeliveryTest, RunsInQueueOrderOnceLatencyHasPassedAndNeverAtOnce) {
    std::vector<std::string> ran;
    // The first number is the latency in frames, and 0 waits for the next frame just as 1 does.
    // The first Tick runs the second and third entries. The second Tick runs "two frames", then
    // the entry queued during the first Tick, which had to wait a frame although its latency is 0.
    delivery().After({2, 0}, owner_, [&] { ran.push_back("two frames"); });
    delivery().After({0, 0}, owner_, [&] { ran.push_back("next frame"); });
    delivery().After({1, 0}, owner_, [&] {
        ran.push_back("one frame");
        delivery().After({0, 0}, owner_, [&] { ran.push_back("queued while running"); });
    });
    EXPECT_TRUE(ran.empty());
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "one frame"}));
    Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "one frame", "two frames",
                                             "queued while running"}));
    EXPECT_EQ(delivery().pendingCount(), 0u);
}

TEST_F(DeliveryTest, WorkQueuedEarlyInAFrameNeverRunsInThatFrame) {
    int queuedOn = 0, ranOn = 0;
    const int hook = runtime_.AddFrameHook(FramePhase::Input, [&] {
        // 0 means nothing is queued yet, so the hook queues work on one frame only.
        if (queuedOn != 0) return;
        queuedOn = frame();
        delivery().After({0, 0}, owner_, [&] { ranOn = frame(); });  // 0 counts as 1
    });
    Tick(3);
    // The hook refers to local variables of this test, while runtime_ lives on after the body, so
    // it is taken out here.
    runtime_.RemoveFrameHook(hook);
    EXPECT_EQ(ranOn, queuedOn + 1);
}

TEST_F(DeliveryTest, AFailingCallBackIsLoggedAndTheOthersStillRun) {
    log::TestSink sink;
    int ran = 0;
    // The throwing call-back is queued first, so the second can only run if the exception is
    // caught for each call-back on its own.
    delivery().After({}, owner_, [] { throw std::runtime_error("boom"); });
    delivery().After({}, owner_, [&] { ++ran; });
    Tick();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(sink.Contains("boom"));
}

TEST_F(DeliveryTest, CallBacksOfAnEndedOwnerAreDropped) {
    int ran = 0;
    {
        Lifetime shortLived;
        // The owner ends with the block, before any Tick. The entry is then dropped without
        // running and no longer counts as pending.
        delivery().After({}, shortLived, [&] { ++ran; });
    }
    Tick();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(delivery().pendingCount(), 0u);
}

}  // namespace
}  // namespace eng::services::test
