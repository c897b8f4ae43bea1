#pragma once
// ServerClock: the debug request layer's small clock. It keeps the server time in whole
// Unix seconds as an origin against the seconds the app has run (the Runtime's boot-time
// monotonic clock), and converts Unix seconds to and from date-times, optionally moved by
// a region's base offset. A code the zone table lacks (INVALID too) stands for UTC.
// The origin belongs to the current Runtime; before SetServerTime it comes from the
// Runtime's device clock at first use.
#include <cstdint>

#include "foundation/time/time_zone_code.h"
#include "foundation/util/date_time.h"

namespace Brevik {

class ServerClock {
  public:
    ServerClock() = delete;

    static constexpr Util::DateTime Epoch() { return Util::FromTicks(Util::kUnixEpochTicks); }

    static void SetServerTime(std::int64_t unixSeconds);
    static Util::DateTime Now();
    // Whole seconds since Epoch (fraction dropped, toward negative infinity).
    static std::int64_t ToUnixSeconds(Util::DateTime time);
    // The same minus the zone's base offset.
    static std::int64_t ToUnixSeconds(Util::DateTime time, TimeZoneCode zone);
    static Util::DateTime FromUnixSeconds(std::int64_t unixSeconds);
    // The date-time of the seconds as a clock in that zone shows it.
    static Util::DateTime ToTimeZone(std::int64_t unixSeconds, TimeZoneCode zone);
    // The zone's base offset in seconds; 0 for a code without a zone.
    static int ZoneOffsetSeconds(TimeZoneCode zone);
};

}  // namespace Brevik
