#include "net/api_manager.h"

#include "foundation/util/log_channels.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Api {

namespace {

struct SharedState {
    ApiRequestMeta requestMeta;
    ApiResponseMeta responseMeta;
    std::optional<CipherKey> cipher;
};

SharedState& Shared() {
    auto* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("ApiManager: no Runtime");
    return runtime->Service<SharedState>();
}

}  // namespace

ApiRequestMeta& IApiRequest::GetRequestMeta() {
    return ApiManager::requestMeta();
}

void ApiManager::Initialize(ApiRequestMeta meta) {
    auto& s = Shared();
    s.requestMeta = std::move(meta);
    s.responseMeta = ApiResponseMeta{};
    inst()->OnInitialize();
}

void ApiManager::SetCryptoInfo(std::string_view key, std::string_view iv) {
    auto& s = Shared();
    s.cipher = CipherKey::FromTexts(key, iv);
    if (!s.cipher)
        ApiOperationLog()->warn(
            "no cipher (the key and IV must be 16 bytes each): encrypted requests fail");
}

const CipherKey* ApiManager::Cipher() {
    auto& s = Shared();
    return s.cipher ? &*s.cipher : nullptr;
}

ApiRequestMeta& ApiManager::requestMeta() {
    return Shared().requestMeta;
}

ApiResponseMeta& ApiManager::responseMeta() {
    return Shared().responseMeta;
}

std::shared_ptr<ApiOperation> ApiManager::Queue(std::shared_ptr<IApiRequest> request,
                                                const ApiRequestMeta& meta,
                                                std::optional<std::vector<std::uint8_t>> body) {
    ApiManager* manager = inst();
    auto op = std::make_shared<ApiOperation>(request, meta, std::move(body), manager->RetryCount(),
                                             manager->TimeoutSeconds());
    ApiOperationLog()->info("[ApiOperation] Api通信をキューに追加<{}>  : url = {}",
                            request->TypeName(), request->Url());
    manager->operations.push_back(op);
    return op;
}

void ApiManager::Fail(const WebRequestErrorException& e,
                      const std::function<void(const WebRequestErrorException&)>& error) {
    inst()->OnRequestError(e);
    if (error) error(e);
}

void ApiManager::Update() {
    if (operations.empty()) return;
    auto op = operations.front();
    if (!op->Step()) {
        op->Dispose();
        if (!operations.empty() && operations.front() == op) operations.erase(operations.begin());
    }
}

void ApiManager::OnDestroy() {
    // Every queued request still completes once: as a failure.
    auto pending = std::move(operations);
    operations.clear();
    for (auto& op : pending) op->Cancel("Cancelled");
    MonoSingleton<ApiManager>::OnDestroy();
}

}  // namespace Brevik::Api
