#pragma once
// NetworkProcesser: sends a command's record to the game service and handles its reply.
//  - SendProcess stores the send under its key (the record's declared name less 3
//    characters; a new send of a key replaces the stored one), posts the record's form to
//    the base address + command with the headers "token" (setting server.token, never
//    logged), "Accept-Language" and a fresh "request-id", and shows the overlay if asked.
//  - RecvProcess<T> parses the reply (12 "Not Connection" for a failed or unfinished
//    transfer, 11 "Exception JsonMapper" for a body that does not read as T). A first 12
//    of a key is repeated once at once and silently with the same request id (the record
//    says isRetrying); 0 and the allowed codes come back and drop the stored send; 12
//    again opens dlg_network_error (when retry is asked) whose Retry repeats the stored
//    send; other codes show the common OK box. Repeats are counted per key.
//  - The base address (server.baseUrl) must be https, or http on a loopback host; any
//    other is refused with an error line naming the setting, and sends fail as
//    unreachable (12). The time limit is server.timeoutSeconds of real time.
// Stored sends, the repeat key and counters belong to the current Runtime. Frame-loop only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/ak_connection.h"
#include "net/ak_records.h"
#include "net/ak_request.h"
#include "platform/codec/json_record.h"
#include "platform/web/web_form.h"

namespace Brevik::Network {

class NetworkProcesser {
  public:
    static constexpr int RETRY_COUNT_FOR_CONNECTION_ERROR = 1;
    using ResponseCallback = std::function<void(const AKConnection::Transfer&)>;

    struct SendInfo {
        std::string url_;
        std::string apiCommand_;
        eng::web::WebForm param_;
        ResponseCallback responsCallback_;
        bool bShowLoading_ = false;
        // Sent with every repeat of this send.
        std::string requestId_;
    };

    template <class Req>
    static void SendProcess(std::string_view command, const Req& record, ResponseCallback callback,
                            bool showLoading) {
        SendExecute(BaseUrl(), command, record, std::move(callback), showLoading);
    }
    template <class Req>
    static void SendProcessCustomUrl(std::string_view baseUrl, std::string_view command,
                                     const Req& record, ResponseCallback callback,
                                     bool showLoading) {
        SendExecute(baseUrl, command, record, std::move(callback), showLoading);
    }
    template <class Req>
    static void SendExecute(std::string_view baseUrl, std::string_view command, const Req& record,
                            ResponseCallback callback, bool showLoading) {
        SendForm(std::string(SendKeyOf(Req::kTypeName)), baseUrl, command,
                 AKRequest::BuildForm(record), std::move(callback), showLoading);
    }

    template <class T>
    static T RecvProcess(const AKConnection::Transfer& transfer,
                         std::span<const ResponseCode> allowed = {}, bool retry = false,
                         bool moveToTitleOnCancel = false) {
        T record = GetResponse<T>(transfer);
        HandleReply(std::string(SendKeyOf(T::kTypeName)), record, allowed, retry,
                    moveToTitleOnCancel);
        return record;
    }
    template <class T>
    static T RecvProcess(const AKConnection::Transfer& transfer,
                         std::initializer_list<ResponseCode> allowed, bool retry = false,
                         bool moveToTitleOnCancel = false) {
        return RecvProcess<T>(transfer, std::span<const ResponseCode>(allowed.begin(), allowed.size()),
                              retry, moveToTitleOnCancel);
    }

    // Parses a transfer (AKResponse.GetResponse).
    template <class T>
    static T GetResponse(const AKConnection::Transfer& transfer) {
        T record;
        if (!transfer || !transfer->isDone() || !transfer->error().empty() ||
            transfer->result() != eng::web::Result::Success) {
            record.result = static_cast<int>(ResponseCode::NOT_CONNECTION);
            record.result_message = "Not Connection";
        } else {
            const std::string& body = transfer->text();
            try {
                eng::codec::ReadJson(eng::codec::ParseJsonText(body), record);
                record.json_string = body;
                record.req_url = transfer->effectiveUrl();
            } catch (const std::exception&) {
                record = T{};
                record.result = static_cast<int>(ResponseCode::NOT_JSON);
                record.result_message = "Exception JsonMapper";
                record.json_string = body;
                record.req_url = transfer->url();
            }
        }
        record.WriteError();
        return record;
    }

    static void RetryFunction();
    // True when a box was shown (every code but 12).
    static bool CheckCommonServerResponseCode(const AKResponse& response);
    static void MoveTopMsgboxCallback(std::string_view buttonId);
    static void MaintenaceMsgboxCallback(std::string_view buttonId);
    static int GetSendInfoCount();
    static const SendInfo* FindSendInfo(std::string_view key);
    static std::string RetryKey();

    // The checked base address; nullopt when the setting is refused.
    static std::optional<std::string> CheckedBaseUrl(std::string_view url);
    static std::string BaseUrl();

  private:
    static void SendForm(std::string key, std::string_view baseUrl, std::string_view command,
                         eng::web::WebForm form, ResponseCallback callback, bool showLoading);
    static void Transmit(const std::string& key, const SendInfo& info);
    static void HandleReply(const std::string& key, AKResponse& record,
                            std::span<const ResponseCode> allowed, bool retry,
                            bool moveToTitleOnCancel);
};

}  // namespace Brevik::Network
