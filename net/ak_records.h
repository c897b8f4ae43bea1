#pragma once
// The records of the game service's commands: one wire definition shared by the game's
// client and the local service. A request record's described members (own, then
// inherited) become the posted form; a reply record is read from the reply's JSON by
// member name. Optional texts and lists are the nullable ones: unset, they post nothing.
// kTypeName is the record's declared name; a command's request and reply names share a
// stem and end in "Req" and "Res", and that stem keys the client's stored sends.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/fields.h"

namespace Brevik::Network {

enum class ResponseCode : int {
    SUCCESS = 0,
    CLIENT_FAIL = 10,
    NOT_JSON = 11,
    NOT_CONNECTION = 12,
    SYSTEM_ERROR = 99,
    SOURCE_ERROR = 100,
    NOT_FOUND_MASTER_DATA = 101,
    INVALID_REQUEST_DATA = 102,
    COUPON_USED = 800,
    COUPON_PERIOD = 801,
    COUPON_NOT_FOUND = 802,
    WRONG_PARAMETER = 1001,
};

struct APICommand {
    static constexpr std::string_view USE_COUPON = "/vastrel_coupon/use_coupon_vastrel/";
};

// Headers of every send.
struct APIHeaderNames {
    static constexpr std::string_view Token = "token";
    static constexpr std::string_view Language = "Accept-Language";
    // One id per send, kept by its repeats: the service answers a repeat with the reply it
    // stored for the first.
    static constexpr std::string_view RequestId = "request-id";
};

struct AKResponse {
    static constexpr std::string_view kTypeName = "Brevik.Network.AKResponse";

    int result = -1;
    int request = 0;
    std::string result_message;
    std::string json_string;
    std::string req_url;
    // Not on the wire: set on the record of a failure that is being repeated silently
    // (its call-back runs again with the repeat's reply).
    bool isRetrying = false;

    virtual ~AKResponse() = default;
    int ResponsCode() const { return result; }
    bool IsError() const { return result != 0; }
    void WriteError() {}
    // "{json_string} {result} - {req_url}"
    std::string ToString() const;
};
constexpr auto EngFields(eng::codec::Tag<AKResponse>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("result", &AKResponse::result),
                              Member("request", &AKResponse::request),
                              Member("result_message", &AKResponse::result_message));
}

struct APIResponse : AKResponse {};
constexpr auto EngFields(eng::codec::Tag<APIResponse>) {
    return eng::codec::Fields(eng::codec::Base<AKResponse>);
}

struct APIRequest {
    // deviceId: the app's unique id, read at construction (AppUid).
    APIRequest();
    // Without reading the device's id (the service reads records from forms).
    explicit APIRequest(std::optional<std::string> device) : deviceId(std::move(device)) {}
    virtual ~APIRequest() = default;
    std::optional<std::string> deviceId;
    std::optional<std::string> platform = std::string("android");
};
constexpr auto EngFields(eng::codec::Tag<APIRequest>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("deviceId", &APIRequest::deviceId),
                              Member("platform", &APIRequest::platform));
}

struct APIUseCouponReq : APIRequest {
    static constexpr std::string_view kTypeName = "Brevik.Network.APIUseCouponReq";
    using APIRequest::APIRequest;
    std::optional<std::string> coupon_id;
};
constexpr auto EngFields(eng::codec::Tag<APIUseCouponReq>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("coupon_id", &APIUseCouponReq::coupon_id),
                              eng::codec::Base<APIRequest>);
}

struct APIUseCouponRes : APIResponse {
    static constexpr std::string_view kTypeName = "Brevik.Network.APIUseCouponRes";
    int gem = 0;
};
constexpr auto EngFields(eng::codec::Tag<APIUseCouponRes>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("gem", &APIUseCouponRes::gem),
                              eng::codec::Base<APIResponse>);
}

// The stem of a record's declared name: the name without its last 3 characters.
constexpr std::string_view SendKeyOf(std::string_view typeName) {
    return typeName.size() < 3 ? std::string_view{} : typeName.substr(0, typeName.size() - 3);
}

}  // namespace Brevik::Network
