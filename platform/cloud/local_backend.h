#pragma once
// The embedded backend the game runs on by default, and tests script. Its files are the
// server's and the device's:
//   server:  database.json       the realtime database tree and owner claims (durable)
//            accounts.json       accounts (salted password hashes, devices signed in on)
//            storage/<path>      storage objects            analytics.jsonl  events
//            remote_config.json  the operator's remote configuration (key -> value)
//            backend.lock        held while a backend has the server folder open
//   device:  session.json        the user signed in on this device
//            device/             this device's copy of the remote configuration, messaging token
// With LocalBackendOptions::serverFolder empty, one folder holds both (the one-folder form);
// otherwise `folder` is the device's and serverFolder the server's, so two devices (two
// device folders) share one server in turns.
// Callable functions (local_functions.h) keep nothing on disk.
// A broken file is kept aside ("<file>.corrupt-<time>") and reported in problems(); a
// file that cannot even be moved makes its service refuse writes rather than overwrite it.
// One LocalBackend opens a server folder at a time (in this process or another): a second
// one throws eng::storage::StorageError naming the folder. A later one sees what an
// earlier one wrote.
//
// Delivery: requests are answered after `latency` (plus scripted delays), database
// requests in the order sent and the other services' in theirs, on the backend's worker
// thread (WorkerThread) or in Poll() (Polled).
// Completions go to `executor` (the game posts them to its frame loop) or, without one,
// run on the answering thread. Faults script failures, silence and delays.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/access_check.h"
#include "platform/cloud/access_rules.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/dispatcher.h"
#include "platform/cloud/executor.h"
#include "platform/cloud/fault_script.h"

namespace eng::cloud {

class LocalAnalytics;
class LocalAuth;
class LocalDatabase;
class LocalFunctions;
class LocalMessaging;
class LocalRemoteConfig;
class LocalStorage;

struct LocalBackendOptions {
    Delivery delivery = Delivery::WorkerThread;
    std::chrono::milliseconds latency{0};
    Executor executor;
    // Times latency in Polled mode (seconds, never going back); null: a steady clock. Pass
    // the game's monotonic clock so that a manual clock drives it in tests.
    std::function<double()> monotonicSeconds;
    // Wall clock for push keys, fetch times and event times; null: the system clock.
    std::function<std::chrono::system_clock::time_point()> utcNow;
    AccessRules rules;
    // This device's id (the device info's unique identifier): signing in here proves it,
    // and only a user who proved a device may claim the owner key it names. Empty: no
    // owner key can be claimed except through handover or AdminGrant.
    std::string deviceId;
    // Largest JSON one database write may carry, and largest database file, in bytes.
    std::size_t maxWriteBytes = std::size_t{1} << 20;
    std::size_t maxDatabaseBytes = std::size_t{64} << 20;
    // Non-zero: reproducible ids and keys (tests).
    std::uint64_t seed = 0;
    // The server's files, apart from the device's (see above); empty: one folder for both.
    std::filesystem::path serverFolder;
};

class LocalBackend final : public Backend {
  public:
    // Creates the folders when missing. Throws eng::storage::StorageError when it cannot or
    // when another backend has the server folder open, std::invalid_argument for invalid
    // rules.
    explicit LocalBackend(std::filesystem::path folder, LocalBackendOptions options = {});
    // Requests not answered yet are dropped without completing.
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    void CheckDependencies(std::function<void(const Error&)> done) override;
    cloud::Auth& Auth() override;
    cloud::Database& Database() override;
    cloud::Storage& Storage() override;
    cloud::RemoteConfig& RemoteConfig() override;
    cloud::Analytics& Analytics() override;
    cloud::Messaging& Messaging() override;
    cloud::Functions& Functions() override;
    // The local functions, to define more of them (see local_functions.h).
    LocalFunctions& localFunctions() { return *functions_; }

    // Polled delivery: answers the requests that are due. Returns how many ran.
    std::size_t Poll();
    // Requests neither answered nor dropped (held offline ones included).
    std::size_t pendingCount() const;

    // Scripted faults (see fault_script.h).
    int AddFault(Fault fault);
    void RemoveFault(int id);
    void ClearFaults();

    // Operator access to the database, bypassing rules, latency and faults.
    Error AdminSet(std::string_view path, const nlohmann::json& value);
    nlohmann::json AdminGet(std::string_view path) const;
    OwnerClaims AdminClaims() const;
    // Adds `uid` to the claim of `ownerKey` (moves an account to another sign-in).
    Error AdminGrant(const std::string& ownerKey, const std::string& uid);

    // Writes the operator's remote configuration file (key -> value).
    void WriteRemoteConfig(const nlohmann::json& values);
    std::vector<AnalyticsEvent> RecordedEvents() const;
    void ClearRecordedEvents();
    void DeliverPushMessage(PushMessage message);
    void RefreshPushToken();
    std::string pushToken() const;

    // Files found broken or unreadable at start, one line each.
    std::vector<std::string> problems() const;

    // The device's folder (the one folder in the one-folder form) and the server's.
    const std::filesystem::path& folder() const noexcept { return folder_; }
    const std::filesystem::path& serverFolder() const noexcept { return server_; }
    std::filesystem::path databaseFile() const { return server_ / "database.json"; }
    std::filesystem::path analyticsFile() const { return server_ / "analytics.jsonl"; }
    std::filesystem::path remoteConfigFile() const { return server_ / "remote_config.json"; }
    std::filesystem::path storageFolder() const { return server_ / "storage"; }
    std::filesystem::path sessionFile() const { return folder_ / "session.json"; }

  private:
    class ServerLock;

    std::filesystem::path folder_;
    std::filesystem::path server_;
    std::unique_ptr<ServerLock> lock_;
    LocalBackendOptions options_;
    std::shared_ptr<Dispatcher> dispatcher_;
    std::shared_ptr<FaultScript> faults_;
    std::shared_ptr<std::vector<std::string>> problems_;
    std::shared_ptr<std::mutex> problemsMutex_;
    std::unique_ptr<LocalAuth> auth_;
    std::shared_ptr<LocalDatabase> database_;
    std::unique_ptr<LocalStorage> storage_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalMessaging> messaging_;
    std::unique_ptr<LocalFunctions> functions_;
};

}  // namespace eng::cloud
