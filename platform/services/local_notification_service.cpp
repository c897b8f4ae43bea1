/*
 * Keeps notifications in a map by id and delivers them from a hook run in the Tasks phase of each
 * frame. Schedule takes one only if its channel is already registered, so RegisterChannel comes
 * first. Fire moves the due ones to the delivered list and raises the event.
 */
#include "platform/services/local_notification_service.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace eng::services {

LocalNotificationService::LocalNotificationService(Runtime& runtime) : runtime_(&runtime) {
    hook_ = runtime.AddFrameHook(FramePhase::Tasks, [this] { Fire(); });
}

LocalNotificationService::~LocalNotificationService() {
    // The hook's lambda holds `this`, so it must be gone before the object is; the Runtime has to
    // outlive the service.
    runtime_->RemoveFrameHook(hook_);
}

void LocalNotificationService::RegisterChannel(NotificationChannel channel) {
    if (channel.id.empty()) throw std::invalid_argument("notification channel: the id is empty");
    channels_[channel.id] = std::move(channel);
}

int LocalNotificationService::Schedule(Notification notification) {
    if (!channels_.count(notification.channelId))
        throw std::invalid_argument("notification: channel '" + notification.channelId +
                                    "' is not registered");
    if (notification.badgeNumber < 0)
        throw std::invalid_argument("notification: the badge number is negative");
    if (notification.id < 0) throw std::invalid_argument("notification: the id is negative");
    if (notification.id == 0) {
        // Ids chosen by callers share the map, so the counter steps over them: with nextId_ at 0
        // and id 1 scheduled, the new one gets 2.
        do {
            ++nextId_;
        } while (scheduled_.count(nextId_));
        notification.id = nextId_;
    }
    const int id = notification.id;
    scheduled_[id] = std::move(notification);
    return id;
}

void LocalNotificationService::Cancel(int id) {
    scheduled_.erase(id);
}

void LocalNotificationService::CancelAll() {
    scheduled_.clear();
}

std::vector<Notification> LocalNotificationService::ScheduledNotifications() const {
    std::vector<Notification> out;
    out.reserve(scheduled_.size());
    for (const auto& [id, n] : scheduled_) out.push_back(n);
    // The map yields ids in ascending order and the sort is stable, so equal fire times stay in id
    // order.
    std::stable_sort(out.begin(), out.end(), [](const Notification& a, const Notification& b) {
        return a.fireTimeUtc < b.fireTimeUtc;
    });
    return out;
}

void LocalNotificationService::Fire() {
    if (scheduled_.empty()) return;
    const auto now = runtime_->clock().UtcNow();
    // Due entries leave scheduled_ before any handler runs, so a handler may schedule or cancel
    // without upsetting the loop. Cancelling another one of the same batch no longer stops it.
    std::vector<Notification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->second.fireTimeUtc <= now) {
            due.push_back(std::move(it->second));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Notification& a, const Notification& b) {
        return a.fireTimeUtc < b.fireTimeUtc;
    });
    for (auto& n : due) {
        delivered_.push_back(n);
        deliveredEvent_.Invoke(n);
    }
}

}  // namespace eng::services
