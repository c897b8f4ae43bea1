#pragma once
// Remote configuration: operator-set values by key over defaults set by the game.
// Fetch() brings the operator's values to the device (or keeps the ones fetched less than
// `cacheExpiration` ago); Activate() makes the fetched values the ones reads give.
// Reads: the active value, else the default, else an empty text (source Static).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

enum class ValueSource { Static, Default, Remote };

// A value as text; numbers and bools are read from the text.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    const std::string& AsString() const { return text; }
    // 0 when the text is not a number.
    double AsDouble() const;
    // The number truncated toward zero, exact for integer texts; 0 when not a number.
    std::int64_t AsLong() const;
    // true for "1", "true", "t", "yes", "y", "on" (any case); false otherwise.
    bool AsBool() const;
};

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
    // When the last fetch finished (successfully or not); epoch when none did.
    std::chrono::system_clock::time_point lastFetchTime{};
    // When the last successful fetch brought values; epoch when none did.
    std::chrono::system_clock::time_point lastSuccessTime{};
};

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // Values are texts, numbers or bools (kept as their text).
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    virtual void Fetch(std::chrono::seconds cacheExpiration,
                       std::function<void(const Error&)> done) = 0;
    // The call-back gets true when the active values changed.
    virtual void Activate(std::function<void(const Result<bool>&)> done) = 0;

    virtual ConfigValue GetValue(const std::string& key) const = 0;
    std::string GetString(const std::string& key) const { return GetValue(key).AsString(); }
    double GetDouble(const std::string& key) const { return GetValue(key).AsDouble(); }
    std::int64_t GetLong(const std::string& key) const { return GetValue(key).AsLong(); }
    bool GetBool(const std::string& key) const { return GetValue(key).AsBool(); }
    // Keys of the active and default values, sorted.
    virtual std::vector<std::string> GetKeys() const = 0;
    virtual FetchInfo GetInfo() const = 0;
};

}  // namespace eng::cloud
