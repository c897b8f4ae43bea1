#pragma once
// One advertisement network: initialised once with the operator's application id, then
// serving its rewarded video, interstitial and banner. Loads before Initialize (or on a
// device the network does not support) fail with a failedToLoad event. Frame-loop only.
#include <string>

#include "platform/services/banner_ad.h"
#include "platform/services/interstitial_ad.h"
#include "platform/services/rewarded_video.h"

namespace eng::services {

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // "A", "B", or the name the settings give.
    virtual const std::string& name() const = 0;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(std::string appId, bool testMode = false) = 0;
    virtual bool isInitialized() const = 0;

    virtual RewardedVideo& rewardedVideo() = 0;
    virtual InterstitialAd& interstitial() = 0;
    virtual BannerAd& banner() = 0;
};

}  // namespace eng::services
