/*
 * Simulates a location device as a small state machine driven by a script. Start schedules the
 * outcome through the Delivery, and a generation number lets Stop outdate a start that is still
 * pending. MoveTo changes the scripted fix and, while running, the reported one as well. Scripts
 * can also be built from settings, with range checks on the position and accuracy.
 */
#include "platform/services/local_location_service.h"

#include <chrono>

#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace eng::services {

std::string_view ToString(LocationServiceStatus status) {
    switch (status) {
        case LocationServiceStatus::Stopped:
            return "Stopped";
        case LocationServiceStatus::Initializing:
            return "Initializing";
        case LocationServiceStatus::Running:
            return "Running";
        case LocationServiceStatus::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

LocalLocationService::LocalLocationService(Delivery& delivery) : delivery_(&delivery) {}

// Seconds since the system clock's epoch, with the fraction kept.
double LocalLocationService::NowSeconds() const {
    const auto now = delivery_->runtime().clock().UtcNow();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

// Both distances are ignored: the script alone decides the fix. A start is accepted from Stopped
// and also from Failed, which allows a retry.
void LocalLocationService::Start(float, float) {
    if (status_ == LocationServiceStatus::Initializing || status_ == LocationServiceStatus::Running)
        return;
    ++starts_;
    status_ = LocationServiceStatus::Initializing;
    // With Start, Stop, Start on a new service the first start holds 1 and the counter reaches 3,
    // so only the second start's delivery takes effect.
    const int generation = ++generation_;
    // The copy fixes this start's outcome now; a script change or MoveTo during start-up counts
    // from the next Start.
    const Script script = script_;
    delivery_->After(script.startup, lifetime_, [this, generation, script] {
        if (generation != generation_) return;  // stopped meanwhile
        if (script.fails || !script.enabledByUser) {
            // last_ is not touched on failure, so lastData() still returns the fix from before.
            status_ = LocationServiceStatus::Failed;
            return;
        }
        last_ = script.fix;
        last_.timestamp = NowSeconds();
        status_ = LocationServiceStatus::Running;
    });
}

void LocalLocationService::Stop() {
    // Moves the number on even when nothing is pending, which does no harm. The last fix stays
    // readable after the stop.
    ++generation_;
    status_ = LocationServiceStatus::Stopped;
}

void LocalLocationService::MoveTo(LocationInfo fix) {
    // Stored in the script in every state, so a later Start begins at this position.
    script_.fix = fix;
    if (status_ != LocationServiceStatus::Running) return;
    last_ = fix;
    last_.timestamp = NowSeconds();
}

LocalLocationService::Script LocalLocationService::ScriptFromSettings(const Settings& settings,
                                                                      std::string_view prefix,
                                                                      Script base) {
    const std::string p(prefix);
    base.enabledByUser = settings.GetBool(p + ".enabledByUser", base.enabledByUser);
    base.fails = settings.GetBool(p + ".fails", base.fails);
    base.startup.frames = settings.GetInt(p + ".startupFrames", base.startup.frames);
    base.startup.seconds = settings.GetDouble(p + ".startupSeconds", base.startup.seconds);
    base.fix.latitude = static_cast<float>(settings.GetDouble(p + ".latitude", base.fix.latitude));
    base.fix.longitude =
        static_cast<float>(settings.GetDouble(p + ".longitude", base.fix.longitude));
    base.fix.altitude = static_cast<float>(settings.GetDouble(p + ".altitude", base.fix.altitude));
    // One key sets both accuracies; without it both take base's horizontal value.
    const float accuracy =
        static_cast<float>(settings.GetDouble(p + ".accuracy", base.fix.horizontalAccuracy));
    base.fix.horizontalAccuracy = accuracy;
    base.fix.verticalAccuracy = accuracy;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The checks see the merged values, so an out-of-range base throws as well.
    if (!(base.fix.latitude >= -90 && base.fix.latitude <= 90))
        throw SettingsError("setting " + p + ".latitude must be within [-90, 90]");
    if (!(base.fix.longitude >= -180 && base.fix.longitude <= 180))
        throw SettingsError("setting " + p + ".longitude must be within [-180, 180]");
    if (!(accuracy >= 0)) throw SettingsError("setting " + p + ".accuracy must not be negative");
    return base;
}

LocalLocationService::Script LocalLocationService::ScriptFromSettings(const Settings& settings,
                                                                      std::string_view prefix) {
    return ScriptFromSettings(settings, prefix, Script{});
}

}  // namespace eng::services
