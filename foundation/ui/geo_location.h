#pragma once
// GeoLocation: a location fix, longitude then latitude, in degrees.
#include <sstream>
#include <string>

namespace Brevik::Util {

struct GeoLocation {
    double longitude = 0;
    double latitude = 0;

    std::string ToString() const {
        std::ostringstream out;
        out << "longitude: " << longitude << ", latitude: " << latitude;
        return out.str();
    }
};

}  // namespace Brevik::Util
