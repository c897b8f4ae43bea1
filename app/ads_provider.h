#pragma once
// What the advertisement provider offers the game: rewarded videos of two networks,
// interstitials and their readiness. The game-wide context holds the provider once its
// managers have started (GameContext::Ads) and initialises it there.
// Every show answers `done` exactly once, on the frame loop: true only when the player
// earned the reward. Frame-loop only.
#include <functional>

namespace Brevik {

class AdsProvider {
  public:
    virtual ~AdsProvider() = default;

    // A rewarded advertisement, the first network first.
    virtual void ShowAds(std::function<void(bool)> done) = 0;
    // A rewarded advertisement, the second network first.
    virtual void ShowAdsVideoFirst(std::function<void(bool)> done) = 0;
    // Some rewarded advertisement can be shown now.
    virtual bool IsReady() const = 0;
    // Initialises the networks and requests the first advertisements; once.
    virtual void Init() = 0;
    // Shows a loaded full-screen advertisement; the game does not wait for it.
    virtual void ShowInterstitialAd() = 0;
};

}  // namespace Brevik
