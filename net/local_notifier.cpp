/*
 * Turns a title, a text and a delay into a notification and hands it to the device's notification
 * service. The first Schedule reads the channel id from the settings and registers the channel;
 * later calls reuse the stored id. CancelAll goes straight to the service and leaves the stored
 * channel as it is.
 */
#include "net/local_notifier.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "data/game_settings.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"

namespace Brevik {

namespace {

std::string ChannelFromSettings() {
    try {
        std::string id = GameSettings::Current().settings().GetString(
            "notifications.channelId", LocalNotifier::kDefaultChannelId);
        // 64 bytes still pass; an empty or longer id is logged and falls through to the default.
        if (!id.empty() && id.size() <= 64) return id;
        eng::log::Get("LocalNotifier")->error("notifications.channelId is not usable");
    } catch (const std::exception& e) {
        eng::log::Get("LocalNotifier")->warn("notification settings unread: {}", e.what());
    }
    return LocalNotifier::kDefaultChannelId;
}

}  // namespace

void LocalNotifier::Schedule(std::string_view title, std::string_view text, int seconds) {
    auto& notifications = eng::services::Services::Current().notifications();
    // The flag is set last, so an exception from the registration leaves the next call to try
    // again.
    if (!initialized_) {
        channelId_ = ChannelFromSettings();
        notifications.RegisterChannel({channelId_, "Notifications", "", 3});
        initialized_ = true;
    }
    eng::services::Notification notification;
    notification.title = std::string(title);
    notification.text = std::string(text);
    notification.smallIcon = kSmallIcon;
    notification.largeIcon = kLargeIcon;
    notification.badgeNumber = 1;
    notification.autoCancel = true;
    notification.channelId = channelId_;
    // A delay of -5 counts as 0, so the time never lies before now.
    notification.fireTimeUtc =
        eng::Runtime::Current()->clock().UtcNow() + std::chrono::seconds(std::max(0, seconds));
    notifications.Schedule(std::move(notification));
}

void LocalNotifier::CancelAll() {
    eng::services::Services::Current().notifications().CancelAll();
}

}  // namespace Brevik
