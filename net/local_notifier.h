#pragma once
// LocalNotifier: the game's local notifications over the device's notification service
// (eng::services). Each carries the small icon "icon_0", the large icon "icon_1", badge 1,
// is removed when tapped, fires at the device's own clock plus the delay (not the server
// time), and goes on the app's channel ("notifications.channelId", default "default"),
// registered at the first Schedule. Earlier notifications stay unless cancelled.
// Frame-loop only.
#include <string>

#include "net/i_local_notifier.h"

namespace Brevik {

class LocalNotifier final : public LocalNotificationService {
  public:
    static constexpr const char* kDefaultChannelId = "default";
    static constexpr const char* kSmallIcon = "icon_0";
    static constexpr const char* kLargeIcon = "icon_1";

    LocalNotifier() = default;

    void Init() override {}
    // A negative delay shows it at once.
    void Schedule(std::string_view title, std::string_view text, int seconds) override;
    void CancelAll() override;

    bool IsInitialized() const { return initialized_; }
    // The channel used (read from the settings at the first Schedule).
    const std::string& GetChannelId() const { return channelId_; }

  private:
    bool initialized_ = false;
    std::string channelId_;
};

}  // namespace Brevik
