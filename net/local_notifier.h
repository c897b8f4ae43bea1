#pragma once
// LocalNotifier: the game's local notifications over the device's notification service
// (eng::services). Constructing and Init() have no effects; notifications go on the
// channel "default", registered at the first Schedule. Frame-loop only.
#include "net/i_local_notifier.h"

namespace Brevik {

class LocalNotifier final : public ILocalNotifier {
  public:
    static constexpr const char* kChannelId = "default";

    LocalNotifier() = default;

    void Init() override {}
    // A negative delay shows it at once.
    void Schedule(std::string_view title, std::string_view body, int seconds) override;
    void CancelAll() override;

  private:
    bool channelRegistered_ = false;
};

}  // namespace Brevik
