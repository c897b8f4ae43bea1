// The advertisement provider over the two local networks: which network serves, that
// every show answers once on the frame loop, the requests after shows and failures, the
// log lines of the first network's events, and the clock re-sync around a video.
#include "app/sdk_primary_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_request_retry.h"
#include "app/go_app_watcher.h"
#include "app/sdk_video_ads.h"
#include "app/video_ads_helper.h"
#include "data/game_settings.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

namespace Brevik::Core {
namespace {

using eng::services::AdNetworkId;
using eng::services::LocalAdNetwork;
using eng::services::ShowResult;

// A power of two, so a frame's length is exact in binary and adding up frames gathers no rounding
// error: 2 seconds are exactly 128 frames.
constexpr float kFrame = 1.0f / 64;

// Runs the provider against scripted networks in a runtime that moves only when a test ticks it.
// The usual order is Restart for other settings, Start, script changes for the coming shows and
// reloads, a show, then ticks until the answer is due.
class AdsTest : public ::testing::Test {
  protected:
    // Tests that keep these settings look for the ids in the recorded calls, such as unit-r in a
    // load. A test that calls Restart replaces the whole set, ids included.
    AdsTest() {
        Restart(R"({"ads": {
            "showLimitSeconds": 30, "retryFirstSeconds": 2, "retryMaxSeconds": 8,
            "networkA": {"appId": "app-a", "rewardedVideoUnitId": "unit-r",
                         "interstitialUnitId": "unit-i"},
            "networkB": {"appId": "game-b"}}})");
    }
    // A new run with these settings.
    void Restart(const char* settings = "{}") {
        // The old runtime must go first: the assignment below would otherwise build the new one
        // while the old one is still alive.
        runtime_.reset();
        eng::RuntimeOptions options;
        options.clock = clock_;
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(nlohmann::json::parse(settings)));
    }
    ~AdsTest() override { runtime_.reset(); }

    // Looked up afresh on each call, so a test that restarts the runtime doesn't hold on to a
    // network of the previous run.
    LocalAdNetwork& A() { return eng::services::Services::Current().localAds(AdNetworkId::A); }
    LocalAdNetwork& B() { return eng::services::Services::Current().localAds(AdNetworkId::B); }
    // Which formats fill on each network; then Init and the loads' answers.
    SDKPrimaryAds& Start(bool aFills = true, bool bFills = true) {
        // Set before Init, because Init sends the first loads and they are answered by this
        // script. A change made after Start affects only later loads and shows.
        for (auto* net : {&A(), &B()}) {
            const bool fills = net == &A() ? aFills : bFills;
            net->script().rewardedVideo.fills = fills;
            net->script().interstitial.fills = fills;
        }
        SDKPrimaryAds& ads = *SDKPrimaryAds::inst();
        ads.Init();
        // The loads are answered over frames, not inside Init, so without these ticks a test would
        // begin with nothing ready.
        Tick(2);
        return ads;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime_->Tick(kFrame);
    }
    // Rounds to the nearest whole frame: 1.9 s is 121.6 frames, which becomes 122, or about 1.906
    // s.
    void Seconds(double s) { Tick(static_cast<int>(s / kFrame + 0.5)); }
    // Compares the whole recorded text, argument included, so a load with another unit id is not
    // counted.
    static int Count(const LocalAdNetwork& net, const std::string& call) {
        return static_cast<int>(std::count(net.calls().begin(), net.calls().end(), call));
    }

    // Every answer of one show, in order.
    struct Answers {
        std::vector<bool> got;
        bool onFrameThread = true;
        // The callback keeps a pointer to this object, so the Answers must stay in place until the
        // show can no longer answer. Each call appends, which makes a second answer visible as a
        // second element.
        std::function<void(bool)> Done() {
            return [this](bool earned) {
                got.push_back(earned);
                // Once one answer arrives off the frame thread the flag stays false, whatever
                // follows. The null check comes first because OnFrameThread is called through that
                // pointer.
                onFrameThread = onFrameThread && eng::Runtime::Current() != nullptr &&
                                eng::Runtime::Current()->OnFrameThread();
            };
        }
    };

    // Initialized here rather than in the constructor's body, which already needs it when it calls
    // Restart. The same clock is handed to each later runtime of the test.
    std::shared_ptr<eng::ManualClock> clock_ = std::make_shared<eng::ManualClock>();
    std::unique_ptr<eng::Runtime> runtime_;
};

TEST_F(AdsTest, NothingReadyAnswersFalseAtOnceAndLogsIt) {
    eng::log::TestSink sink;
    SDKPrimaryAds& ads = Start(false, false);
    EXPECT_FALSE(ads.IsReady());
    // No tick follows the show, so an answer that waited for the next frame would leave the list
    // empty and fail.
    for (bool videoFirst : {false, true}) {
        Answers answers;
        if (videoFirst) ads.ShowAdsVideoFirst(answers.Done());
        else ads.ShowAds(answers.Done());
        EXPECT_EQ(answers.got, std::vector<bool>{false}) << "at once, inside the call";
    }
    EXPECT_TRUE(sink.Contains("Reward based video ad is not ready yet"));
}

// Which network a rewarded show reaches, and its answer.
TEST_F(AdsTest, RewardedShowsGoToTheNetworkTheyShouldAndAnswerOnce) {
    struct Case {
        const char* name;
        bool aFills, bFills, videoFirst;
        ShowResult result;  // of the network that shows
        double amount;      // of the first network's reward
        int aShows, bShows;
        bool earned;
    };
    // In the reward 0 row the video is finished and still earns nothing: for the first network the
    // amount decides too. A failed show answers false without trying the second network, although
    // that one is loaded.
    const Case cases[] = {
        {"first network watched", true, true, false, ShowResult::Finished, 1, 1, 0, true},
        {"reward 0", true, true, false, ShowResult::Finished, 0, 1, 0, false},
        {"first network closed early", true, true, false, ShowResult::Skipped, 1, 1, 0, false},
        {"first network show fails", true, true, false, ShowResult::Failed, 1, 1, 0, false},
        {"only the second ready", false, true, false, ShowResult::Finished, 1, 0, 1, true},
        {"video first with both", true, true, true, ShowResult::Finished, 1, 0, 1, true},
        {"video first, second skipped", true, true, true, ShowResult::Skipped, 1, 0, 1, false},
        {"video first, only the first", true, false, true, ShowResult::Finished, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime per row lets the show counts below start from zero.
        Restart();
        SDKPrimaryAds& ads = Start(c.aFills, c.bFills);
        // Both networks get the same result, so the answer doesn't reveal which one showed; the
        // counts of Show calls do.
        A().script().rewardedVideo.result = c.result;
        A().script().rewardedVideo.reward.amount = c.amount;
        B().script().rewardedVideo.result = c.result;
        ASSERT_TRUE(ads.IsReady());
        Answers answers;
        if (c.videoFirst) ads.ShowAdsVideoFirst(answers.Done());
        else ads.ShowAds(answers.Done());
        Tick(20);
        EXPECT_EQ(answers.got, std::vector<bool>{c.earned});
        EXPECT_TRUE(answers.onFrameThread);
        EXPECT_EQ(Count(A(), "RewardedVideo.Show"), c.aShows);
        EXPECT_EQ(Count(B(), "RewardedVideo.Show"), c.bShows);
        // A repeated or late event answers nothing more.
        Tick(20);
        EXPECT_EQ(answers.got.size(), 1u);
    }
}

TEST_F(AdsTest, AfterTheFirstNetworksVideoTheNextComesFromTheSecondWhileItReloads) {
    SDKPrimaryAds& ads = Start();
    // Changed after Start, so the first video is already loaded and only its replacement is slow.
    A().script().rewardedVideo.load.seconds = 60;  // the next one takes a minute
    Answers first, second;
    ads.ShowAds(first.Done());
    Tick(20);
    EXPECT_EQ(first.got, std::vector<bool>{true});
    // One load from Init and one after the show.
    EXPECT_EQ(Count(A(), "RewardedVideo.Load(unit-r)"), 2) << "requested again after the show";
    ads.ShowAds(second.Done());
    Tick(20);
    EXPECT_EQ(second.got, std::vector<bool>{true});
    EXPECT_EQ(Count(B(), "RewardedVideo.Show"), 1);
    EXPECT_EQ(Count(B(), "RewardedVideo.Load(rewardedVideo)"), 2) << "and the second too";
    // Longer than the 60 s load, so the replacement has arrived by now.
    Seconds(61);
    EXPECT_TRUE(A().rewardedVideo().IsReady());
}

TEST_F(AdsTest, AShowDuringAShowAnswersFalseAndTheFirstStillAnswers) {
    SDKPrimaryAds& ads = Start();
    // Five seconds are 320 frames, so the video is still running when the other two shows are
    // asked for after 3 frames.
    A().script().rewardedVideo.watch.seconds = 5;
    Answers first, during, during2;
    ads.ShowAds(first.Done());
    Tick(3);
    ads.ShowAds(during.Done());
    ads.ShowAdsVideoFirst(during2.Done());
    EXPECT_EQ(during.got, std::vector<bool>{false});
    EXPECT_EQ(during2.got, std::vector<bool>{false});
    // The second network had a video loaded, so this shows that one running show blocks both
    // networks.
    EXPECT_EQ(Count(B(), "RewardedVideo.Show"), 0);
    Seconds(6);
    EXPECT_EQ(first.got, std::vector<bool>{true});
}

TEST_F(AdsTest, AShowWithoutAResultPastTheLimitAnswersFalseAndRestoresTheResync) {
    for (bool videoFirst : {false, true}) {
        SCOPED_TRACE(videoFirst ? "second network" : "first network");
        Restart(R"({"ads": {"showLimitSeconds": 30}})");
        SDKPrimaryAds& ads = Start();
        // Far beyond the 30 s limit, so the limit answers first and the network's own result comes
        // long afterwards.
        A().script().rewardedVideo.watch.seconds = 1000;
        B().script().rewardedVideo.watch.seconds = 1000;
        Answers answers;
        if (videoFirst) ads.ShowAdsVideoFirst(answers.Done());
        else ads.ShowAds(answers.Done());
        Seconds(29);
        EXPECT_TRUE(answers.got.empty());
        // Only a show on the second network stops the clock re-sync, so the expected value is the
        // loop variable itself.
        EXPECT_EQ(GoAppWatcher::Current().IsNtpStopped(), videoFirst);
        // 31 s in total, just past the limit.
        Seconds(2);
        EXPECT_EQ(answers.got, std::vector<bool>{false});
        EXPECT_FALSE(GoAppWatcher::Current().IsNtpStopped()) << "the re-sync is back";
        // Brings the total to 1031 s, past the end of the 1000 s video, so its late result has
        // been delivered before the checks.
        Seconds(1000);
        EXPECT_EQ(answers.got.size(), 1u) << "the late result answers nothing";
        EXPECT_FALSE(GoAppWatcher::Current().IsNtpStopped());
    }
}

TEST_F(AdsTest, TheReturnFromASecondNetworkVideoDoesNotResyncButTheNextDoes) {
    // The video itself now pauses and resumes the application, which gives the first entry in
    // stoppedAtResume.
    B().script().pausesApplication = true;
    SDKPrimaryAds& ads = Start(false, true);
    std::vector<bool> stoppedAtResume;
    // Records the flag at the moment of the resume; after the ticks it would be too late to see
    // that it had been set.
    auto resumes = GoAppWatcher::Current().OnAppResume().Subscribe([&](eng::rx::Unit) {
        stoppedAtResume.push_back(GoAppWatcher::Current().IsNtpStopped());
    });
    Answers answers;
    ads.ShowAds(answers.Done());
    Tick(20);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    // A second pause and return, unrelated to a video, which must find the re-sync working again.
    runtime_->application().SetPaused(true);
    runtime_->application().SetPaused(false);
    EXPECT_EQ(stoppedAtResume, (std::vector<bool>{true, false}))
        << "the video's own return skips the re-sync; the next return does not";
    // The handler refers to a local vector, so it is removed before that vector goes away.
    resumes.Dispose();
}

TEST_F(AdsTest, EventsOnAWorkerThreadAreAnsweredOnTheFrameThread) {
    // Set before Start so that the load events come from a worker thread as well, not just those
    // of the shows.
    A().script().eventsOnWorkerThread = true;
    B().script().eventsOnWorkerThread = true;
    SDKPrimaryAds& ads = Start();
    ASSERT_TRUE(ads.IsReady()) << "the loads' events reached the provider";
    for (bool videoFirst : {false, true}) {
        Tick(20);
        Answers answers;
        if (videoFirst) ads.ShowAdsVideoFirst(answers.Done());
        else ads.ShowAds(answers.Done());
        Tick(20);
        EXPECT_EQ(answers.got, std::vector<bool>{true});
        EXPECT_TRUE(answers.onFrameThread);
    }
    // Of the two passes only the one with video first goes to the second network, although both
    // networks are ready.
    EXPECT_EQ(Count(B(), "RewardedVideo.Show"), 1);
}

TEST_F(AdsTest, InterstitialsShowOnTheFirstNetworkWhenLoadedElseOnTheSecond) {
    struct Case {
        bool aFills, bFills;
        int aShows, bShows;
    };
    for (Case c : {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.aFills << c.bFills);
        Restart();
        SDKPrimaryAds& ads = Start(c.aFills, c.bFills);
        ads.ShowInterstitialAd();
        Tick(10);
        EXPECT_EQ(Count(A(), "Interstitial.Show"), c.aShows);
        EXPECT_EQ(Count(B(), "Interstitial.Show"), c.bShows);
        // Requested again after the show.
        EXPECT_EQ(Count(A(), "Interstitial.Load()"), 1 + c.aShows);
        // One load from Init plus one for a show that took place. When nothing filled, the count
        // stays at 1, since 10 frames are too short for a retry. The placement name is there even
        // with empty settings, while the first network's unit id is then empty.
        EXPECT_EQ(Count(B(), "Interstitial.Load(video)"), 1 + c.bShows);
    }
}

TEST_F(AdsTest, FailedLoadsAreAskedAgainWithAGrowingWait) {
    Start(false, false);
    // Settings: the first wait 2 s, doubled, at most 8 s: loads at 0, 2, 6, 14, 22 s.
    struct Step {
        double at;
        int loads;
    };
    double now = 0;
    // The steps come in pairs around a due time, one just before it and one just after. The slack
    // of a few tenths of a second absorbs frame rounding and the frames a failed load needs to
    // answer.
    for (Step s : {Step{1.9, 1}, Step{2.2, 2}, Step{5.9, 2}, Step{6.3, 3}, Step{13.9, 3},
                   Step{14.3, 4}, Step{21.9, 4}, Step{22.5, 5}}) {
        // The times are measured from the start, so only the difference to the previous step is
        // ticked.
        Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(Count(A(), "RewardedVideo.Load(unit-r)"), s.loads);
        EXPECT_EQ(Count(A(), "Interstitial.Load(unit-i)"), s.loads);
        EXPECT_EQ(Count(B(), "RewardedVideo.Load(rewardedVideo)"), s.loads);
        EXPECT_EQ(Count(B(), "Interstitial.Load(video)"), s.loads);
    }
    // A load that fills resets the wait.
    A().script().rewardedVideo.fills = true;
    // The next load is due near 30 s, 8 s after the one at 22 s. Nine seconds from 22.5 s reach
    // 31.5 s, which covers it.
    Seconds(9);
    EXPECT_TRUE(A().rewardedVideo().IsReady());
}

TEST_F(AdsTest, TheSecondNetworkIsReadyOnlyWithItsRewardedPlacement) {
    SDKPrimaryAds& ads = Start(false, true);
    // The video loaded by Start remains usable; only the reload after the show finds nothing.
    B().script().rewardedVideo.fills = false;
    Answers answers;
    ads.ShowAdsVideoFirst(answers.Done());  // uses up the loaded one
    Tick(20);
    // Required for the checks below to mean something: a loaded interstitial must not make the
    // network count as ready for a rewarded show.
    ASSERT_TRUE(B().interstitial().IsReady()) << "the plain placement is loaded";
    EXPECT_FALSE(B().rewardedVideo().IsReady());
    EXPECT_FALSE(ads.videoNetwork()->IsReady());
    EXPECT_FALSE(ads.IsReady());
    Answers after;
    // Asked directly, past the provider's own choice of network, and again answered without a
    // tick.
    ads.videoNetwork()->ShowAds(after.Done());
    EXPECT_EQ(after.got, std::vector<bool>{false});
}

TEST_F(AdsTest, ASecondInitDoesNothing) {
    SDKPrimaryAds& ads = Start();
    ads.Init();
    // The second network's own Init is repeated too, since the provider's Init might return before
    // reaching it.
    ads.videoNetwork()->Init();
    Tick(2);
    EXPECT_EQ(Count(A(), "Initialize(app-a)"), 1);
    EXPECT_EQ(Count(B(), "Initialize(game-b)"), 1);
    EXPECT_EQ(Count(A(), "RewardedVideo.Load(unit-r)"), 1);
    Answers answers;
    ads.ShowAds(answers.Done());
    Tick(20);
    // Event handlers subscribed twice would give two answers here, which the call counts above
    // could not reveal.
    EXPECT_EQ(answers.got, std::vector<bool>{true}) << "one handler, one answer";
    EXPECT_NE(eng::GameObject::Find(SDKVideoAds::kObjectName), nullptr);
    EXPECT_EQ(ads.videoNetwork()->gameId(), "game-b");
}

TEST_F(AdsTest, TheFirstNetworksEventsWriteTheirLines) {
    // Created before Start, because the loaded events are written during its ticks.
    eng::log::TestSink sink;
    A().script().rewardedVideo.reward = {"Coin", 2.5};
    A().script().rewardedVideo.noFillMessage = "No fill here";
    SDKPrimaryAds& ads = Start();
    // No callback is passed, so the show has to run through to its closing event without one. The
    // interstitial is started in the same frame, and the events of both are expected below.
    ads.ShowAds(nullptr);
    ads.ShowInterstitialAd();
    Tick(20);
    // The ticks above have already reloaded both formats, so the next shows still work and only
    // the loads after them fail with the scripted messages.
    A().script().rewardedVideo.fills = false;
    A().script().interstitial.fills = false;
    A().script().interstitial.noFillMessage = "Nothing to show";
    // Raised by hand to produce the two lines about leaving the application.
    A().rewardedVideo().leftApplication().Invoke();
    A().interstitial().leftApplication().Invoke();
    ads.ShowAds(nullptr);  // the reloaded ones; their next loads fail
    ads.ShowInterstitialAd();
    Tick(20);
    // Checks that each line was written, not how often or in which order.
    for (const char* line : {
             "HandleRewardBasedVideoLoaded event received",
             "HandleRewardBasedVideoOpened event received",
             "HandleRewardBasedVideoStarted event received",
             "HandleRewardBasedVideoRewarded event received for 2.5 Coin",
             "HandleRewardBasedVideoClosed event received",
             "HandleRewardBasedVideoLeftApplication event received",
             "HandleRewardBasedVideoFailedToLoad event received with message: No fill here",
             "HandleAdLoaded event received",
             "HandleAdOpened event received",
             "HandleAdClosed event received",
             "HandleAdLeavingApplication event received",
             "HandleFailedToReceiveAd event received with message: Nothing to show",
         })
        EXPECT_TRUE(sink.Contains(line)) << line;
}

TEST(AdRequestRetry, TheWaitDoublesUpToItsLongestAndALoadResetsIt) {
    // First wait 5, longest 30: the fourth failure would double 20 to 40 and is held at 30. Time
    // is passed in as a number, so no runtime or clock is needed.
    AdRequestRetry retry(5, 30);
    std::vector<double> waits;
    for (int i = 0; i < 5; ++i) waits.push_back(retry.Failed(0));
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 30, 30}));
    // The last failure was at time 0 with a wait of 30, so the request falls due at exactly 30.
    EXPECT_FALSE(retry.Due(29.9));
    EXPECT_TRUE(retry.Due(30));
    // A true answer from Due uses up the pending request; another one needs a new failure.
    EXPECT_FALSE(retry.Due(31)) << "once";
    retry.Loaded();
    EXPECT_EQ(retry.Failed(0), 5);
}

}  // namespace
}  // namespace Brevik::Core
