#pragma once
// Facts about the device and the installed app. Frame-loop only.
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
};

}  // namespace eng::services
