#include "net/api_enum_maps.h"

#include <array>
#include <cctype>
#include <string>

namespace Brevik {

using namespace Api;

namespace {

constexpr int H(int hours, int minutes = 0) {
    return hours * 3600 + (hours < 0 ? -minutes : minutes) * 60;
}

struct Zone {
    TimeZoneCode code;
    int offsetSeconds;
    std::string_view displayName;
};

// Indexed by the code's value (GMT = 0 ... CAT = 31).
constexpr std::array<Zone, 32> kZones = {{
    {TimeZoneCode::GMT, H(0), "GMT Standard Time"},
    {TimeZoneCode::UTC, H(0), "UTC"},
    {TimeZoneCode::CET, H(1), "(UTC+1:00) W. Europe Standard Time"},
    {TimeZoneCode::EET, H(2), "(UTC+2:00) E. Europe Standard Time"},
    {TimeZoneCode::ART, H(2), "(UTC+2:00) Egypt Standard Time"},
    {TimeZoneCode::EAT, H(3), "(UTC+3:00) E. Africa Standard Time"},
    {TimeZoneCode::MET, H(3, 30), "(UTC+3:30) Iran Standard Time"},
    {TimeZoneCode::NET, H(4), "(UTC+4:00) Arabian Standard Time"},
    {TimeZoneCode::PLT, H(5), "(UTC+5:00) Pakistan Standard Time"},
    {TimeZoneCode::IST, H(5, 30), "(UTC+5:30) India Standard Time"},
    {TimeZoneCode::BST, H(6), "(UTC+6:00) Bangladesh Standard Time"},
    {TimeZoneCode::VST, H(7), "(UTC+7:00) SE Asia Standard Time"},
    {TimeZoneCode::CTT, H(8), "(UTC+8:00) China Standard Time"},
    {TimeZoneCode::JST, H(9), "(UTC+9:00) Tokyo Standard Time"},
    {TimeZoneCode::ACT, H(9, 30), "(UTC+9:30) AUS Central Standard Time"},
    {TimeZoneCode::AET, H(10), "(UTC+10:00) AUS Eastern Standard Time"},
    {TimeZoneCode::SST, H(11), "(UTC+11:00) Central Pacific Standard Time"},
    {TimeZoneCode::NST, H(12), "(UTC+12:00) New Zealand Standard Time"},
    {TimeZoneCode::MIT, H(-11), "(UTC-11:00) UTC-11"},
    {TimeZoneCode::HST, H(-10), "(UTC-10:00) Hawaiian Standard Time"},
    {TimeZoneCode::AST, H(-9), "(UTC-9:00) Alaskan Standard Time"},
    {TimeZoneCode::PST, H(-8), "(UTC-8:00) Pacific Standard Time"},
    {TimeZoneCode::PNT, H(-7), "(UTC-7:00) US Mountain Standard Time"},
    {TimeZoneCode::MST, H(-7), "(UTC-7:00) Mountain Standard Time"},
    {TimeZoneCode::CST, H(-6), "(UTC-6:00) Central Standard Time"},
    {TimeZoneCode::EST, H(-5), "(UTC-5:00) Eastern Standard Time"},
    {TimeZoneCode::IET, H(-5), "(UTC-5:00) US Eastern Standard Time"},
    {TimeZoneCode::PRT, H(-4), "(UTC-4:00) Atlantic Standard Time"},
    {TimeZoneCode::CNT, H(-3, 30), "(UTC-3:30) Newfoundland Standard Time"},
    {TimeZoneCode::AGT, H(-3), "(UTC-3:00) Argentina Standard Time"},
    {TimeZoneCode::BET, H(-3), "(UTC-3:00) E. South America Standard Time"},
    {TimeZoneCode::CAT, H(-1), "(UTC-1:00) Cape Verde Standard Time"},
}};

template <class E>
using Entry = ApiEnumMaps::Entry<E>;

constexpr std::array<Entry<PacketEncryptCode>, 3> kEncryptMembers{{
    {"INVALID", PacketEncryptCode::INVALID}, {"OFF", PacketEncryptCode::OFF}, {"ON", PacketEncryptCode::ON}}};
constexpr std::array<Entry<PacketProtocolCode>, 3> kProtocolMembers{{
    {"INVALID", PacketProtocolCode::INVALID}, {"JSON", PacketProtocolCode::JSON}, {"MSG_PACK", PacketProtocolCode::MSG_PACK}}};
constexpr std::array<Entry<ContentTypeCode>, 3> kContentMembers{{
    {"INVALID", ContentTypeCode::INVALID}, {"JSON_UTF8", ContentTypeCode::JSON_UTF8}, {"OCTET_STREAM", ContentTypeCode::OCTET_STREAM}}};
constexpr std::array<Entry<PlatformCode>, 4> kPlatformMembers{{
    {"INVALID", PlatformCode::INVALID}, {"IPHONE", PlatformCode::IPHONE}, {"ANDROID", PlatformCode::ANDROID}, {"UNKNOWN", PlatformCode::UNKNOWN}}};
constexpr std::array<Entry<TimeZoneCode>, 33> kZoneMembers{{
    {"INVALID", TimeZoneCode::INVALID},
    {"GMT", TimeZoneCode::GMT},
    {"UTC", TimeZoneCode::UTC},
    {"CET", TimeZoneCode::CET},
    {"EET", TimeZoneCode::EET},
    {"ART", TimeZoneCode::ART},
    {"EAT", TimeZoneCode::EAT},
    {"MET", TimeZoneCode::MET},
    {"NET", TimeZoneCode::NET},
    {"PLT", TimeZoneCode::PLT},
    {"IST", TimeZoneCode::IST},
    {"BST", TimeZoneCode::BST},
    {"VST", TimeZoneCode::VST},
    {"CTT", TimeZoneCode::CTT},
    {"JST", TimeZoneCode::JST},
    {"ACT", TimeZoneCode::ACT},
    {"AET", TimeZoneCode::AET},
    {"SST", TimeZoneCode::SST},
    {"NST", TimeZoneCode::NST},
    {"MIT", TimeZoneCode::MIT},
    {"HST", TimeZoneCode::HST},
    {"AST", TimeZoneCode::AST},
    {"PST", TimeZoneCode::PST},
    {"PNT", TimeZoneCode::PNT},
    {"MST", TimeZoneCode::MST},
    {"CST", TimeZoneCode::CST},
    {"EST", TimeZoneCode::EST},
    {"IET", TimeZoneCode::IET},
    {"PRT", TimeZoneCode::PRT},
    {"CNT", TimeZoneCode::CNT},
    {"AGT", TimeZoneCode::AGT},
    {"BET", TimeZoneCode::BET},
    {"CAT", TimeZoneCode::CAT},
}};
#define BREVIK_API_LANGUAGE_ENTRY(name) {#name, LanguageCode::name},
constexpr Entry<LanguageCode> kLanguageMembers[] = {BREVIK_API_LANGUAGES(BREVIK_API_LANGUAGE_ENTRY)};
#undef BREVIK_API_LANGUAGE_ENTRY

// Wire texts, in the tables' order.
constexpr std::array<Entry<PacketEncryptCode>, 2> kEncryptTexts{{{"on", PacketEncryptCode::ON}, {"off", PacketEncryptCode::OFF}}};
constexpr std::array<Entry<PacketProtocolCode>, 2> kProtocolTexts{{{"json", PacketProtocolCode::JSON}, {"msg-pack", PacketProtocolCode::MSG_PACK}}};
constexpr std::array<Entry<ContentTypeCode>, 2> kContentTexts{{
    {"application/json;charset=UTF-8", ContentTypeCode::JSON_UTF8}, {"application/octet-stream", ContentTypeCode::OCTET_STREAM}}};
constexpr std::array<Entry<PlatformCode>, 4> kPlatformTexts{{
    {"INVALID", PlatformCode::INVALID}, {"iPhone", PlatformCode::IPHONE}, {"Android", PlatformCode::ANDROID}, {"Unknown", PlatformCode::UNKNOWN}}};

// The lower-case language names, made once.
struct LowerLanguageNames {
    std::array<std::array<char, 8>, std::size(kLanguageMembers)> names{};
    constexpr LowerLanguageNames() {
        for (std::size_t i = 0; i < std::size(kLanguageMembers); ++i) {
            const auto name = kLanguageMembers[i].first;
            for (std::size_t c = 0; c < name.size() && c < 7; ++c)
                names[i][c] = static_cast<char>(name[c] >= 'A' && name[c] <= 'Z' ? name[c] + 32 : name[c]);
        }
    }
    constexpr std::string_view At(std::size_t i) const {
        return std::string_view(names[i].data(), kLanguageMembers[i].first.size());
    }
};
constexpr LowerLanguageNames kLowerLanguages{};

template <class E, std::size_t N>
std::optional<E> Find(const std::array<Entry<E>, N>& table, std::string_view text) {
    for (const auto& [t, code] : table)
        if (t == text) return code;
    return std::nullopt;
}
template <class E, std::size_t N>
std::optional<std::string_view> Text(const std::array<Entry<E>, N>& table, E code) {
    for (const auto& [t, c] : table)
        if (c == code) return t;
    return std::nullopt;
}

}  // namespace

std::optional<int> ApiEnumMaps::FindZoneOffsetSeconds(TimeZoneCode code) {
    const int index = static_cast<int>(code);
    if (index < 0 || index >= static_cast<int>(kZones.size())) return std::nullopt;
    return kZones[static_cast<std::size_t>(index)].offsetSeconds;
}

std::optional<std::string_view> ApiEnumMaps::FindZoneDisplayName(TimeZoneCode code) {
    const int index = static_cast<int>(code);
    if (index < 0 || index >= static_cast<int>(kZones.size())) return std::nullopt;
    return kZones[static_cast<std::size_t>(index)].displayName;
}

std::optional<PacketEncryptCode> ApiEnumMaps::FindEncrypt(std::string_view text) { return Find(kEncryptTexts, text); }
std::optional<std::string_view> ApiEnumMaps::ToText(PacketEncryptCode code) { return Text(kEncryptTexts, code); }
std::optional<PacketProtocolCode> ApiEnumMaps::FindProtocol(std::string_view text) { return Find(kProtocolTexts, text); }
std::optional<std::string_view> ApiEnumMaps::ToText(PacketProtocolCode code) { return Text(kProtocolTexts, code); }
std::optional<ContentTypeCode> ApiEnumMaps::FindContentType(std::string_view text) { return Find(kContentTexts, text); }
std::optional<std::string_view> ApiEnumMaps::ToText(ContentTypeCode code) { return Text(kContentTexts, code); }
std::optional<TimeZoneCode> ApiEnumMaps::FindTimeZone(std::string_view text) { return Find(kZoneMembers, text); }
std::optional<std::string_view> ApiEnumMaps::ToText(TimeZoneCode code) { return Text(kZoneMembers, code); }
std::optional<std::string_view> ApiEnumMaps::ToText(PlatformCode code) { return Text(kPlatformTexts, code); }

std::optional<LanguageCode> ApiEnumMaps::FindLanguage(std::string_view text) {
    for (std::size_t i = 0; i < std::size(kLanguageMembers); ++i)
        if (kLowerLanguages.At(i) == text) return kLanguageMembers[i].second;
    return std::nullopt;
}

std::optional<std::string_view> ApiEnumMaps::ToText(LanguageCode code) {
    for (std::size_t i = 0; i < std::size(kLanguageMembers); ++i)
        if (kLanguageMembers[i].second == code) return kLowerLanguages.At(i);
    return std::nullopt;
}

template <>
std::span<const ApiEnumMaps::Entry<PacketEncryptCode>> ApiEnumMaps::Members() { return kEncryptMembers; }
template <>
std::span<const ApiEnumMaps::Entry<PacketProtocolCode>> ApiEnumMaps::Members() { return kProtocolMembers; }
template <>
std::span<const ApiEnumMaps::Entry<ContentTypeCode>> ApiEnumMaps::Members() { return kContentMembers; }
template <>
std::span<const ApiEnumMaps::Entry<PlatformCode>> ApiEnumMaps::Members() { return kPlatformMembers; }
template <>
std::span<const ApiEnumMaps::Entry<TimeZoneCode>> ApiEnumMaps::Members() { return kZoneMembers; }
template <>
std::span<const ApiEnumMaps::Entry<LanguageCode>> ApiEnumMaps::Members() { return kLanguageMembers; }

}  // namespace Brevik
