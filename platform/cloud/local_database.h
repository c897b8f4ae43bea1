#pragma once
// The local backend's realtime database: the whole tree in memory, written durably to one
// JSON file on every change (with the owner claims of the access rules), requests served
// through the backend's Dispatcher. Part of LocalBackend; reach it as Backend::Database().
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/access_check.h"
#include "platform/cloud/database.h"
#include "platform/cloud/dispatcher.h"
#include "platform/cloud/fault_script.h"
#include "platform/cloud/push_id.h"

namespace eng::cloud {

class LocalDatabase final : public Database {
  public:
    struct Setup {
        std::filesystem::path file;
        std::shared_ptr<Dispatcher> dispatcher;
        std::shared_ptr<FaultScript> faults;
        double latencySeconds = 0;
        AccessRules rules;
        std::function<std::optional<std::string>()> currentUid;
        std::function<std::chrono::system_clock::time_point()> utcNow;
        std::uint64_t seed = 0;
        // Told of a broken file kept aside, or one that could not be read.
        std::function<void(const std::string&)> report;
        // Whether user `uid` may claim the unclaimed owner key `key`; null: nobody may.
        std::function<bool(const std::string& uid, const std::string& key)> mayClaim;
        // Largest JSON of one write's values, and of the whole database file (bytes);
        // beyond them a write fails with SizeLimitExceeded. Operator writes are not capped.
        std::size_t maxWriteBytes = std::size_t{1} << 20;
        std::size_t maxFileBytes = std::size_t{64} << 20;
    };
    explicit LocalDatabase(Setup setup);

    void GoOnline() override;
    void GoOffline() override;
    bool isOnline() const override;
    void Read(const Path& path, const QuerySpec& query, SnapshotCallback done) override;
    void Write(const Path& path, nlohmann::json value, DoneCallback done) override;
    void Update(const Path& path, std::vector<std::pair<Path, nlohmann::json>> children,
                DoneCallback done) override;
    void Listen(const Path& path, const QuerySpec& query,
                std::shared_ptr<ChildListener> listener) override;
    std::string NewPushKey() override;
    void Deliver(std::function<void()> completion) override;

    // Operator access: no rules, no latency, no faults; listeners hear of it through the
    // delivery policy.
    Error AdminSet(const Path& path, const nlohmann::json& value);
    nlohmann::json AdminGet(const Path& path) const;
    OwnerClaims AdminClaims() const;
    Error AdminGrant(const std::string& ownerKey, const std::string& uid);

  private:
    struct ListenerEntry {
        Path path;
        QuerySpec query;
        std::shared_ptr<ChildListener> listener;
        std::vector<std::string> window;  // keys selected now, sorted by byte order
        bool attached = false;
    };
    using Events = std::vector<std::function<void()>>;

    void Load();
    // Writes tree and claims; throws StorageError, or FileTooLarge when `capped` and the
    // file would pass maxFileBytes.
    void Persist(const nlohmann::json& tree, const OwnerClaims& claims, bool capped = false) const;
    void Apply(std::vector<std::pair<Path, nlohmann::json>> writes, std::optional<std::string> uid,
               DoneCallback done, const std::string& what);
    void SubmitWrite(Operation op, const Path& path,
                     std::vector<std::pair<Path, nlohmann::json>> writes, DoneCallback done);
    // Under the lock: events for every listener whose selection gained children.
    Events CollectEvents();
    void HandAll(Events& events);

    Setup setup_;
    AccessCheck access_;
    PushIdGenerator pushIds_;
    mutable std::mutex mutex_;
    nlohmann::json tree_ = nlohmann::json::object();
    OwnerClaims claims_;
    // Why writes are refused (the file could not be read nor kept aside); empty when fine.
    std::string writeBlock_;
    std::vector<ListenerEntry> listeners_;
};

}  // namespace eng::cloud
