#include "net/cloud_backend.h"

#include "app/routine_host.h"
#include "data/game_settings.h"
#include "foundation/time/remote_config_manager.h"
#include "net/remote_switches.h"
#include "platform/cloud/frame_loop_executor.h"
#include "platform/cloud/local_backend.h"
#include "platform/cloud/local_backend_settings.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

constexpr const char* kHostName = "CloudBackend";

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

}  // namespace Brevik
