/*
 * Serves rewarded videos and interstitials from two ad networks, preferring one that has an ad
 * loaded. Init reads the settings, subscribes to the first network, starts one load of each kind
 * and then brings up the second network. Network events are posted to the frame loop, where they
 * clear the loading flags, feed the retry timers and answer the pending show. Show picks a network
 * and records the caller's callback, while Update ends a show that stays silent too long and
 * repeats failed loads when they fall due.
 */
#include "app/sdk_primary_ads.h"

#include <utility>

#include "app/sdk_video_ads.h"
#include "data/game_settings.h"
#include "foundation/util/log_channels.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"

namespace Brevik::Core {

namespace {

eng::services::AdNetwork& Network() {
    return eng::services::Services::Current().ads(eng::services::AdNetworkId::A);
}

using Self = eng::Ref<SDKPrimaryAds>;
using Queue = std::shared_ptr<eng::PostQueue>;

// Runs `work` on the frame loop while the provider lives; callable from any thread.
template <class F>
void PostTo(const Queue& queue, const Self& self, F work) {
    // The reference is checked when the post runs, not when it is queued, so work already waiting
    // is dropped if the provider has gone by then.
    queue->Post([self, work = std::move(work)]() mutable {
        if (SDKPrimaryAds* ads = self.get()) work(*ads);
    });
}

}  // namespace

// Defined here rather than in the header because the unique_ptr member needs the complete
// SDKVideoAds type, which the header only forward-declares.
SDKPrimaryAds::SDKPrimaryAds() = default;
SDKPrimaryAds::~SDKPrimaryAds() = default;

void SDKPrimaryAds::Awake() {
    MonoSingleton<SDKPrimaryAds>::Awake();
    // A duplicate that is not the singleton stops here and is not kept across scene loads.
    if (!isInstance()) return;
    eng::Object::DontDestroyOnLoad(gameObject());
}

void SDKPrimaryAds::OnDestroy() {
    connections_.clear();
    MonoSingleton<SDKPrimaryAds>::OnDestroy();
}

// Show deadlines and load retries are both measured on this clock, so their times can be compared;
// changing it in one place would break the other.
double SDKPrimaryAds::Now() const {
    return eng::Runtime::Current()->time().realtimeSinceStartupAsDouble();
}

void SDKPrimaryAds::Init() {
    // A second Init would double every handler and request.
    if (initialized_) return;
    initialized_ = true;
    const eng::Settings& settings = GameSettings::Current().settings();
    const std::string appId = settings.GetString("ads.networkA.appId", "");
    rewardedUnitId_ = settings.GetString("ads.networkA.rewardedVideoUnitId", "");
    interstitialUnitId_ = settings.GetString("ads.networkA.interstitialUnitId", "");
    timings_ = AdTimings::FromSettings();
    // The retry waits must be set before the first requests, since a failed load schedules its
    // next try with them.
    rewardedRetry_.Configure(timings_.retryFirst, timings_.retryMax);
    interstitialRetry_.Configure(timings_.retryFirst, timings_.retryMax);
    queue_ = eng::Runtime::Current()->postQueue();

    auto& network = Network();
    network.Initialize(appId);
    rewardedVideo_ = &network.rewardedVideo();
    interstitial_ = &network.interstitial();
    // Handlers come before the requests: a load result that nobody heard would leave its loading
    // flag set, and every later request of that kind would return early.
    Subscribe();
    RequestRewardedVideo();
    RequestInterstitial();
    videoNetwork_ = std::make_unique<SDKVideoAds>();
    videoNetwork_->Init();
}

void SDKPrimaryAds::Subscribe() {
    const Self self(this);
    const Queue queue = queue_;
    // The helper captures by reference, but each handler it subscribes copies self, queue and
    // work, because handlers outlive this call.
    auto on = [&](eng::Event<>& event, auto work) {
        connections_.push_back(
            event.Subscribe([self, queue, work] { PostTo(queue, self, work); }));
    };
    auto onFailed = [&](eng::Event<std::string>& event, auto work) {
        connections_.push_back(event.Subscribe([self, queue, work](const std::string& message) {
            // The message is copied into the post, as the reference may no longer be valid when
            // the frame loop gets to it.
            PostTo(queue, self, [work, message](SDKPrimaryAds& ads) { work(ads, message); });
        }));
    };

    auto& video = *rewardedVideo_;
    on(video.loaded(), [](SDKPrimaryAds& ads) {
        AppLog()->info("HandleRewardBasedVideoLoaded event received");
        ads.rewardedLoading_ = false;
        ads.rewardedRetry_.Loaded();
    });
    onFailed(video.failedToLoad(), [](SDKPrimaryAds& ads, const std::string& message) {
        AppLog()->info("HandleRewardBasedVideoFailedToLoad event received with message: {}",
                       message);
        // Cleared on failure too, otherwise the retry from Update would be turned away by the
        // guard in RequestRewardedVideo.
        ads.rewardedLoading_ = false;
        ads.rewardedRetry_.Failed(ads.Now());
    });
    on(video.opening(),
       [](SDKPrimaryAds&) { AppLog()->info("HandleRewardBasedVideoOpened event received"); });
    on(video.started(),
       [](SDKPrimaryAds&) { AppLog()->info("HandleRewardBasedVideoStarted event received"); });
    on(video.leftApplication(), [](SDKPrimaryAds&) {
        AppLog()->info("HandleRewardBasedVideoLeftApplication event received");
    });
    on(video.closed(), [](SDKPrimaryAds& ads) {
        AppLog()->info("HandleRewardBasedVideoClosed event received");
        // Closed before its reward: no reward, and the caller hears it.
        ads.rewardedCallback_.Answer(false);
        ads.RequestRewardedVideo();
    });
    connections_.push_back(video.rewarded().Subscribe([self, queue](eng::services::AdReward reward) {
        PostTo(queue, self, [reward](SDKPrimaryAds& ads) {
            // A reward event alone is not enough: an amount of 0 answers false, an amount of 1
            // answers true.
            ads.rewardedCallback_.Answer(reward.amount > 0);
            AppLog()->info("HandleRewardBasedVideoRewarded event received for {} {}", reward.amount,
                           reward.type);
        });
    }));

    auto& ad = *interstitial_;
    on(ad.loaded(), [](SDKPrimaryAds& ads) {
        AppLog()->info("HandleAdLoaded event received");
        ads.interstitialLoading_ = false;
        ads.interstitialRetry_.Loaded();
    });
    onFailed(ad.failedToLoad(), [](SDKPrimaryAds& ads, const std::string& message) {
        AppLog()->info("HandleFailedToReceiveAd event received with message: {}", message);
        ads.interstitialLoading_ = false;
        ads.interstitialRetry_.Failed(ads.Now());
    });
    on(ad.opening(), [](SDKPrimaryAds&) { AppLog()->info("HandleAdOpened event received"); });
    on(ad.closed(), [](SDKPrimaryAds& ads) {
        AppLog()->info("HandleAdClosed event received");
        ads.RequestInterstitial();
    });
    on(ad.leftApplication(),
       [](SDKPrimaryAds&) { AppLog()->info("HandleAdLeavingApplication event received"); });
}

void SDKPrimaryAds::RequestRewardedVideo() {
    // The flag covers the time from Load to its loaded or failed event, and IsReady the time
    // after, so overlapping calls from close, show result and retry start one load at most.
    if (rewardedVideo_ == nullptr || rewardedLoading_ || rewardedVideo_->IsReady()) return;
    rewardedLoading_ = true;
    rewardedVideo_->Load(rewardedUnitId_);
}

void SDKPrimaryAds::RequestInterstitial() {
    if (interstitial_ == nullptr || interstitialLoading_ || interstitial_->IsReady()) return;
    interstitialLoading_ = true;
    interstitial_->Load(interstitialUnitId_);
}

// Counts rewarded shows of the first network from Begin until their answer; its interstitials are
// not counted.
bool SDKPrimaryAds::IsShowing() const {
    return rewardedCallback_.pending() || (videoNetwork_ && videoNetwork_->IsShowing());
}

bool SDKPrimaryAds::IsReady() const {
    if (rewardedVideo_ != nullptr && rewardedVideo_->IsReady()) return true;
    return videoNetwork_ && videoNetwork_->IsReady();
}

void SDKPrimaryAds::ShowAds(std::function<void(bool)> done) {
    Show(std::move(done), false);
}

void SDKPrimaryAds::ShowAdsVideoFirst(std::function<void(bool)> done) {
    Show(std::move(done), true);
}

void SDKPrimaryAds::Show(std::function<void(bool)> done, bool videoFirst) {
    if (IsShowing()) {
        AppLog()->info("an advertisement is already showing; no reward");
        if (done) done(false);
        return;
    }
    const bool first = rewardedVideo_ != nullptr && rewardedVideo_->IsReady();
    const bool second = videoNetwork_ && videoNetwork_->IsReady();
    // With both ready, ShowAds takes the first network and ShowAdsVideoFirst the second. With one
    // ready, that one is used whatever the preference.
    if (second && (videoFirst || !first)) {
        videoNetwork_->ShowAds(std::move(done));
        return;
    }
    if (!first) {
        AppLog()->info("Reward based video ad is not ready yet");
        if (done) done(false);
        return;
    }
    // Begin comes before the network's Show so that an event arriving at once finds a pending
    // callback. The deadline is absolute: a show begun at 100 s with a limit of 60 s expires at
    // 160 s.
    rewardedCallback_.Begin(std::move(done), Now() + timings_.showLimit);
    // The show's number travels with the result handler, so a late failure names its own show
    // instead of whichever is pending by then.
    const std::uint64_t show = rewardedCallback_.show();
    const Self self(this);
    const Queue queue = queue_;
    // A show that fails has no events: its result answers and asks for the next one.
    rewardedVideo_->Show([self, queue, show](eng::services::ShowResult) {
        PostTo(queue, self, [show](SDKPrimaryAds& ads) {
            ads.rewardedCallback_.Answer(show, false);
            ads.RequestRewardedVideo();
        });
    });
}

void SDKPrimaryAds::ShowInterstitialAd() {
    if (interstitial_ != nullptr && interstitial_->IsReady()) {
        const Self self(this);
        const Queue queue = queue_;
        // No caller waits on an interstitial, so the result only asks for the next one; if the
        // closed event has already done so, the request guard makes this a no-op.
        interstitial_->Show([self, queue](eng::services::ShowResult) {
            PostTo(queue, self, [](SDKPrimaryAds& ads) { ads.RequestInterstitial(); });
        });
        return;
    }
    if (videoNetwork_) videoNetwork_->ShowInterstitialAd();
}

void SDKPrimaryAds::Update() {
    // Before Init the retry timers and the show limit are not configured.
    if (!initialized_) return;
    const double now = Now();
    if (rewardedCallback_.Expired(now)) {
        AppLog()->warn("the rewarded video gave no answer within {} s; no reward",
                       timings_.showLimit);
        rewardedCallback_.Answer(false);
    }
    if (rewardedRetry_.Due(now)) RequestRewardedVideo();
    if (interstitialRetry_.Due(now)) RequestInterstitial();
}

}  // namespace Brevik::Core
