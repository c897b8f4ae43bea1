#include "net/cloud_backend.h"

#include <exception>
#include <utility>

#include "app/app_uid.h"
#include "app/network_loading_indicator.h"
#include "app/routine_host.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "foundation/time/remote_config_manager.h"
#include "net/remote_switches.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/cloud/frame_loop_executor.h"
#include "platform/cloud/local_backend.h"
#include "platform/cloud/local_backend_settings.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "player/user_data.h"

namespace Brevik {

namespace {

constexpr const char* kHostName = "CloudBackend";

auto Log() {
    return eng::log::Get("CloudBackend");
}

// The overlay is a nicety: a run without its template still saves.
void ShowOverlay(bool show) {
    try {
        auto& overlay = GameContext::NetworkLoading();
        if (show)
            overlay.Show();
        else if (overlay.IsShowing())
            overlay.Hide();
    } catch (const std::exception& e) {
        Log()->warn("network overlay: {}", e.what());
    }
}

}  // namespace

CloudBackend::CloudBackend()
    : remoteConfig_(std::make_unique<RemoteConfigManager>(
          [this]() -> eng::cloud::RemoteConfig* {
              return backend_ ? &backend_->RemoteConfig() : nullptr;
          },
          [this] { return GetHost(); })) {}

CloudBackend::~CloudBackend() = default;

eng::Task<> CloudBackend::Initialize() {
    if (!backend_) {
        eng::Runtime* runtime = eng::Runtime::Current();
        eng::cloud::LocalBackendOptions options =
            eng::cloud::LocalBackendOptionsFromSettings(GameSettings::Current().settings());
        options.executor = eng::cloud::FrameLoopExecutor(*runtime);
        const eng::Clock* clock = &runtime->clock();
        options.utcNow = [clock] { return clock->UtcNow(); };
        options.monotonicSeconds = [clock] { return clock->Monotonic(); };
        // The player's nodes are keyed by the app uid: signing in here proves that key.
        if (options.deviceId.empty()) {
            try {
                options.deviceId = AppUid::Get();
            } catch (const std::exception& e) {
                Log()->error("the backend starts without the app uid: {}", e.what());
            }
        }
        backend_ = std::make_shared<eng::cloud::LocalBackend>(
            runtime->application().persistentDataPath() / "cloud", std::move(options));
    }
    // The dependency check, sign-in and database root come with the backend client itself;
    // until then there is nothing to wait for.
    initialized_ = true;
    remoteConfig_->FetchIfDue();
    co_return;
}

void CloudBackend::UseBackend(std::shared_ptr<eng::cloud::Backend> backend) {
    backend_ = std::move(backend);
}

eng::cloud::Functions* CloudBackend::GetFunctions() const {
    return backend_ ? &backend_->Functions() : nullptr;
}

Util::RoutineHost* CloudBackend::GetHost() {
    if (Util::RoutineHost* host = host_.get()) return host;
    if (eng::Runtime::Current() == nullptr) return nullptr;
    eng::GameObject* go = eng::GameObject::Create(kHostName);
    eng::Object::DontDestroyOnLoad(go);
    Util::RoutineHost* host = go->AddComponent<Util::RoutineHost>();
    host_ = eng::Ref<Util::RoutineHost>(host);
    return host;
}

std::shared_ptr<const RemoteSwitches> CloudBackend::GetSwitches() const {
    return remoteConfig_->GetSwitches();
}

bool CloudBackend::IsSignedIn() const {
    return backend_ && backend_->Auth().isSignedIn();
}

void CloudBackend::SaveUserInfo(const UserData& data, std::function<void(bool)> done) {
    SaveUserInfoText(UserData::FormToText(data.GetDto()), std::move(done));
}

void CloudBackend::SaveUserInfoText(std::string formText, std::function<void(bool)> done) {
    if (!done) done = [](bool) {};
    std::string uid;
    try {
        uid = AppUid::Get();
    } catch (const std::exception& e) {
        Log()->error("no app uid for the server copy: {}", e.what());
    }
    if (!initialized_ || !backend_ || uid.empty()) {
        done(false);
        return;
    }
    auto node =
        backend_->Database().GetRootReference().Child(std::string(kUserInfoNode) + "/" + uid);
    ShowOverlay(true);
    node.SetValue(nlohmann::json(std::move(formText)),
                  [done = std::move(done)](const eng::cloud::Error& error) {
                      ShowOverlay(false);
                      if (!error.ok())
                          Log()->error("the server copy was not written: {}", error.message());
                      done(error.ok());
                  });
}

}  // namespace Brevik
