#pragma once
// "Now" for the timed game rules (recharge counters, purchase and chat records). The
// trusted server clock installs itself as the source when it starts; until then, and in
// tests, the source is the Runtime's clock (a ManualClock in tests, which may jump back).
// The source belongs to the current Runtime; without a Runtime it is the system clock.
#include <functional>

#include "foundation/util/date_time.h"

namespace Brevik::Util {

class GameClock {
  public:
    using Source = std::function<DateTime()>;

    static DateTime UtcNow();
    // Frame-loop only. An empty source goes back to the Runtime's clock.
    static void SetSource(Source source);
};

}  // namespace Brevik::Util
