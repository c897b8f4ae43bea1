#pragma once
// The local notifications as the game uses them: initialise, schedule one, cancel all.
// LocalNotificationService names the same interface.
#include <string_view>

namespace Brevik {

class ILocalNotifier {
  public:
    virtual ~ILocalNotifier() = default;
    virtual void Init() = 0;
    // A notification with the title and text, shown `seconds` seconds from now.
    virtual void Schedule(std::string_view title, std::string_view text, int seconds) = 0;
    virtual void CancelAll() = 0;
};

using LocalNotificationService = ILocalNotifier;

// For platforms without local notifications: every operation does nothing.
class LocalNotifierBase : public LocalNotificationService {
  public:
    void Init() override {}
    void Schedule(std::string_view, std::string_view, int) override {}
    void CancelAll() override {}
};

}  // namespace Brevik
