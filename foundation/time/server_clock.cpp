/*
 * Tells the time as one stored number, the Unix second at which the monotonic clock stood at zero,
 * plus the whole monotonic seconds. Setting the time rewrites that number, and the first use fills
 * it from the device clock. The conversions are plain arithmetic and do not touch it.
 */
#include "foundation/time/server_clock.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "net/api_enum_maps.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

struct ServerClockState {
    std::optional<std::int64_t> originSeconds;
};

std::int64_t SecondsSinceStart() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) return 0;
    return static_cast<std::int64_t>(std::floor(runtime->clock().Monotonic()));
}

std::int64_t DeviceUnixSeconds() {
    eng::Runtime* runtime = eng::Runtime::Current();
    auto now = runtime ? runtime->clock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Returns a reference so that the setter can write through it. Without a Runtime a per-thread
// fallback is used, and since the seconds since start are then 0, the clock stands still at its
// origin.
std::int64_t& Origin() {
    static thread_local ServerClockState fallback;
    eng::Runtime* runtime = eng::Runtime::Current();
    ServerClockState& state = runtime ? runtime->Service<ServerClockState>() : fallback;
    if (!state.originSeconds) state.originSeconds = DeviceUnixSeconds() - SecondsSinceStart();
    return *state.originSeconds;
}

}  // namespace

void ServerClock::SetServerTime(std::int64_t unixSeconds) {
    // Server time 1000 set at monotonic 40.7 stores 1000 - 40 = 960; at monotonic 45.2 the clock
    // then reads 1005.
    Origin() = unixSeconds - SecondsSinceStart();
}

Util::DateTime ServerClock::Now() {
    return FromUnixSeconds(SecondsSinceStart() + Origin());
}

std::int64_t ServerClock::ToUnixSeconds(Util::DateTime time) {
    return std::chrono::floor<std::chrono::seconds>(time - Epoch()).count();
}

std::int64_t ServerClock::ToUnixSeconds(Util::DateTime time, TimeZoneCode zone) {
    // The inverse of ToTimeZone: with an offset of 3600, a zone clock showing 01:00 on the epoch
    // day gives 0.
    return ToUnixSeconds(time) - ZoneOffsetSeconds(zone);
}

Util::DateTime ServerClock::FromUnixSeconds(std::int64_t unixSeconds) {
    return Epoch() + std::chrono::seconds(unixSeconds);
}

Util::DateTime ServerClock::ToTimeZone(std::int64_t unixSeconds, TimeZoneCode zone) {
    return FromUnixSeconds(unixSeconds + ZoneOffsetSeconds(zone));
}

int ServerClock::ZoneOffsetSeconds(TimeZoneCode zone) {
    return ApiEnumMaps::FindZoneOffsetSeconds(zone).value_or(0);
}

}  // namespace Brevik
