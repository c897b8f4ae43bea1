#pragma once
// The location service the game runs on by default: a scripted device. Start() goes to
// Initializing at once and, after the scripted start-up latency, to Running with the
// scripted fix (its timestamp the Runtime's UTC time then), or to Failed when the script
// says so or location is not enabled by the user. Start while Initializing or Running
// does nothing. MoveTo() gives a new fix while Running.
#include <string_view>

#include "platform/services/delivery.h"
#include "platform/services/latency.h"
#include "platform/services/location_service.h"

namespace eng {
class Settings;
}

namespace eng::services {

class LocalLocationService final : public LocationService {
  public:
    struct Script {
        bool enabledByUser = true;
        bool fails = false;
        Latency startup{2, 0};
        LocationInfo fix{};  // timestamp ignored
    };

    explicit LocalLocationService(Delivery& delivery);

    bool isEnabledByUser() const override { return script_.enabledByUser; }
    void Start(float desiredAccuracyMeters = 10, float updateDistanceMeters = 10) override;
    void Stop() override;
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return last_; }

    Script& script() { return script_; }
    void SetScript(Script script) { script_ = std::move(script); }
    void MoveTo(LocationInfo fix);
    int startCount() const { return starts_; }

    // Reads "<prefix>.<enabledByUser|fails|startupFrames|startupSeconds|latitude|longitude|
    // altitude|accuracy>" over `base`.
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix);
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix,
                                     Script base);

  private:
    double NowSeconds() const;

    Delivery* delivery_;
    Script script_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationInfo last_{};
    int generation_ = 0;
    int starts_ = 0;
    Lifetime lifetime_;
};

}  // namespace eng::services
