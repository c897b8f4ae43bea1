#pragma once
// Local notifications kept in memory for the run: each frame, those whose fire time has
// come on the Runtime's clock move from the scheduled list to the delivered list (and
// raise `delivered`), as the device would show them.
#include <map>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/services/notification_service.h"

namespace eng {
class Runtime;
}

namespace eng::services {

class LocalNotificationService final : public NotificationService {
  public:
    explicit LocalNotificationService(Runtime& runtime);
    ~LocalNotificationService() override;
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    void RegisterChannel(NotificationChannel channel) override;
    int Schedule(Notification notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<Notification> ScheduledNotifications() const override;

    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
    const std::vector<Notification>& deliveredNotifications() const { return delivered_; }
    Event<Notification>& delivered() { return deliveredEvent_; }

  private:
    void Fire();

    Runtime* runtime_;
    int hook_ = 0;
    int nextId_ = 0;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Notification> scheduled_;
    std::vector<Notification> delivered_;
    Event<Notification> deliveredEvent_;
};

}  // namespace eng::services
