/*
 * Builds the local implementation of each service, then answers requests through slots that prefer
 * a replacement when one is set. Each slot pairs a plain pointer to the local object with an owned
 * replacement, so swapping an implementation never touches the local one. Settings reach the local
 * objects alone, in two passes: read everything, then apply. Lifetime carries the design: the
 * locals queue on one shared Delivery, and replacements may do so too, so it must exist before
 * them and go after them.
 */
#include "platform/services/services.h"

#include <stdexcept>

#include "platform/runtime/application.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace eng::services {

// The Delivery comes first because the initialisers after it dereference it. The purchase store
// gets an empty path when the application has no data path; appending to an empty path would give
// the relative "purchase_store", which resolves against the working directory.
Services::Services(Runtime& runtime)
    : delivery_(std::make_unique<Delivery>(runtime)),
      localSocial_(std::make_unique<LocalSocialPlatform>(*delivery_)),
      localAds_{std::make_unique<LocalAdNetwork>(*delivery_, "A"),
                std::make_unique<LocalAdNetwork>(*delivery_, "B")},
      localPurchases_(std::make_unique<LocalPurchaseStore>(
          *delivery_, runtime.application().persistentDataPath().empty()
                          ? std::filesystem::path()
                          : runtime.application().persistentDataPath() / "purchase_store")),
      localNotifications_(std::make_unique<LocalNotificationService>(runtime)),
      localClipboard_(std::make_unique<LocalClipboard>()),
      localUrls_(std::make_unique<LocalUrlOpener>()),
      localLocation_(std::make_unique<LocalLocationService>(*delivery_)),
      localDevice_(std::make_unique<LocalDeviceInfo>(runtime)) {
    // The slots do not own these pointers. They stay valid because the local objects are created
    // once, above, and live as long as the Services.
    social_.local = localSocial_.get();
    ads_[0].local = localAds_[0].get();
    ads_[1].local = localAds_[1].get();
    purchases_.local = localPurchases_.get();
    notifications_.local = localNotifications_.get();
    clipboard_.local = localClipboard_.get();
    urls_.local = localUrls_.get();
    location_.local = localLocation_.get();
    device_.local = localDevice_.get();
}

// Replacements go before the local implementations and the Delivery they may use.
Services::~Services() {
    // reset() empties the slot before it deletes the object, so a replacement whose destructor
    // asks for a service already cleared here gets the local one.
    social_.replacement.reset();
    for (auto& slot : ads_) slot.replacement.reset();
    purchases_.replacement.reset();
    notifications_.replacement.reset();
    clipboard_.replacement.reset();
    urls_.replacement.reset();
    location_.replacement.reset();
    device_.replacement.reset();
}

Services& Services::Of(Runtime& runtime) {
    return runtime.Service<Services>();
}

Services& Services::Current() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("services: no Runtime on this thread");
    return Of(*runtime);
}

void Services::Configure(const Settings& settings) {
    // Everything is read first, so a bad value changes nothing.
    const auto social = LocalSocialPlatform::ScriptFromSettings(settings, "social");
    // A SettingsError from any of these reads leaves through Configure before the first setter has
    // run.
    const auto adsA = LocalAdNetwork::ScriptFromSettings(settings, "ads.networkA");
    const auto adsB = LocalAdNetwork::ScriptFromSettings(settings, "ads.networkB");
    // The fallbacks match the names given in the constructor, so settings without a name key put
    // "A" and "B" back.
    const auto nameA = settings.GetString("ads.networkA.name", "A");
    const auto nameB = settings.GetString("ads.networkB.name", "B");
    const auto purchases = LocalPurchaseStore::ScriptFromSettings(settings, "purchases");
    const auto location = LocalLocationService::ScriptFromSettings(settings, "location");
    const auto device = LocalDeviceInfo::FactsFromSettings(settings, "device");

    localSocial_->SetScript(social);
    localAds_[0]->SetScript(adsA);
    localAds_[0]->SetName(nameA);
    localAds_[1]->SetScript(adsB);
    localAds_[1]->SetName(nameB);
    localPurchases_->SetScript(purchases);
    localLocation_->SetScript(location);
    localDevice_->SetFacts(device);
}

// The slot holds the new object before the old replacement is destroyed. References taken earlier
// from social() to the old one dangle afterwards; the other setters work the same way.
void Services::SetSocial(std::unique_ptr<SocialPlatform> replacement) {
    social_.replacement = std::move(replacement);
}

void Services::SetAds(AdNetworkId id, std::unique_ptr<AdNetwork> replacement) {
    ads_[Index(id)].replacement = std::move(replacement);
}

void Services::SetPurchases(std::unique_ptr<PurchaseStore> replacement) {
    purchases_.replacement = std::move(replacement);
}

void Services::SetNotifications(std::unique_ptr<NotificationService> replacement) {
    notifications_.replacement = std::move(replacement);
}

void Services::SetClipboard(std::unique_ptr<Clipboard> replacement) {
    clipboard_.replacement = std::move(replacement);
}

void Services::SetUrls(std::unique_ptr<UrlOpener> replacement) {
    urls_.replacement = std::move(replacement);
}

void Services::SetLocation(std::unique_ptr<LocationService> replacement) {
    location_.replacement = std::move(replacement);
}

void Services::SetDevice(std::unique_ptr<DeviceInfo> replacement) {
    device_.replacement = std::move(replacement);
}

}  // namespace eng::services
