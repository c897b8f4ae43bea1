#pragma once
// SDKVideoAds: the second (video) advertisement network as an AdsProvider. Init (once)
// initialises the network with the game identifier ("ads.networkB.appId", test mode off)
// when the device supports it, and in every case makes its companion object, kept across
// scene loads, with the VideoAdsHelper that shows the placements. IsReady asks the
// rewarded placement ("rewardedVideo"); both rewarded shows go to it and answer once
// (false when it is not ready or a show is under way); ShowInterstitialAd shows the plain
// placement ("video") when it is ready. Before Init: nothing ready, every show false.
// Frame-loop only.
#include <string>

#include "app/ads_provider.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
}

namespace Brevik::Core {

class VideoAdsHelper;

class SDKVideoAds final : public AdsProvider {
  public:
    static constexpr const char* kObjectName = "SDKVideoAds";

    void ShowAds(std::function<void(bool)> done) override;
    void ShowAdsVideoFirst(std::function<void(bool)> done) override;
    bool IsReady() const override;
    void Init() override;
    void ShowInterstitialAd() override;

    // Null before Init or once its object is gone.
    VideoAdsHelper* GetHelper() const;
    bool IsShowing() const;
    const std::string& gameId() const { return gameId_; }

  private:
    eng::Ref<eng::GameObject> companion_;
    eng::Ref<VideoAdsHelper> helper_;
    std::string gameId_;
    bool initialized_ = false;
};

}  // namespace Brevik::Core
