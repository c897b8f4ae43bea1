#pragma once
// The platform's local notifications: shown by the device at their fire time, without a
// server. A notification goes on a registered channel; scheduling one with the id of a
// scheduled one replaces it. Frame-loop only.
#include <chrono>
#include <string>
#include <vector>

namespace eng::services {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 (none) .. 4 (high)
};

struct Notification {
    int id = 0;  // 0: the service gives one
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int badgeNumber = 0;
    std::chrono::system_clock::time_point fireTimeUtc;
    std::string channelId;
    bool autoCancel = true;  // removed when tapped
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(NotificationChannel channel) = 0;
    // The notification's id. std::invalid_argument when the channel is not registered or
    // the badge number is negative.
    virtual int Schedule(Notification notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // Not yet fired, by fire time (then id).
    virtual std::vector<Notification> ScheduledNotifications() const = 0;
};

}  // namespace eng::services
