/*
 * Reads and sets the reachability held by the WebClient of the calling thread's current Runtime;
 * both accessors go through CurrentClient(), and no copy is kept here.
 */
#include "platform/web/reachability.h"

#include <stdexcept>

#include "platform/runtime/runtime.h"
#include "platform/web/web_client.h"

namespace eng::web {
namespace {

WebClient& CurrentClient() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
        throw std::logic_error("internet reachability: no Runtime on this thread");
    return runtime->Service<WebClient>();
}

}  // namespace

std::string_view ToString(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable:
            return "NotReachable";
        case Reachability::ViaCarrier:
            return "ViaCarrier";
        case Reachability::ViaLocalArea:
            return "ViaLocalArea";
    }
    // Reached only by a value cast from outside the enumerators. Having no default case lets
    // compilers warn about an unhandled new one.
    return "Unknown";
}

Reachability InternetReachability() {
    return CurrentClient().internetReachability();
}

void SetInternetReachability(Reachability reachability) {
    CurrentClient().SetInternetReachability(reachability);
}

}  // namespace eng::web
