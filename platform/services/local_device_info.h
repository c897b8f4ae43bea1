#pragma once
// The device facts the game runs on by default. The unique identifier is made once, a
// random GUID (8-4-4-4-12 lower-case hex), and kept in "<persistent data>/device_id";
// later runs on the same folder read it back. A stored text that is not such a GUID is
// kept aside ("device_id.corrupt-<time>"), reported, and a new one made; a file that
// cannot be read, or a new id that cannot be stored, throws storage::StorageError (nothing
// is kept in memory then, so the next call tries again). Without a persistent data path
// the id lives for the run only. Reachability is the web kit's, of the same Runtime.
// The UTC offset is the host's own time zone at the run's clock unless one is set (the
// setting "device.utcOffsetMinutes", or SetUtcOffsetMinutes; within +-14 h).
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/device_info.h"

namespace eng {
class Runtime;
class Settings;
}  // namespace eng

namespace eng::services {

class LocalDeviceInfo final : public DeviceInfo {
  public:
    struct Facts {
        std::string systemLanguage = "English";
        std::string deviceModel = "Generic Linux device";
        std::string operatingSystem = "Linux";
        int buildNumber = 1;
        // Unset: the host's zone.
        std::optional<int> utcOffsetMinutes;
    };
    static constexpr int kMaxUtcOffsetMinutes = 14 * 60;

    explicit LocalDeviceInfo(Runtime& runtime);

    std::string systemLanguage() const override { return facts_.systemLanguage; }
    std::string deviceUniqueIdentifier() override;
    std::string deviceModel() const override { return facts_.deviceModel; }
    std::string operatingSystem() const override { return facts_.operatingSystem; }
    std::string appVersion() const override;
    int buildNumber() const override { return facts_.buildNumber; }
    web::Reachability internetReachability() const override;
    int utcOffsetMinutes() const override;
    std::chrono::system_clock::time_point localNow() const override;
    // std::out_of_range beyond +-14 h (nothing changes); nullopt goes back to the host's zone.
    void SetUtcOffsetMinutes(std::optional<int> minutes);

    Facts& facts() { return facts_; }
    void SetFacts(Facts facts) { facts_ = std::move(facts); }

    static constexpr std::string_view kFileName = "device_id";
    static bool IsGuid(std::string_view text);
    static std::string NewGuid();

    // Reads "<prefix>.<language|model|operatingSystem|buildNumber>" over `base`.
    static Facts FactsFromSettings(const Settings& settings, std::string_view prefix);
    static Facts FactsFromSettings(const Settings& settings, std::string_view prefix, Facts base);

  private:
    Runtime* runtime_;
    Facts facts_;
    std::optional<std::string> id_;
};

}  // namespace eng::services
