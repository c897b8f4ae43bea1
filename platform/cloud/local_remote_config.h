#pragma once
// The local backend's remote configuration. The operator's values are one JSON object in
// "<folder>/remote_config.json" (key -> text, number, bool, or any JSON value, which reads
// as its JSON text). The device's copy (fetched and active values, last fetch) lives in
// "<folder>/device/remote_config.json", so a later run starts from what was activated.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/dispatcher.h"
#include "platform/cloud/fault_script.h"
#include "platform/cloud/remote_config.h"

namespace eng::cloud {

class LocalRemoteConfig final : public RemoteConfig {
  public:
    struct Setup {
        std::filesystem::path operatorFile;
        std::filesystem::path deviceFile;
        std::shared_ptr<Dispatcher> dispatcher;
        std::shared_ptr<FaultScript> faults;
        double latencySeconds = 0;
        std::function<std::chrono::system_clock::time_point()> utcNow;
        std::function<void(const std::string&)> report;
    };
    explicit LocalRemoteConfig(Setup setup);

    void SetDefaults(const std::map<std::string, std::string>& defaults) override;
    void Fetch(std::chrono::seconds cacheExpiration,
               std::function<void(const Error&)> done) override;
    void Activate(std::function<void(const Result<bool>&)> done) override;
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;
    FetchInfo GetInfo() const override;

    // Writes the operator's file (tests, tools); values as in the file.
    void WriteOperatorValues(const nlohmann::json& values) const;

  private:
    using Values = std::map<std::string, std::string>;
    std::chrono::system_clock::time_point Now() const;
    void LoadDevice();
    void SaveDevice() const;  // under the lock; logs a failure
    Result<Values> ReadOperatorFile() const;

    Setup setup_;
    mutable std::mutex mutex_;
    Values defaults_;
    Values fetched_;
    Values active_;
    bool haveFetched_ = false;
    FetchInfo info_;
};

}  // namespace eng::cloud
