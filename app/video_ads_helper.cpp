/*
 * Keeps one rewarded and one plain video of the network AdNetworkId::B loaded, shows them and
 * turns the outcome of a rewarded show into one yes or no. StartRequests must come first: it reads
 * the timings, fetches the frame queue, subscribes to the load events and sends the first
 * requests. Load events and show results are posted to that queue, so the loading flags, retry
 * waits and pending answer change on the frame loop. Update then polls that state for a show past
 * its limit and for failed loads whose wait is over.
 */
#include "app/video_ads_helper.h"

#include <cmath>
#include <string>

#include "app/go_app_watcher.h"
#include "data/game_settings.h"
#include "foundation/util/log_channels.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"

namespace Brevik::Core {

namespace {

// Accepts 0.1 to 86400 inclusive: 0.05 gives the fallback with a warning, 86400 is kept. The
// finite test is needed because a NaN would pass both range comparisons.
double Seconds(const eng::Settings& settings, const std::string& key, double fallback) {
    const double value = settings.GetDouble(key, fallback);
    if (!std::isfinite(value) || value < 0.1 || value > 86400) {
        AppLog()->warn("setting {} is out of range (0.1 to 86400 seconds); {} s kept", key,
                       fallback);
        return fallback;
    }
    return value;
}

}  // namespace

// The member initialisers of AdTimings serve as the fallbacks, so one bad key leaves just its own
// field at the default.
AdTimings AdTimings::FromSettings() {
    AdTimings t;
    const eng::Settings& settings = GameSettings::Current().settings();
    t.showLimit = Seconds(settings, "ads.showLimitSeconds", t.showLimit);
    t.retryFirst = Seconds(settings, "ads.retryFirstSeconds", t.retryFirst);
    t.retryMax = Seconds(settings, "ads.retryMaxSeconds", t.retryMax);
    return t;
}

eng::services::AdNetwork& VideoAdsHelper::Network() const {
    return eng::services::Services::Current().ads(eng::services::AdNetworkId::B);
}

// The one time base for the show limit and both retry waits; a value from another clock must not
// be mixed in.
double VideoAdsHelper::Now() const {
    return eng::Runtime::Current()->time().realtimeSinceStartupAsDouble();
}

namespace {

// Runs `work` on the frame loop while the helper lives; callable from any thread.
template <class F>
void PostTo(const std::shared_ptr<eng::PostQueue>& queue, const eng::Ref<VideoAdsHelper>& self,
            F work) {
    // The Ref is looked up when the posted work runs, not when it is queued, so an event whose
    // helper has gone by then is dropped.
    queue->Post([self, work = std::move(work)]() mutable {
        if (VideoAdsHelper* helper = self.get()) work(*helper);
    });
}

}  // namespace

void VideoAdsHelper::StartRequests() {
    // A second call must not get through: it would subscribe every handler again.
    if (started_) return;
    started_ = true;
    timings_ = AdTimings::FromSettings();
    rewardedRetry_.Configure(timings_.retryFirst, timings_.retryMax);
    videoRetry_.Configure(timings_.retryFirst, timings_.retryMax);
    queue_ = eng::Runtime::Current()->postQueue();
    const eng::Ref<VideoAdsHelper> self(this);
    // The handlers capture this local copy rather than reading queue_ through the helper, which
    // they must not touch from the network's thread.
    const auto queue = queue_;
    auto& network = Network();
    auto& rewarded = network.rewardedVideo();
    auto& video = network.interstitial();
    // The handlers may run on the network's thread: they only post.
    connections_.push_back(rewarded.loaded().Subscribe([self, queue] {
        PostTo(queue, self, [](VideoAdsHelper& h) {
            // Clearing the flag on success as well as on failure matters: while it is set,
            // RequestRewarded turns down every later request.
            h.rewardedLoading_ = false;
            h.rewardedRetry_.Loaded();
        });
    }));
    connections_.push_back(rewarded.failedToLoad().Subscribe([self, queue](const std::string& message) {
        PostTo(queue, self, [message](VideoAdsHelper& h) {
            h.rewardedLoading_ = false;
            // Only notes the failure and gets the wait; the new request is sent by Update once the
            // retry reports it is due.
            const double wait = h.rewardedRetry_.Failed(h.Now());
            AppLog()->info("video network: \"{}\" failed to load ({}); asking again in {} s",
                           VideoAdsHelper::kRewardedPlacement, message, wait);
        });
    }));
    connections_.push_back(video.loaded().Subscribe([self, queue] {
        PostTo(queue, self, [](VideoAdsHelper& h) {
            h.videoLoading_ = false;
            h.videoRetry_.Loaded();
        });
    }));
    connections_.push_back(video.failedToLoad().Subscribe([self, queue](const std::string& message) {
        PostTo(queue, self, [message](VideoAdsHelper& h) {
            h.videoLoading_ = false;
            const double wait = h.videoRetry_.Failed(h.Now());
            AppLog()->info("video network: \"{}\" failed to load ({}); asking again in {} s",
                           VideoAdsHelper::kVideoPlacement, message, wait);
        });
    }));
    // Sent after the subscriptions, so that even an immediate load event finds its handler.
    RequestRewarded();
    RequestVideo();
}

void VideoAdsHelper::RequestRewarded() {
    // Lets through one load at a time, and none while a loaded video is still waiting to be shown.
    // Callers may therefore ask freely, after a show or when a retry falls due.
    if (!started_ || rewardedLoading_ || Network().rewardedVideo().IsReady()) return;
    rewardedLoading_ = true;
    Network().rewardedVideo().Load(kRewardedPlacement);
}

void VideoAdsHelper::RequestVideo() {
    if (!started_ || videoLoading_ || Network().interstitial().IsReady()) return;
    videoLoading_ = true;
    Network().interstitial().Load(kVideoPlacement);
}

void VideoAdsHelper::ShowRewardedAd(AdShowAnswer::Done done) {
    // The second caller is refused at once through its own `done`; the running show keeps its
    // callback, its limit and the stopped clock re-sync.
    if (rewardedCallback.pending()) {
        AppLog()->info("video network: a rewarded video is already showing; no reward");
        if (done) done(false);
        return;
    }
    auto& watcher = GoAppWatcher::Current();
    watcher.NtpAutoStop();
    // Begins before the readiness test, so a placement that is not ready is answered through the
    // same object as a finished show.
    rewardedCallback.Begin(std::move(done), Now() + timings_.showLimit);
    auto& rewarded = Network().rewardedVideo();
    if (!rewarded.IsReady()) {
        watcher.NtpAutoResume();
        AppLog()->info("video network: \"{}\" is not ready; no reward", kRewardedPlacement);
        rewardedCallback.Answer(false);
        return;
    }
    // Identifies this show in its result. If show 1 passes its limit and show 2 has begun, a late
    // result of show 1 finds an answer pending but a different number, and cannot decide show 2.
    const std::uint64_t show = rewardedCallback.show();
    eng::Ref<VideoAdsHelper> self(this);
    auto queue = queue_;
    rewarded.Show([self, queue, show](eng::services::ShowResult result) {
        if (!queue) return;
        queue->Post([self, show, result] {
            if (VideoAdsHelper* h = self.get()) h->OnRewardedResult(show, result);
        });
    });
}

void VideoAdsHelper::OnRewardedResult(std::uint64_t show, eng::services::ShowResult result) {
    // Runs before the check for a late result, since the next video has to be loaded whether or
    // not this result still counts.
    RequestRewarded();
    // A result of a show already answered (past its limit) leaves the clock alone.
    if (!rewardedCallback.pending() || show != rewardedCallback.show()) return;
    // Re-sync is restored before the answer, so the caller's callback already runs with the clock
    // back to normal.
    GoAppWatcher::Current().NtpAutoResume();
    const bool earned = result == eng::services::ShowResult::Finished;
    AppLog()->info("video network: rewarded video {}; {}", eng::services::ToString(result),
                   earned ? "rewarded" : "no reward");
    rewardedCallback.Answer(earned);
}

void VideoAdsHelper::ShowAd() {
    auto& video = Network().interstitial();
    if (!video.IsReady()) return;
    eng::Ref<VideoAdsHelper> self(this);
    auto queue = queue_;
    // The result itself is ignored; its arrival just triggers loading the next plain video.
    video.Show([self, queue](eng::services::ShowResult) {
        if (!queue) return;
        queue->Post([self] {
            if (VideoAdsHelper* h = self.get()) h->RequestVideo();
        });
    });
}

void VideoAdsHelper::Update() {
    if (!started_) return;
    const double now = Now();
    // After this answer nothing is pending, so a result that still arrives is stopped in
    // OnRewardedResult and neither resumes the clock nor answers again.
    if (rewardedCallback.Expired(now)) {
        GoAppWatcher::Current().NtpAutoResume();
        AppLog()->warn("video network: no result within {} s; no reward", timings_.showLimit);
        rewardedCallback.Answer(false);
    }
    if (rewardedRetry_.Due(now)) RequestRewarded();
    if (videoRetry_.Due(now)) RequestVideo();
}

void VideoAdsHelper::OnDestroy() {
    // Work already posted by these subscriptions may still run later; the null check in PostTo
    // covers it.
    connections_.clear();
}

}  // namespace Brevik::Core
