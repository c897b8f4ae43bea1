#pragma once
// ApiEnumMaps: the request layer's fixed tables. The zone table maps a TimeZoneCode to
// its base UTC offset; INVALID and codes outside the table have no entry.
#include <optional>

#include "foundation/time/time_zone_code.h"

namespace Brevik {

class ApiEnumMaps {
  public:
    ApiEnumMaps() = delete;

    // Seconds east of UTC, nullopt when the table holds no zone for the code.
    static std::optional<int> FindZoneOffsetSeconds(TimeZoneCode code);
};

}  // namespace Brevik
