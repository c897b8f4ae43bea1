#pragma once
// Services kit: the device and platform services the game talks to, each an interface
// with a local implementation that the game runs on by default and tests script:
//   SocialPlatform (game services: sign-in, leaderboards, achievements, their screens),
//   AdNetwork A and B (rewarded video, interstitial, banner), PurchaseStore (in-app
//   purchases), NotificationService (local notifications), Clipboard, UrlOpener,
//   LocationService and DeviceInfo.
// Services is their per-Runtime aggregate (Runtime::Service<Services>(), or Of/Current):
// it owns the local implementations and hands out the one in use; Set*(replacement) puts
// a scripted one in its place (nullptr puts the local one back). Hold the interfaces only
// through Services: a replaced object is destroyed. Configure(settings) scripts the local
// implementations from the settings ("ads.networkA.*", "ads.networkB.*", "social.*",
// "purchases.*", "location.*", "device.*"). The local answers and events come on the
// frame loop through one Delivery (Tasks phase), never inside the call that asked.
// Frame-loop only.
#include <array>
#include <memory>

#include "platform/services/ad_network.h"
#include "platform/services/clipboard.h"
#include "platform/services/delivery.h"
#include "platform/services/device_info.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/local_device_info.h"
#include "platform/services/local_location_service.h"
#include "platform/services/local_notification_service.h"
#include "platform/services/local_purchase_store.h"
#include "platform/services/local_social_platform.h"
#include "platform/services/location_service.h"
#include "platform/services/notification_service.h"
#include "platform/services/purchase_store.h"
#include "platform/services/social_platform.h"
#include "platform/services/url_opener.h"

namespace eng {
class Runtime;
class Settings;
}  // namespace eng

namespace eng::services {

enum class AdNetworkId { A, B };

class Services {
  public:
    explicit Services(Runtime& runtime);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services& Of(Runtime& runtime);
    // Of Runtime::Current(); std::logic_error when there is none.
    static Services& Current();

    // Scripts the local implementations; SettingsError for a bad value (nothing changed).
    void Configure(const Settings& settings);

    SocialPlatform& social() { return social_.get(); }
    AdNetwork& ads(AdNetworkId id) { return ads_[Index(id)].get(); }
    PurchaseStore& purchases() { return purchases_.get(); }
    NotificationService& notifications() { return notifications_.get(); }
    Clipboard& clipboard() { return clipboard_.get(); }
    UrlOpener& urls() { return urls_.get(); }
    LocationService& location() { return location_.get(); }
    DeviceInfo& device() { return device_.get(); }

    void SetSocial(std::unique_ptr<SocialPlatform> replacement);
    void SetAds(AdNetworkId id, std::unique_ptr<AdNetwork> replacement);
    void SetPurchases(std::unique_ptr<PurchaseStore> replacement);
    void SetNotifications(std::unique_ptr<NotificationService> replacement);
    void SetClipboard(std::unique_ptr<Clipboard> replacement);
    void SetUrls(std::unique_ptr<UrlOpener> replacement);
    void SetLocation(std::unique_ptr<LocationService> replacement);
    void SetDevice(std::unique_ptr<DeviceInfo> replacement);

    // The local implementations, in use or not, for scripting and inspection.
    LocalSocialPlatform& localSocial() { return *localSocial_; }
    LocalAdNetwork& localAds(AdNetworkId id) { return *localAds_[Index(id)]; }
    LocalPurchaseStore& localPurchases() { return *localPurchases_; }
    LocalNotificationService& localNotifications() { return *localNotifications_; }
    LocalClipboard& localClipboard() { return *localClipboard_; }
    LocalUrlOpener& localUrls() { return *localUrls_; }
    LocalLocationService& localLocation() { return *localLocation_; }
    LocalDeviceInfo& localDevice() { return *localDevice_; }

    Delivery& delivery() { return *delivery_; }

  private:
    template <class I>
    struct Slot {
        I* local = nullptr;
        std::unique_ptr<I> replacement;
        I& get() { return replacement ? *replacement : *local; }
    };
    static std::size_t Index(AdNetworkId id) { return id == AdNetworkId::A ? 0 : 1; }

    // Declared first: outlives everything that queues on it.
    std::unique_ptr<Delivery> delivery_;
    std::unique_ptr<LocalSocialPlatform> localSocial_;
    std::array<std::unique_ptr<LocalAdNetwork>, 2> localAds_;
    std::unique_ptr<LocalPurchaseStore> localPurchases_;
    std::unique_ptr<LocalNotificationService> localNotifications_;
    std::unique_ptr<LocalClipboard> localClipboard_;
    std::unique_ptr<LocalUrlOpener> localUrls_;
    std::unique_ptr<LocalLocationService> localLocation_;
    std::unique_ptr<LocalDeviceInfo> localDevice_;

    Slot<SocialPlatform> social_;
    std::array<Slot<AdNetwork>, 2> ads_;
    Slot<PurchaseStore> purchases_;
    Slot<NotificationService> notifications_;
    Slot<Clipboard> clipboard_;
    Slot<UrlOpener> urls_;
    Slot<LocationService> location_;
    Slot<DeviceInfo> device_;
};

}  // namespace eng::services
