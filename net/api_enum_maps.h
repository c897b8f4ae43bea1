#pragma once
// ApiEnumMaps: the request layer's fixed tables, built at compile time.
//  - Wire texts both ways: packet encrypt ("on", "off"), packet protocol ("json",
//    "msg-pack"), content type ("application/json;charset=UTF-8",
//    "application/octet-stream"), time zone (every TimeZoneCode by its name as written,
//    "INVALID" too), language (every LanguageCode by its name in lower case, "invalid" and
//    "xx" too). Platform goes one way, code to text ("INVALID", "iPhone", "Android",
//    "Unknown"). Texts compare exactly ("ON" is not a key).
//  - Members<E>(): each enumeration's value names in declaration order, for pickers.
//  - The zone table maps a TimeZoneCode to its base UTC offset; INVALID and codes
//    outside the table have no entry.
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "foundation/time/time_zone_code.h"
#include "net/api_codes.h"

namespace Brevik {

class ApiEnumMaps {
  public:
    ApiEnumMaps() = delete;

    template <class E>
    using Entry = std::pair<std::string_view, E>;

    // Seconds east of UTC, nullopt when the table holds no zone for the code.
    static std::optional<int> FindZoneOffsetSeconds(TimeZoneCode code);
    // The zone's display name ("(UTC+9:00) Tokyo Standard Time"), nullopt without a zone.
    static std::optional<std::string_view> FindZoneDisplayName(TimeZoneCode code);

    static std::optional<Api::PacketEncryptCode> FindEncrypt(std::string_view text);
    static std::optional<std::string_view> ToText(Api::PacketEncryptCode code);
    static std::optional<Api::PacketProtocolCode> FindProtocol(std::string_view text);
    static std::optional<std::string_view> ToText(Api::PacketProtocolCode code);
    static std::optional<Api::ContentTypeCode> FindContentType(std::string_view text);
    static std::optional<std::string_view> ToText(Api::ContentTypeCode code);
    static std::optional<TimeZoneCode> FindTimeZone(std::string_view text);
    static std::optional<std::string_view> ToText(TimeZoneCode code);
    static std::optional<Api::LanguageCode> FindLanguage(std::string_view text);
    static std::optional<std::string_view> ToText(Api::LanguageCode code);
    static std::optional<std::string_view> ToText(Api::PlatformCode code);

    // Value names in declaration order.
    template <class E>
    static std::span<const Entry<E>> Members();
};

template <>
std::span<const ApiEnumMaps::Entry<Api::PacketEncryptCode>> ApiEnumMaps::Members();
template <>
std::span<const ApiEnumMaps::Entry<Api::PacketProtocolCode>> ApiEnumMaps::Members();
template <>
std::span<const ApiEnumMaps::Entry<Api::ContentTypeCode>> ApiEnumMaps::Members();
template <>
std::span<const ApiEnumMaps::Entry<Api::PlatformCode>> ApiEnumMaps::Members();
template <>
std::span<const ApiEnumMaps::Entry<TimeZoneCode>> ApiEnumMaps::Members();
template <>
std::span<const ApiEnumMaps::Entry<Api::LanguageCode>> ApiEnumMaps::Members();

namespace Api {
using Brevik::ApiEnumMaps;
}

}  // namespace Brevik
