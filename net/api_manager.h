#pragma once
// ApiManager: the request layer's queue, a scene singleton stepped every frame: requests
// run one at a time in the order queued. Its shared state (the request meta, the latest
// reply's meta, the cipher) belongs to the current Runtime.
//  - Initialize(meta) sets the request meta; SetCryptoInfo(key, iv) the AES-128 cipher
//    (both texts 16 bytes, else no cipher: encrypted sends then fail).
//  - Request(req, ok, error) queues a request. Its reply is decoded with the meta fixed
//    at queuing: a reply that does not decode (Base64, padding, MessagePack, JSON, wrong
//    type, or encryption ON without a cipher) reaches the error call-back as a
//    WebRequestErrorException with the HTTP status and the reason; a packet whose info
//    code is not 0 too, with that code and its msg. Otherwise the request meta takes the
//    session and token from the reply, the server clock its time, and the success
//    call-back the reply.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "app/mono_singleton.h"
#include "foundation/time/server_clock.h"
#include "net/api_codec.h"
#include "net/api_meta.h"
#include "net/api_operation.h"
#include "net/api_packets.h"
#include "net/web_request_error_exception.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Api {

class IApiRequest {
  public:
    virtual ~IApiRequest() = default;
    virtual std::string Url() const = 0;
    virtual bool IsPost() const { return false; }
    // The reply as JSON, nullopt without one.
    virtual std::optional<nlohmann::json> GetResponseJson() const = 0;
    virtual ApiRequestMeta& GetRequestMeta();
    // The type's name for logs.
    virtual std::string TypeName() const = 0;
};

class ApiManager : public Util::MonoSingleton<ApiManager> {
  public:
    static void Initialize(ApiRequestMeta meta);
    static void SetCryptoInfo(std::string_view key, std::string_view iv);
    static std::string GetIvFromUid(std::string_view uid) { return IvFromUid(uid); }
    static const CipherKey* Cipher();
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes) {
        return EncryptBytes(Cipher(), bytes);
    }
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> bytes) {
        return DecryptBytes(Cipher(), bytes);
    }
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& value, const ApiRequestMeta& meta) {
        return EncodePacket(value, meta.packetProtocolCode(), meta.packetEncryptCode(), Cipher());
    }
    template <class T>
    static void Deserialize(std::span<const std::uint8_t> bytes, const ApiRequestMeta& meta, T& out) {
        DecodePacketInto(bytes, meta.packetProtocolCode(), meta.packetEncryptCode(), Cipher(), out);
    }
    static std::string ReadableText(std::span<const std::uint8_t> bytes, bool isJson) {
        return ToReadableText(bytes, isJson);
    }

    static ApiRequestMeta& requestMeta();
    static ApiResponseMeta& responseMeta();

    virtual int RetryCount() const { return 3; }
    virtual int TimeoutSeconds() const { return 10; }
    virtual void OnInitialize() {}
    virtual void OnRequestError(const WebRequestErrorException&) {}

    template <class TReq, class TRes>
    static std::shared_ptr<ApiOperation> Request(
        std::shared_ptr<TReq> request, std::function<void(const TRes&)> success = {},
        std::function<void(const WebRequestErrorException&)> error = {});

    bool isBusy() const { return !operations.empty(); }
    const std::vector<std::shared_ptr<ApiOperation>>& Operations() const { return operations; }

    void Update() override;
    void OnDestroy() override;

    static void Fail(const WebRequestErrorException& e,
                     const std::function<void(const WebRequestErrorException&)>& error);

  private:
    static std::shared_ptr<ApiOperation> Queue(std::shared_ptr<IApiRequest> request,
                                               const ApiRequestMeta& meta,
                                               std::optional<std::vector<std::uint8_t>> body);
    std::vector<std::shared_ptr<ApiOperation>> operations;
};

template <class TReq, class TRes>
std::shared_ptr<ApiOperation> ApiManager::Request(
    std::shared_ptr<TReq> request, std::function<void(const TRes&)> success,
    std::function<void(const WebRequestErrorException&)> error) {
    ApiRequestMeta& meta = request->GetRequestMeta();
    std::optional<std::vector<std::uint8_t>> body;
    std::optional<WebRequestErrorException> encodeError;
    if (request->IsPost()) {
        try {
            body = Serialize(static_cast<const TReq&>(*request), meta);
        } catch (const std::exception& e) {
            // Never a plaintext body: the request fails as a reply that does not decode.
            encodeError.emplace(0, e.what());
            body = std::vector<std::uint8_t>{};
        }
    }
    auto op = Queue(request, meta, std::move(body));
    std::weak_ptr<ApiOperation> weak = op;
    if (encodeError) {
        // Nothing is sent: the error is the operation's outcome.
        op->attemptsLeft = 0;
        op->Error = encodeError->Text();
    }
    op->Completed.push_back([weak, request, success, error](
                                const std::shared_ptr<eng::web::WebRequest>& web, IApiRequest&) {
        auto self = weak.lock();
        if (!self) return;
        const int status = web ? web->responseCode() : 0;
        if (!self->Error.empty()) {
            Fail(WebRequestErrorException(status, self->Error), error);
            return;
        }
        HeaderList headers;
        if (web)
            for (const auto& h : web->GetResponseHeaders()) headers.push_back(h);
        responseMeta().ApplyHeaders(headers);
        auto reply = std::make_shared<TRes>();
        try {
            Deserialize(web ? web->data() : std::span<const std::uint8_t>{}, self->meta(), *reply);
        } catch (const std::exception& e) {
            self->Error = e.what();
            Fail(WebRequestErrorException(status, self->Error), error);
            return;
        }
        reply->ApplyMeta(responseMeta());
        if constexpr (std::is_base_of_v<ApiResponsePacket, TRes>) {
            const auto& info = reply->Info();
            if (info.code != ApiErrorCode::NONE) {
                WebRequestErrorException e(static_cast<std::int64_t>(info.code), info.msg);
                self->Error = e.Message();
                Fail(e, error);
                return;
            }
            requestMeta().ApplyResponseInfo(info);
            ServerClock::SetServerTime(info.serverTime);
        }
        request->SetResponse(reply);
        if (success) success(*reply);
        for (auto& f : self->Finished)
            if (f) f();
    });
    return op;
}

// A typed request: its own described members are its body. LastResponse is the latest
// reply of the closed type in the current Runtime.
template <class TReq, class TRes>
class ApiRequestBase : public IApiRequest, public std::enable_shared_from_this<TReq> {
  public:
    using ResponseType = TRes;

    std::shared_ptr<ApiOperation> Request(
        std::function<void(const TRes&)> success = {},
        std::function<void(const WebRequestErrorException&)> error = {}) {
        return ApiManager::Request<TReq, TRes>(
            std::static_pointer_cast<TReq>(this->shared_from_this()), std::move(success),
            std::move(error));
    }

    void SetResponse(std::shared_ptr<TRes> reply) {
        Response = reply;
        LastResponseSlot() = std::move(reply);
    }
    std::optional<nlohmann::json> GetResponseJson() const override {
        if (!Response) return std::nullopt;
        return eng::codec::ToJson(*Response);
    }
    static std::shared_ptr<TRes> LastResponse() { return LastResponseSlot(); }

    std::shared_ptr<TRes> Response;

  private:
    struct Slot {
        std::shared_ptr<TRes> value;
    };
    static std::shared_ptr<TRes>& LastResponseSlot();
};

}  // namespace Brevik::Api

#include "platform/runtime/runtime.h"

template <class TReq, class TRes>
std::shared_ptr<TRes>& Brevik::Api::ApiRequestBase<TReq, TRes>::LastResponseSlot() {
    return eng::Runtime::Current()->Service<Slot>().value;
}
