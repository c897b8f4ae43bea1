#pragma once
// DeviceLocation: a small probe of the device's location service. Probe starts the
// service, waits up to N seconds of real time for it to leave its start-up, and hands a
// fix to its caller. Positions are never logged: the log says only how the probe ended
// ("Location not enable", "Timed out", "Unable to determine device location",
// "determine device location"). After a failure or a time-out the service is stopped;
// after a fix it keeps running until Stop (or the utility's end). Frame-loop only.
#include <functional>
#include <optional>

#include "foundation/util/geo_location.h"
#include "platform/routine/routine.h"

namespace eng::services {
class LocationService;
}

namespace Brevik {

class DeviceLocation {
  public:
    using FixCallback = std::function<void(std::optional<GeoLocation>)>;

    // The current Runtime's location service.
    DeviceLocation();
    explicit DeviceLocation(eng::services::LocationService& service);
    ~DeviceLocation();
    DeviceLocation(const DeviceLocation&) = delete;
    DeviceLocation& operator=(const DeviceLocation&) = delete;

    bool IsNotRunning() const;
    // The last fix while the service runs; otherwise the status is logged and none.
    std::optional<GeoLocation> GetLocation() const;
    // `onFix` gets the fix, or none when the probe ended without one; exactly once.
    eng::Routine Probe(int seconds, FixCallback onFix = {});
    void Stop();

  private:
    eng::services::LocationService* service_;
};

}  // namespace Brevik
