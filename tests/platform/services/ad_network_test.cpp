#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/services_fixture.h"
#include "platform/settings/settings.h"

namespace eng::services::test {
namespace {

// Records every event of a rewarded video with the frame it came on.
struct RewardedLog {
    struct Entry {
        std::string what;
        int frame;
    };
    std::vector<Entry> entries;
    std::vector<Connection> connections;
    int rewards = 0;
    double amount = 0;

    RewardedLog(RewardedVideo& video, const Runtime& runtime) {
        auto add = [this, &runtime](std::string what) {
            entries.push_back({std::move(what), static_cast<int>(runtime.time().frameCount())});
        };
        connections.push_back(video.loaded().Subscribe([add] { add("loaded"); }));
        connections.push_back(video.failedToLoad().Subscribe(
            [add](const std::string& message) { add("failedToLoad:" + message); }));
        connections.push_back(video.opening().Subscribe([add] { add("opening"); }));
        connections.push_back(video.started().Subscribe([add] { add("started"); }));
        connections.push_back(video.rewarded().Subscribe([this, add](const AdReward& reward) {
            ++rewards;
            amount = reward.amount;
            add("rewarded");
        }));
        connections.push_back(video.closed().Subscribe([add] { add("closed"); }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }
};

class AdNetworkTest : public ServicesTest {
  protected:
    LocalAdNetwork& local() { return services().localAds(AdNetworkId::A); }
    AdNetwork& network() { return services().ads(AdNetworkId::A); }

    void LoadRewarded() {
        network().Initialize("app-a");
        network().rewardedVideo().Load("unit-rewarded");
        Tick();
        ASSERT_TRUE(network().rewardedVideo().IsReady());
    }
};

TEST_F(AdNetworkTest, RewardedEventsArriveInOrderOnSeparateFramesAndNeverInsideTheCall) {
    RewardedLog log(network().rewardedVideo(), runtime_);
    network().Initialize("app-a");
    network().rewardedVideo().Load("unit-rewarded");
    EXPECT_TRUE(log.entries.empty());
    Tick();
    ASSERT_TRUE(network().rewardedVideo().IsReady());

    std::vector<ShowResult> results;
    int doneFrame = 0;
    network().rewardedVideo().Show([&](ShowResult r) {
        results.push_back(r);
        doneFrame = frame();
    });
    EXPECT_EQ(log.names(), std::vector<std::string>{"loaded"});
    EXPECT_FALSE(network().rewardedVideo().IsReady()) << "a shown advertisement is used up";
    Tick(10);

    EXPECT_EQ(log.names(),
              (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    for (size_t i = 1; i < log.entries.size(); ++i)
        EXPECT_LT(log.entries[i - 1].frame, log.entries[i].frame) << log.entries[i].what;
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_EQ(doneFrame, log.entries.back().frame) << "the result comes right after closed";
    EXPECT_EQ(log.rewards, 1);
    EXPECT_EQ(log.amount, 1.0);
}

struct ResultCase {
    ShowResult scripted;
    std::vector<std::string> events;
    int rewards;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << ToString(c.scripted);
}

class RewardedResultTest : public AdNetworkTest,
                           public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RewardedResultTest, OnlyAFinishedVideoRewardsAndItRewardsOnce) {
    const ResultCase& c = GetParam();
    LoadRewarded();
    local().script().rewardedVideo.result = c.scripted;
    RewardedLog log(network().rewardedVideo(), runtime_);
    std::vector<ShowResult> results;
    network().rewardedVideo().Show([&](ShowResult r) { results.push_back(r); });
    Tick(20);

    EXPECT_EQ(log.names(), c.events);
    EXPECT_EQ(log.rewards, c.rewards);
    EXPECT_EQ(results, std::vector<ShowResult>{c.scripted});
    EXPECT_FALSE(network().rewardedVideo().IsReady());
}

INSTANTIATE_TEST_SUITE_P(
    Results, RewardedResultTest,
    ::testing::Values(
        ResultCase{ShowResult::Finished, {"opening", "started", "rewarded", "closed"}, 1},
        ResultCase{ShowResult::Skipped, {"opening", "started", "closed"}, 0},
        ResultCase{ShowResult::Failed, {}, 0}),
    [](const auto& info) { return std::string(ToString(info.param.scripted)); });

TEST_F(AdNetworkTest, ShowingWithNothingLoadedFailsWithoutEventsAndAReloadServesAgain) {
    LoadRewarded();
    network().rewardedVideo().Show();
    Tick(10);

    RewardedLog log(network().rewardedVideo(), runtime_);
    std::vector<ShowResult> results;
    network().rewardedVideo().Show([&](ShowResult r) { results.push_back(r); });
    Tick(10);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(log.entries.empty());

    network().rewardedVideo().Load("unit-rewarded");
    Tick();
    EXPECT_TRUE(network().rewardedVideo().IsReady());
    EXPECT_EQ(log.names(), std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, LoadFailuresCarryTheReason) {
    RewardedLog log(network().rewardedVideo(), runtime_);
    network().rewardedVideo().Load("unit-rewarded");  // before Initialize
    Tick();
    network().Initialize("app-a");
    local().script().rewardedVideo.fills = false;
    local().script().rewardedVideo.noFillMessage = "No ad to show";
    network().rewardedVideo().Load("unit-rewarded");
    Tick();

    EXPECT_EQ(log.names(), (std::vector<std::string>{"failedToLoad:Network A is not initialised",
                                                     "failedToLoad:No ad to show"}));
    EXPECT_FALSE(network().rewardedVideo().IsReady());
}

TEST_F(AdNetworkTest, AnUnsupportedNetworkStaysUninitialisedAndNeverLoads) {
    local().script().supported = false;
    EXPECT_FALSE(network().IsSupported());
    network().Initialize("app-a");
    EXPECT_FALSE(network().isInitialized());
    bool failed = false;
    auto c = network().interstitial().failedToLoad().Subscribe(
        [&](const std::string&) { failed = true; });
    network().interstitial().Load("unit-i");
    Tick();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(network().interstitial().IsReady());
}

TEST_F(AdNetworkTest, LoadLatencyCountsFramesAndSecondsOfTheRuntimeClock) {
    network().Initialize("app-a");
    local().script().rewardedVideo.load = {3, 0};
    network().rewardedVideo().Load("u");
    Tick(2);
    EXPECT_FALSE(network().rewardedVideo().IsReady());
    Tick();
    EXPECT_TRUE(network().rewardedVideo().IsReady());

    local().script().interstitial.load = {1, 0.5};  // 32 frames of 1/64 s
    network().interstitial().Load("i");
    Tick(31);
    EXPECT_FALSE(network().interstitial().IsReady());
    Tick();
    EXPECT_TRUE(network().interstitial().IsReady());
}

TEST_F(AdNetworkTest, InterstitialOpensClosesAndAnswersAndEveryCallIsRecorded) {
    network().Initialize("app-a", true);
    network().interstitial().Load("unit-i");
    Tick();
    std::vector<std::string> events;
    auto c1 = network().interstitial().opening().Subscribe([&] { events.push_back("opening"); });
    auto c2 = network().interstitial().closed().Subscribe([&] { events.push_back("closed"); });
    std::vector<ShowResult> results;
    network().interstitial().Show([&](ShowResult r) { results.push_back(r); });
    Tick(5);

    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_EQ(local().calls(),
              (std::vector<std::string>{"Initialize(app-a)", "Interstitial.Load(unit-i)",
                                        "Interstitial.Show"}));
    EXPECT_EQ(local().appId(), "app-a");
    EXPECT_TRUE(local().testMode());
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedAndADestroyDropsALoadInFlight) {
    network().Initialize("app-a");
    BannerAd& banner = network().banner();
    banner.Load("unit-b", BannerPosition::Bottom);
    banner.Show();
    EXPECT_FALSE(banner.isVisible()) << "not placed yet";
    Tick();
    EXPECT_TRUE(banner.isVisible());
    banner.Hide();
    EXPECT_FALSE(banner.isVisible());

    int loads = 0;
    auto c = banner.loaded().Subscribe([&] { ++loads; });
    banner.Load("unit-b", BannerPosition::Top);
    banner.Destroy();
    banner.Show();
    Tick(3);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(banner.isVisible());
    EXPECT_EQ(local().calls(),
              (std::vector<std::string>{"Initialize(app-a)", "Banner.Load(unit-b,Bottom)",
                                        "Banner.Show", "Banner.Hide", "Banner.Load(unit-b,Top)",
                                        "Banner.Destroy", "Banner.Show"}));
}

TEST_F(AdNetworkTest, TheTwoNetworksAreIndependent) {
    LoadRewarded();
    AdNetwork& b = services().ads(AdNetworkId::B);
    EXPECT_EQ(b.name(), "B");
    EXPECT_FALSE(b.isInitialized());
    EXPECT_FALSE(b.rewardedVideo().IsReady());
    EXPECT_TRUE(services().localAds(AdNetworkId::B).calls().empty());
}

TEST_F(AdNetworkTest, SettingsScriptEachNetwork) {
    Settings settings(nlohmann::json::parse(R"({
        "ads": {
            "networkA": {"appId": "x"},
            "networkB": {"name": "Video", "rewardedVideo": {"result": "Skipped",
                         "loadFrames": 2, "rewardAmount": 5}}
        }
    })"));
    services().Configure(settings);
    AdNetwork& b = services().ads(AdNetworkId::B);
    EXPECT_EQ(b.name(), "Video");
    const auto& script = services().localAds(AdNetworkId::B).script().rewardedVideo;
    EXPECT_EQ(script.result, ShowResult::Skipped);
    EXPECT_EQ(script.load.frames, 2);
    EXPECT_EQ(script.reward.amount, 5);
    EXPECT_EQ(services().localAds(AdNetworkId::A).script().rewardedVideo.result,
              ShowResult::Finished);

    b.Initialize("game-b");
    b.rewardedVideo().Load("rewardedVideo");
    Tick(2);
    std::vector<ShowResult> results;
    b.rewardedVideo().Show([&](ShowResult r) { results.push_back(r); });
    Tick(10);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}

TEST_F(AdNetworkTest, ABadResultSettingIsRefusedAndChangesNothing) {
    Settings bad(nlohmann::json::parse(
        R"({"ads": {"networkA": {"name": "Renamed", "interstitial": {"result": "Maybe"}}}})"));
    EXPECT_THROW(services().Configure(bad), SettingsError);
    EXPECT_EQ(network().name(), "A");
    EXPECT_EQ(local().script().interstitial.result, ShowResult::Finished);
}

// What one full-screen format does while it shows, seen from the application's pause
// reports and the thread each event runs on.
struct ShowTrace {
    std::vector<std::string> steps;
    bool onFrameThread = true;
    bool runtimeSeen = false;
    std::vector<Connection> connections;

    void Step(const std::string& what) {
        steps.push_back(what);
        onFrameThread = onFrameThread && std::this_thread::get_id() == frameThread;
        runtimeSeen = runtimeSeen || Runtime::Current() != nullptr;
    }
    std::thread::id frameThread = std::this_thread::get_id();
};

class AdNetworkDeviceTest : public AdNetworkTest,
                            public ::testing::WithParamInterface<AdFormat> {
  protected:
    // Loads the format, shows it and returns every step up to its answer.
    ShowTrace Trace(bool workerThread) {
        local().script().pausesApplication = true;
        local().script().eventsOnWorkerThread = workerThread;
        ShowTrace trace;
        trace.connections.push_back(runtime_.application().pauseChanged().Subscribe(
            [&trace](bool paused) { trace.steps.push_back(paused ? "pause" : "resume"); }));
        network().Initialize("app-a");
        const bool rewarded = GetParam() == AdFormat::RewardedVideo;
        auto on = [&trace](Event<>& e, const char* what) {
            trace.connections.push_back(e.Subscribe([&trace, what] { trace.Step(what); }));
        };
        ShowCompletion done = [&trace](ShowResult r) {
            trace.Step("done:" + std::string(ToString(r)));
        };
        if (rewarded) {
            auto& video = network().rewardedVideo();
            on(video.loaded(), "loaded");
            on(video.opening(), "opening");
            on(video.closed(), "closed");
            video.Load("unit");
            Tick();
            video.Show(done);
        } else {
            auto& ad = network().interstitial();
            on(ad.loaded(), "loaded");
            on(ad.opening(), "opening");
            on(ad.closed(), "closed");
            ad.Load("unit");
            Tick();
            ad.Show(done);
        }
        Tick(10);
        return trace;
    }
};

TEST_P(AdNetworkDeviceTest, AShowPausesTheApplicationFromItsOpeningToItsEnd) {
    const ShowTrace trace = Trace(false);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"loaded", "pause", "opening", "resume",
                                                     "closed", "done:Finished"}));
    EXPECT_FALSE(runtime_.application().isPaused());
    EXPECT_TRUE(trace.onFrameThread);
}

TEST_P(AdNetworkDeviceTest, EventsOnTheWorkerThreadComeOffTheFrameThreadInOrder) {
    const ShowTrace trace = Trace(true);
    // The pause reports stay on the frame thread; the events and the answer do not.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"loaded", "pause", "opening", "resume",
                                                     "closed", "done:Finished"}));
    EXPECT_FALSE(trace.onFrameThread);
    EXPECT_FALSE(trace.runtimeSeen) << "no Runtime on the network's thread";
}

INSTANTIATE_TEST_SUITE_P(Formats, AdNetworkDeviceTest,
                         ::testing::Values(AdFormat::RewardedVideo, AdFormat::Interstitial),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(AdNetworkTest, APauseAlreadyInForceOutlivesTheShow) {
    local().script().pausesApplication = true;
    runtime_.application().SetPaused(true);
    LoadRewarded();
    network().rewardedVideo().Show();
    Tick(10);
    EXPECT_TRUE(runtime_.application().isPaused()) << "the advertisement did not make it";
}

TEST_F(AdNetworkTest, AWorkerThreadFailureIsLoggedAndLaterEventsStillCome) {
    local().script().eventsOnWorkerThread = true;
    network().Initialize("app-a");
    int loads = 0;
    auto bad = network().rewardedVideo().loaded().Subscribe([] { throw std::runtime_error("x"); });
    auto good = network().interstitial().loaded().Subscribe([&loads] { ++loads; });
    network().rewardedVideo().Load("unit");
    network().interstitial().Load("unit");
    Tick(2);
    EXPECT_EQ(loads, 1);
}

TEST_F(AdNetworkTest, SettingsScriptTheDeviceBehaviours) {
    Settings settings(nlohmann::json::parse(
        R"({"ads": {"networkB": {"pausesApplication": true, "eventsOnWorkerThread": true}}})"));
    services().Configure(settings);
    EXPECT_TRUE(services().localAds(AdNetworkId::B).script().pausesApplication);
    EXPECT_TRUE(services().localAds(AdNetworkId::B).script().eventsOnWorkerThread);
    EXPECT_FALSE(local().script().pausesApplication);
    EXPECT_FALSE(local().script().eventsOnWorkerThread);
}

}  // namespace
}  // namespace eng::services::test
