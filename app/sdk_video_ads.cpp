/*
 * Puts one advertisement network behind the AdsProvider calls. Init has to run first: it starts
 * the network where supported and creates the object and helper that the other methods reach
 * through GetHelper. The show methods check both the helper and the placement's readiness, so a
 * call made too early does nothing beyond answering false to a callback.
 */
#include "app/sdk_video_ads.h"

#include "app/video_ads_helper.h"
#include "data/game_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

namespace Brevik::Core {

namespace {

eng::services::AdNetwork& VideoNetwork() {
    return eng::services::Services::Current().ads(eng::services::AdNetworkId::B);
}

}  // namespace

void SDKVideoAds::Init() {
    // A second Init would subscribe and request everything twice.
    if (initialized_) return;
    initialized_ = true;
    gameId_ = GameSettings::Current().settings().GetString("ads.networkB.appId", "");
    auto& network = VideoNetwork();
    const bool supported = network.IsSupported();
    // The answer is kept in a local because the helper's requests may start only after the network
    // is initialised and the helper exists, further down.
    if (supported) network.Initialize(gameId_, false);
    else eng::log::Get("app")->info("video network: not supported on this device");
    eng::GameObject* go = eng::GameObject::Create(kObjectName);
    eng::Object::DontDestroyOnLoad(go);
    companion_ = go;
    VideoAdsHelper* helper = go->AddComponent<VideoAdsHelper>();
    helper_ = helper;
    if (supported) helper->StartRequests();
}

VideoAdsHelper* SDKVideoAds::GetHelper() const {
    return helper_.get();
}

bool SDKVideoAds::IsShowing() const {
    const VideoAdsHelper* helper = GetHelper();
    return helper != nullptr && helper->IsShowing();
}

bool SDKVideoAds::IsReady() const {
    return GetHelper() != nullptr && VideoNetwork().rewardedVideo().IsReady();
}

void SDKVideoAds::ShowAds(std::function<void(bool)> done) {
    VideoAdsHelper* helper = GetHelper();
    // Readiness is asked again here, so callers need not call IsReady first. The callback is moved
    // only in this branch and is still intact for the refusal below.
    if (helper != nullptr && VideoNetwork().rewardedVideo().IsReady()) {
        helper->ShowRewardedAd(std::move(done));
    } else if (done) {
        done(false);
    }
}

void SDKVideoAds::ShowAdsVideoFirst(std::function<void(bool)> done) {
    ShowAds(std::move(done));
}

void SDKVideoAds::ShowInterstitialAd() {
    if (VideoAdsHelper* helper = GetHelper(); helper && VideoNetwork().interstitial().IsReady())
        helper->ShowAd();
}

}  // namespace Brevik::Core
