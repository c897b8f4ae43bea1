#pragma once
// The device's location service. Start() asks for fixes: the status goes Initializing,
// then Running (lastData() holds the latest fix) or Failed (the user has not enabled
// location, or the device cannot tell). Stop() returns to Stopped at once. Frame-loop only.
#include <string_view>

namespace eng::services {

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

std::string_view ToString(LocationServiceStatus status);

// One fix, single precision as devices give it; timestamp in seconds since 1970 UTC.
struct LocationInfo {
    float latitude = 0;
    float longitude = 0;
    float altitude = 0;
    float horizontalAccuracy = 0;
    float verticalAccuracy = 0;
    double timestamp = 0;
};

class LocationService {
  public:
    virtual ~LocationService() = default;

    virtual bool isEnabledByUser() const = 0;
    virtual void Start(float desiredAccuracyMeters = 10, float updateDistanceMeters = 10) = 0;
    virtual void Stop() = 0;
    virtual LocationServiceStatus status() const = 0;
    // The last fix; all zero before the first one.
    virtual LocationInfo lastData() const = 0;
};

}  // namespace eng::services
