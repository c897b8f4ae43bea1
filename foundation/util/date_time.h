#pragma once
// Date-times of the game: UTC instants in ticks (100-nanosecond units since
// 0001-01-01T00:00:00), the unit the saves and the backend store. The tick clock covers
// every stored value (0001 to 9999), which system_clock's nanoseconds cannot.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brevik::Util {

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, TickDuration>;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks of 1970-01-01T00:00:00.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Ticks of 9999-12-31T23:59:59.9999999, the last representable instant.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

constexpr bool IsValidTicks(std::int64_t ticks) {
    return ticks >= 0 && ticks <= kMaxTicks;
}

constexpr std::int64_t ToTicks(DateTime t) {
    return t.time_since_epoch().count() + kUnixEpochTicks;
}

// The caller checks IsValidTicks for values read from outside.
constexpr DateTime FromTicks(std::int64_t ticks) {
    return DateTime(TickDuration(ticks - kUnixEpochTicks));
}

// 0001-01-01T00:00:00, the zero date-time.
constexpr DateTime MinDateTime() {
    return FromTicks(0);
}

inline DateTime FromSystem(std::chrono::system_clock::time_point t) {
    return std::chrono::time_point_cast<TickDuration>(t);
}

// A date-time text as the backend and remote configuration write them: "yyyy-MM-dd" or
// "yyyy/MM/dd", optionally followed (after 'T' or spaces) by "HH:mm", "HH:mm:ss" or
// "HH:mm:ss.fffffff", and optionally by 'Z' or an offset "+hh:mm" / "-hh:mm" (converted to
// UTC; without one the time is taken as UTC). Surrounding spaces are ignored. nullopt for
// anything else, an impossible date (2023-02-29) or a time past 23:59:59.
std::optional<DateTime> TryParseDateTime(std::string_view text);

// "yyyy-MM-ddTHH:mm:ss.fffffffZ".
std::string FormatDateTime(DateTime time);

}  // namespace Brevik::Util
