#pragma once
// What the advertisement component offers the game: rewarded videos of two networks,
// interstitials and their readiness. The game-wide context holds the component once it
// exists (GameContext::Ads) and initialises it.
#include <functional>

namespace Brevik {

class AdsProvider {
  public:
    virtual ~AdsProvider() = default;

    // Initialises the networks, subscribes to the rewarded-video events and requests the
    // first advertisements.
    virtual void Init() = 0;
    // Shows a rewarded video; the call-back gets whether it was watched to the end.
    virtual void ShowAds(std::function<void(bool)> onFinished) = 0;
    // The same on the other advertisement network.
    virtual void ShowAdsOtherNetwork(std::function<void(bool)> onFinished) = 0;
    // A rewarded video is loaded and can be shown.
    virtual bool IsReady() const = 0;
    // Shows a loaded full-screen advertisement; the game does not wait for it.
    virtual void ShowInterstitialAd() = 0;
};

}  // namespace Brevik
