#pragma once
// Facts about the device and the installed app. Frame-loop only.
#include <chrono>
#include <string>

#include "platform/web/reachability.h"

namespace eng::services {

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;

    // The user's language by its English name: "English", "Korean", "Japanese", ...
    virtual std::string systemLanguage() const = 0;
    // Stable for the installation: the same text on every run.
    virtual std::string deviceUniqueIdentifier() = 0;
    virtual std::string deviceModel() const = 0;
    virtual std::string operatingSystem() const = 0;
    virtual std::string appVersion() const = 0;
    virtual int buildNumber() const = 0;
    virtual web::Reachability internetReachability() const = 0;
    // The device's distance from UTC now, in minutes (east positive).
    virtual int utcOffsetMinutes() const = 0;
    // The wall clock as the device shows it: the run's UTC now moved by the offset (its
    // calendar fields read as the local date and time).
    virtual std::chrono::system_clock::time_point localNow() const = 0;
};

}  // namespace eng::services
