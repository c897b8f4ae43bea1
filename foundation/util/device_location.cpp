/*
 * Starts the device's location service, waits for it to settle and hands the position, or none, to
 * a call-back. Probe is a coroutine that polls the service once a second, and each of its exits
 * calls finish once. Probe and GetLocation both obtain the position through Read, which yields one
 * only while the service is running.
 */
#include "foundation/util/device_location.h"

#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/services/location_service.h"
#include "platform/services/services.h"

namespace Brevik {

namespace {

using eng::services::LocationServiceStatus;

auto DeviceLocationLog() {
    return eng::log::Get("DeviceLocation");
}

std::optional<GeoLocation> Read(const eng::services::LocationService& service) {
    if (service.status() != LocationServiceStatus::Running) {
        DeviceLocationLog()->warn("location service is {}",
                                  eng::services::ToString(service.status()));
        return std::nullopt;
    }
    const auto fix = service.lastData();
    return GeoLocation{static_cast<double>(fix.longitude), static_cast<double>(fix.latitude)};
}

}  // namespace

// Needs a current Runtime, since the pointer is dereferenced here.
DeviceLocation::DeviceLocation()
    : service_(&eng::services::Services::Of(*eng::Runtime::Current()).location()) {}

DeviceLocation::DeviceLocation(eng::services::LocationService& service) : service_(&service) {}

DeviceLocation::~DeviceLocation() {
    Stop();
}

bool DeviceLocation::IsNotRunning() const {
    return service_->status() != LocationServiceStatus::Running;
}

std::optional<GeoLocation> DeviceLocation::GetLocation() const {
    return Read(*service_);
}

void DeviceLocation::Stop() {
    // Skips a service that is already stopped, so an explicit Stop followed by the destructor is
    // harmless.
    if (service_->status() != LocationServiceStatus::Stopped) service_->Stop();
}

eng::Routine DeviceLocation::Probe(int seconds, FixCallback onFix) {
    // The service outlives this utility (it belongs to the Runtime); only it is used
    // after the first wait.
    eng::services::LocationService* service = service_;
    // onFix is a by-value parameter and so lives in the coroutine frame, which keeps this
    // reference valid across the waits.
    auto finish = [&onFix](std::optional<GeoLocation> fix) {
        if (onFix) onFix(fix);
    };
    if (!service->isEnabledByUser()) {
        DeviceLocationLog()->warn("Location not enable");
        finish(std::nullopt);
        co_return;
    }
    service->Start();
    int left = seconds;
    // The status is tested before each wait, so a service that is already up costs no delay. With
    // seconds = 3 there are at most three waits; with 0 or less the status is looked at once and a
    // service still initializing counts as timed out.
    while (service->status() == LocationServiceStatus::Initializing && left > 0) {
        co_await eng::WaitForSecondsRealtime(1);
        --left;
    }
    const LocationServiceStatus status = service->status();
    if (status == LocationServiceStatus::Initializing) {
        DeviceLocationLog()->warn("Timed out");
        service->Stop();
        finish(std::nullopt);
        co_return;
    }
    if (status != LocationServiceStatus::Running) {
        DeviceLocationLog()->warn("Unable to determine device location");
        // Stopped here too, so a failed probe does not leave the service started.
        service->Stop();
        finish(std::nullopt);
        co_return;
    }
    DeviceLocationLog()->info("determine device location");
    finish(Read(*service));
}

}  // namespace Brevik
