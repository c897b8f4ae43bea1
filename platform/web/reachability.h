#pragma once
// Whether the device can reach the internet, and how. A fact of the platform kept per
// Runtime (by its WebClient) so tests can script it; ViaLocalArea unless set.
#include <string_view>

namespace eng::web {

enum class Reachability {
    NotReachable,
    ViaCarrier,    // mobile data
    ViaLocalArea,  // Wi-Fi or cable
};

std::string_view ToString(Reachability reachability);

// Of the current Runtime (Runtime::Current(); throws std::logic_error when there is none).
Reachability InternetReachability();
void SetInternetReachability(Reachability reachability);

}  // namespace eng::web
