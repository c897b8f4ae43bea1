#include "net/local_notifier.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/services/services.h"

namespace Brevik {

void LocalNotifier::Schedule(std::string_view title, std::string_view body, int seconds) {
    auto& notifications = eng::services::Services::Current().notifications();
    if (!channelRegistered_) {
        notifications.RegisterChannel({kChannelId, "Notifications", "", 3});
        channelRegistered_ = true;
    }
    eng::services::Notification notification;
    notification.title = std::string(title);
    notification.text = std::string(body);
    notification.channelId = kChannelId;
    notification.fireTimeUtc =
        eng::Runtime::Current()->clock().UtcNow() + std::chrono::seconds(std::max(0, seconds));
    notifications.Schedule(std::move(notification));
}

void LocalNotifier::CancelAll() {
    eng::services::Services::Current().notifications().CancelAll();
}

}  // namespace Brevik
