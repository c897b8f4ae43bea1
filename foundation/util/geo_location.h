#pragma once
// A position in degrees: longitude, then latitude.
namespace Brevik {

struct GeoLocation {
    double longitude = 0;
    double latitude = 0;
    bool operator==(const GeoLocation&) const = default;
};

}  // namespace Brevik
