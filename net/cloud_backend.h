#pragma once
// CloudBackend: the game's client of the cloud backend (sign-in, realtime database nodes,
// storage, remote configuration, analytics, callable functions). Constructing it makes
// the remote configuration manager and touches no network. Initialize() sets the backend
// up (by default the embedded local backend in "<persistent data>/cloud", delivering on
// its worker thread, completions posted to the frame loop) and completes on the frame
// loop, starting the remote configuration's fetch when it is due; its failure reaches
// whoever awaits it. Frame-loop only.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/task/task.h"

namespace eng::cloud {
class Backend;
class Functions;
}  // namespace eng::cloud

namespace Brevik {

namespace Util {
class RoutineHost;
}

class RemoteConfigManager;
class RemoteSwitches;
class UserData;

class CloudBackend {
  public:
    CloudBackend();
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    eng::Task<> Initialize();
    bool IsInitialized() const { return initialized_; }

    // Uses this backend instead of the local one (tests); before Initialize.
    void UseBackend(std::shared_ptr<eng::cloud::Backend> backend);
    // Null until Initialize (or UseBackend).
    eng::cloud::Backend* GetBackend() const { return backend_.get(); }
    eng::cloud::Functions* GetFunctions() const;

    // The component (on an object kept across scene loads) that runs the backend's routines.
    Util::RoutineHost* GetHost();
    RemoteConfigManager& GetRemoteConfig() { return *remoteConfig_; }
    // The switches applied last (replaced whole by each apply).
    std::shared_ptr<const RemoteSwitches> GetSwitches() const;

    static constexpr const char* kUserInfoNode = "userinfo";
    // Whether the backend's authentication has a current user (false before Initialize).
    bool IsSignedIn() const;
    // Writes the model's save form (its JSON text, as one text value) to
    // "userinfo/<app unique id>" and calls back once with whether the write succeeded, on
    // the frame loop; not ready (not initialised, no app uid): false at once. The network
    // overlay shows while the write runs.
    void SaveUserInfo(const UserData& data, std::function<void(bool)> done);
    void SaveUserInfoText(std::string formText, std::function<void(bool)> done);

  private:
    bool initialized_ = false;
    std::shared_ptr<eng::cloud::Backend> backend_;
    eng::Ref<Util::RoutineHost> host_;
    std::unique_ptr<RemoteConfigManager> remoteConfig_;
};

}  // namespace Brevik
