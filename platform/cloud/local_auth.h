#pragma once
// The local backend's sign-in. Accounts live in "<folder>/accounts.json" (passwords only
// as salted PBKDF2-SHA256 hashes); the signed-in user of this device in its session file
// (Setup::sessionFile, by default "<folder>/session.json"). Every file is checked member by member when loaded: a broken
// one (not JSON, a member of the wrong type) is kept aside and reported, never used and
// never silently overwritten. Each sign-in records that the user proved this device
// (Setup::deviceId): the database lets only such a user claim the device's owner key.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "platform/cloud/auth.h"
#include "platform/cloud/dispatcher.h"
#include "platform/cloud/fault_script.h"

namespace eng::cloud {

class LocalAuth final : public Auth {
  public:
    struct Setup {
        std::filesystem::path folder;
        std::shared_ptr<Dispatcher> dispatcher;
        std::shared_ptr<FaultScript> faults;
        double latencySeconds = 0;
        std::function<std::chrono::system_clock::time_point()> utcNow;
        std::uint64_t seed = 0;
        std::function<void(const std::string&)> report;
        // This device's id; empty: sign-ins prove no device.
        std::string deviceId;
        // Where this device keeps its session; empty: "<folder>/session.json".
        std::filesystem::path sessionFile;
    };
    explicit LocalAuth(Setup setup);

    std::optional<User> currentUser() const override;
    void SignInAnonymously(UserCallback done) override;
    void SignInWithEmailAndPassword(std::string email, std::string password,
                                    UserCallback done) override;
    void CreateUserWithEmailAndPassword(std::string email, std::string password,
                                        UserCallback done) override;
    void SignOut() override;

    // The signed-in user's id, for the database's access rules.
    std::optional<std::string> currentUid() const;
    // Whether `uid` has signed in on the device `deviceId`.
    bool HasProvedDevice(const std::string& uid, const std::string& deviceId) const;

  private:
    void Submit(Operation op, UserCallback done, std::function<Result<User>()> work);
    // `problem` tells what is wrong with a parsed file (empty: fine).
    std::optional<nlohmann::json> LoadFile(
        const std::filesystem::path& path,
        const std::function<std::string(const nlohmann::json&)>& problem);
    // Under the lock: records that `uid` proved this device; throws StorageError.
    void RecordDevice(const std::string& uid);
    // Under the lock; throws StorageError.
    void SaveAccounts(const nlohmann::json& accounts) const;
    void SaveSession(const std::optional<User>& user) const;
    std::string NewUid();
    Result<User> SignIn(const User& user);

    Setup setup_;
    std::filesystem::path accountsFile_;
    std::filesystem::path sessionFile_;
    mutable std::mutex mutex_;
    nlohmann::json accounts_;  // {"users": {uid: {...}}}
    std::optional<User> current_;
    std::mt19937_64 random_;
    std::string block_;  // why files cannot be written (unreadable and not kept aside)
};

}  // namespace eng::cloud
