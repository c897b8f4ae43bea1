#pragma once
// Local notifications as the game uses them: initialise, schedule one, cancel all.
#include <string_view>

namespace Brevik {

class ILocalNotifier {
  public:
    virtual ~ILocalNotifier() = default;
    virtual void Init() = 0;
    // A notification with the title and body, shown after `seconds` seconds.
    virtual void Schedule(std::string_view title, std::string_view body, int seconds) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace Brevik
