#pragma once
// The request layer's metadata. ApiResponseMeta holds the five codes a reply's headers may
// set; ApiRequestMeta adds what every request sends. Header names compare without regard
// to case (as HTTP says); values compare exactly ("ON" is not "on").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/api_codes.h"
#include "platform/codec/fields.h"

namespace Brevik::Api {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class ApiResponseInfo;

class ApiResponseMeta {
  public:
    virtual ~ApiResponseMeta() = default;

    ContentTypeCode contentTypeCode() const { return m_ContentTypeCode; }
    void set_contentTypeCode(ContentTypeCode v) { m_ContentTypeCode = v; }
    LanguageCode languageCode() const { return m_LanguageCode; }
    void set_languageCode(LanguageCode v) { m_LanguageCode = v; }
    TimeZoneCode timeZoneCode() const { return m_TimeZoneCode; }
    void set_timeZoneCode(TimeZoneCode v) { m_TimeZoneCode = v; }
    PacketEncryptCode packetEncryptCode() const { return m_PacketEncryptCode; }
    void set_packetEncryptCode(PacketEncryptCode v) { m_PacketEncryptCode = v; }
    PacketProtocolCode packetProtocolCode() const { return m_PacketProtocolCode; }
    void set_packetProtocolCode(PacketProtocolCode v) { m_PacketProtocolCode = v; }

    // "Content-Type", "packet-encrypt", "time-zone-code", "language-code",
    // "packet-protocol": a header whose value is a key of its table sets its code.
    virtual void ApplyHeaders(const HeaderList& headers);

    ContentTypeCode m_ContentTypeCode = ContentTypeCode::JSON_UTF8;
    LanguageCode m_LanguageCode = LanguageCode::EN;
    TimeZoneCode m_TimeZoneCode = TimeZoneCode::UTC;
    PacketEncryptCode m_PacketEncryptCode = PacketEncryptCode::OFF;
    PacketProtocolCode m_PacketProtocolCode = PacketProtocolCode::JSON;
};
constexpr auto EngFields(eng::codec::Tag<ApiResponseMeta>) {
    using eng::codec::Member;
    return eng::codec::Fields(Member("m_ContentTypeCode", &ApiResponseMeta::m_ContentTypeCode),
                              Member("m_LanguageCode", &ApiResponseMeta::m_LanguageCode),
                              Member("m_TimeZoneCode", &ApiResponseMeta::m_TimeZoneCode),
                              Member("m_PacketEncryptCode", &ApiResponseMeta::m_PacketEncryptCode),
                              Member("m_PacketProtocolCode", &ApiResponseMeta::m_PacketProtocolCode));
}

class ApiRequestMeta : public ApiResponseMeta {
  public:
    // The header list, refilled in the wire order (the same object each time); empty
    // values included (the queue sends only the others).
    virtual const HeaderList& BuildHeaders();
    // A new session's id, and a token when the reply carries one.
    void ApplyResponseInfo(const ApiResponseInfo& info);

    // The meta's JSON form for the device's preferences: without the token and the
    // session id, which are credentials.
    std::string ToSavedJson() const;
    // Reads a saved form; missing members keep the defaults. Throws on broken text.
    static ApiRequestMeta FromSavedJson(std::string_view text);

    PlatformCode m_Platform = PlatformCode::UNKNOWN;
    std::string m_Uid;
    std::string m_PlayerId;
    std::string m_AppId;
    std::string m_AppVersion;
    std::string m_MasterDataVersion;
    std::string m_ResourceVersion;
    std::optional<std::string> requestId;
    std::string m_SessionId;
    std::string m_Token;
    HeaderList headers;
    int m_DebugErrorCode = 0;
    int m_DebugResponseDelay = 0;
};
constexpr auto EngFields(eng::codec::Tag<ApiRequestMeta>) {
    using eng::codec::Member;
    return eng::codec::Fields(eng::codec::Base<ApiResponseMeta>,
                              Member("m_Platform", &ApiRequestMeta::m_Platform),
                              Member("m_Uid", &ApiRequestMeta::m_Uid),
                              Member("m_PlayerId", &ApiRequestMeta::m_PlayerId),
                              Member("m_AppId", &ApiRequestMeta::m_AppId),
                              Member("m_AppVersion", &ApiRequestMeta::m_AppVersion),
                              Member("m_MasterDataVersion", &ApiRequestMeta::m_MasterDataVersion),
                              Member("m_ResourceVersion", &ApiRequestMeta::m_ResourceVersion),
                              Member("m_SessionId", &ApiRequestMeta::m_SessionId),
                              Member("m_Token", &ApiRequestMeta::m_Token),
                              Member("m_DebugErrorCode", &ApiRequestMeta::m_DebugErrorCode),
                              Member("m_DebugResponseDelay", &ApiRequestMeta::m_DebugResponseDelay));
}

// The first header of that name, compared without regard to case.
std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name);

}  // namespace Brevik::Api
