#pragma once
// VideoAdsHelper: the component through which the second (video) network shows its
// placements: "rewardedVideo" (rewarded) and "video" (plain). It asks the network for
// both once started (StartRequests) and again after each show and, with a growing wait,
// after each failed load.
//  - ShowRewardedAd(done): stops the clock re-sync of the app watcher (the return from the
//    video must not re-sync), shows the rewarded placement and answers `done` once: true
//    for Finished, false for Skipped, Failed, a placement not ready, a show already under
//    way, or no result within the show limit. Every answer restores the re-sync.
//  - ShowAd(): shows the plain placement; nothing waits for it.
// The network's events may come on any thread: each is posted to the frame loop before it
// touches anything. Frame-loop only otherwise.
#include <memory>
#include <vector>

#include "app/ad_request_retry.h"
#include "app/ad_show_answer.h"
#include "platform/core/event.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/services/ad_types.h"

namespace eng {
class PostQueue;
}
namespace eng::services {
class AdNetwork;
}

namespace Brevik::Core {

// The advertisement timings of the settings "ads.*" (seconds of real time): how long a
// show may go without an answer, and the first and longest wait before a failed load is
// asked again. Values out of range are logged and the defaults kept.
struct AdTimings {
    double showLimit = 180;
    double retryFirst = 5;
    double retryMax = 300;
    static AdTimings FromSettings();
};

class VideoAdsHelper final : public eng::MonoBehaviour {
  public:
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr const char* kVideoPlacement = "video";

    VideoAdsHelper() = default;
    // Holds the network's subscriptions: not cloned.
    VideoAdsHelper(const VideoAdsHelper&) = delete;
    VideoAdsHelper& operator=(const VideoAdsHelper&) = delete;

    void ShowRewardedAd(AdShowAnswer::Done done);
    void ShowAd();
    // Subscribes to the second network and requests both placements.
    void StartRequests();
    bool IsShowing() const { return rewardedCallback.pending(); }

    void Update() override;
    void OnDestroy() override;

    AdShowAnswer rewardedCallback;

  private:
    eng::services::AdNetwork& Network() const;
  public:
    double Now() const;

  private:
    void OnRewardedResult(std::uint64_t show, eng::services::ShowResult result);
    void RequestRewarded();
    void RequestVideo();

    AdTimings timings_;
    AdRequestRetry rewardedRetry_, videoRetry_;
    bool rewardedLoading_ = false, videoLoading_ = false;
    bool started_ = false;
    std::shared_ptr<eng::PostQueue> queue_;
    std::vector<eng::Connection> connections_;
};

}  // namespace Brevik::Core
