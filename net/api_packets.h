#pragma once
// Reply records of the request layer: the info block every reply packet carries and the
// packet base. One wire definition for the game's client and the local service: JSON by
// member name, MessagePack by integer key (the packet's info under key 0, a subclass's
// members from key 1 on).
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"
#include "net/api_codes.h"
#include "platform/codec/fields.h"

namespace Brevik::Api {

class ApiResponseMeta;

class IApiResponse {
  public:
    virtual ~IApiResponse() = default;
    virtual void ApplyMeta(const ApiResponseMeta& meta) = 0;
    // What ResponseMetaApplier calls.
    void ReceiveMeta(const ApiResponseMeta& meta) { ApplyMeta(meta); }
};

class ApiResponseInfo : public IApiResponse {
  public:
    ApiErrorCode code = ApiErrorCode::NONE;
    std::string msg;
    std::string requestId;
    bool isNewSession = false;
    std::string sessionId;
    std::string token;
    // Seconds since 1970-01-01 00:00 UTC.
    std::int64_t serverTime = 0;
    bool isRetrySignal = false;
    // Not on the wire: serverTime as a clock in the meta's zone shows it.
    Util::DateTime serverDateTime{};

    void ApplyMeta(const ApiResponseMeta& meta) override;
};
constexpr auto EngFields(eng::codec::Tag<ApiResponseInfo>) {
    using eng::codec::Member;
    return eng::codec::Numbered(0, Member("code", &ApiResponseInfo::code),
                                Member("msg", &ApiResponseInfo::msg),
                                Member("requestId", &ApiResponseInfo::requestId),
                                Member("isNewSession", &ApiResponseInfo::isNewSession),
                                Member("sessionId", &ApiResponseInfo::sessionId),
                                Member("token", &ApiResponseInfo::token),
                                Member("serverTime", &ApiResponseInfo::serverTime),
                                Member("isRetrySignal", &ApiResponseInfo::isRetrySignal));
}

class ApiResponsePacket : public IApiResponse {
  public:
    static constexpr int START_MSG_PACK_MEMBER_ID = 0;
    static constexpr int NUM_PROPERTY_ID = 1;
    static constexpr int START_SUBCLASS_MSG_PACK_MEMBER_ID = 1;

    ApiResponseInfo info;
    ApiResponseInfo& Info() { return info; }
    const ApiResponseInfo& Info() const { return info; }

    void ApplyMeta(const ApiResponseMeta& meta) override;
};
constexpr auto EngFields(eng::codec::Tag<ApiResponsePacket>) {
    using eng::codec::Member;
    return eng::codec::Fields(
        Member("info", &ApiResponsePacket::info).Key(ApiResponsePacket::START_MSG_PACK_MEMBER_ID));
}

}  // namespace Brevik::Api
