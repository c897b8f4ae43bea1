#pragma once
// SDKPrimaryAds: the game's advertisement provider, a scene singleton kept across scene
// loads (made by its first inst(), at the end of GameContext::InitManagers, which puts it
// into the context and calls Init).
//  - Init (once; a second call does nothing): initialises the first network with
//    "ads.networkA.appId", subscribes to its rewarded video and interstitial, requests one
//    of each ("ads.networkA.rewardedVideoUnitId", "ads.networkA.interstitialUnitId"), then
//    makes and initialises the second network (SDKVideoAds).
//  - ShowAds: the first network's rewarded video when loaded, else the second network's,
//    else false at once ("Reward based video ad is not ready yet"). ShowAdsVideoFirst asks
//    the second network first. Every show answers once: the first network's reward event
//    answers amount > 0; a close, a failed show or no answer within the show limit
//    ("ads.showLimitSeconds") answers false; a show while one is under way answers false.
//  - ShowInterstitialAd: the first network's interstitial when loaded, else the second's.
//  - Requests: again after each show or close; after a failed load with a growing wait
//    ("ads.retryFirstSeconds", doubled up to "ads.retryMaxSeconds").
// The networks' events may come on any thread: each is posted to the frame loop before it
// touches anything, and writes its line to the log there. Frame-loop only otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ad_request_retry.h"
#include "app/ad_show_answer.h"
#include "app/ads_provider.h"
#include "app/mono_singleton.h"
#include "app/video_ads_helper.h"
#include "platform/core/event.h"
#include "platform/services/ad_types.h"

namespace eng {
class PostQueue;
}
namespace eng::services {
class InterstitialAd;
class RewardedVideo;
}  // namespace eng::services

namespace Brevik::Core {

class SDKVideoAds;

class SDKPrimaryAds final : public Util::MonoSingleton<SDKPrimaryAds>, public AdsProvider {
  public:
    SDKPrimaryAds();
    ~SDKPrimaryAds() override;

    void ShowAds(std::function<void(bool)> done) override;
    void ShowAdsVideoFirst(std::function<void(bool)> done) override;
    bool IsReady() const override;
    void Init() override;
    void ShowInterstitialAd() override;

    void RequestRewardedVideo();
    void RequestInterstitial();

    // Null before Init.
    SDKVideoAds* videoNetwork() const { return videoNetwork_.get(); }
    bool IsShowing() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(std::function<void(bool)> done, bool videoFirst);
    void Subscribe();
    double Now() const;

    // Fields in the order of their meaning: the first network's rewarded video, the done
    // of the one on screen, the second network, the interstitial.
    eng::services::RewardedVideo* rewardedVideo_ = nullptr;
    AdShowAnswer rewardedCallback_;
    std::unique_ptr<SDKVideoAds> videoNetwork_;
    eng::services::InterstitialAd* interstitial_ = nullptr;

    bool initialized_ = false;
    bool rewardedLoading_ = false, interstitialLoading_ = false;
    std::string rewardedUnitId_, interstitialUnitId_;
    AdTimings timings_;
    AdRequestRetry rewardedRetry_, interstitialRetry_;
    std::shared_ptr<eng::PostQueue> queue_;
    std::vector<eng::Connection> connections_;
};

}  // namespace Brevik::Core
