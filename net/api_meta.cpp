/*
 * Turns request and reply metadata into header lists and back. A reply's headers are looked up by
 * name and their text mapped to codes. On the request side, the fields become headers in a fixed
 * order, and a reply's info block feeds the session id and token back in for the next request.
 */
#include "net/api_meta.h"

#include <algorithm>
#include <cctype>

#include "foundation/time/server_clock.h"
#include "net/api_enum_maps.h"
#include "net/api_packets.h"
#include "platform/codec/json_record.h"
#include "foundation/util/response_meta_applier.h"

namespace Brevik::Api {

namespace {

// The four-iterator std::equal makes names of different length unequal. The casts are needed
// because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A missing header or a value that find doesn't know leaves code as it was, so a default or an
// earlier reply's code stays in force.
template <class E, class Find>
void ApplyCode(const HeaderList& headers, std::string_view name, E& code, Find find) {
    if (auto value = FindHeader(headers, name))
        if (auto found = find(*value)) code = *found;
}

}  // namespace

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

void ApiResponseMeta::ApplyHeaders(const HeaderList& headers) {
    ApplyCode(headers, "Content-Type", m_ContentTypeCode, &ApiEnumMaps::FindContentType);
    ApplyCode(headers, "packet-encrypt", m_PacketEncryptCode, &ApiEnumMaps::FindEncrypt);
    ApplyCode(headers, "time-zone-code", m_TimeZoneCode, &ApiEnumMaps::FindTimeZone);
    ApplyCode(headers, "language-code", m_LanguageCode, &ApiEnumMaps::FindLanguage);
    ApplyCode(headers, "packet-protocol", m_PacketProtocolCode, &ApiEnumMaps::FindProtocol);
}

const HeaderList& ApiRequestMeta::BuildHeaders() {
    // Clearing first keeps a retry from sending each header twice. The returned reference shows
    // the new content after the next call.
    headers.clear();
    auto put = [this](std::string_view name, std::string_view value) {
        headers.emplace_back(std::string(name), std::string(value));
    };
    if (auto t = ApiEnumMaps::ToText(m_ContentTypeCode)) put("Content-Type", *t);
    if (auto t = ApiEnumMaps::ToText(m_LanguageCode)) put("language-code", *t);
    if (auto t = ApiEnumMaps::ToText(m_Platform)) put("platform", *t);
    put("app-id", m_AppId);
    put("app-version", m_AppVersion);
    put("master-data-version", m_MasterDataVersion);
    put("resource-version", m_ResourceVersion);
    if (auto t = ApiEnumMaps::ToText(m_PacketProtocolCode)) put("packet-protocol", *t);
    if (auto t = ApiEnumMaps::ToText(m_PacketEncryptCode)) put("packet-encrypt", *t);
    put("uid", m_Uid);
    put("player-id", m_PlayerId);
    put("session-id", m_SessionId);
    put("token", m_Token);
    if (m_DebugErrorCode > 0) put("debug-error-code", std::to_string(m_DebugErrorCode));
    if (m_DebugResponseDelay > 0)
        put("debug-response-delay", std::to_string(m_DebugResponseDelay));
    return headers;
}

void ApiRequestMeta::ApplyResponseInfo(const ApiResponseInfo& info) {
    // The id is taken even when empty if the session is new, whereas an empty token never replaces
    // the held one.
    if (info.isNewSession) m_SessionId = info.sessionId;
    if (!info.token.empty()) m_Token = info.token;
}

std::string ApiRequestMeta::ToSavedJson() const {
    ApiRequestMeta copy = *this;
    copy.m_Token.clear();
    copy.m_SessionId.clear();
    auto j = eng::codec::ToOrderedJson(copy);
    // Erasing the keys as well as the values leaves no trace of the credentials in the text. The
    // headers list, which can hold the token too, is not among the meta's codec fields.
    j.erase("m_Token");
    j.erase("m_SessionId");
    return j.dump();
}

ApiRequestMeta ApiRequestMeta::FromSavedJson(std::string_view text) {
    ApiRequestMeta meta;
    eng::codec::ReadJson(eng::codec::ParseJsonText(text), meta);
    return meta;
}

void ApiResponseInfo::ApplyMeta(const ApiResponseMeta& meta) {
    // Needs serverTime and the zone code to be set already, so the reply's headers must be applied
    // to the meta first.
    serverDateTime = ServerClock::ToTimeZone(serverTime, meta.timeZoneCode());
}

void ApiResponsePacket::ApplyMeta(const ApiResponseMeta& meta) {
    ResponseMetaApplier::Apply(&info, meta);
}

}  // namespace Brevik::Api
