/*
 * Holds fixed header names and some of their values as compile-time text, so that the places using
 * them share one spelling.
 */
#pragma once
// The header vocabulary of the debug request layer.
#include <string_view>

namespace Brevik {

struct ApiHeaderNames {
    // In seconds, as a float; code that counts in milliseconds has to convert it to 10000.
    static constexpr float kTimeoutSeconds = 10.0f;

    static constexpr std::string_view TimeZoneCode = "time-zone-code";
    static constexpr std::string_view LanguageCode = "language-code";
    static constexpr std::string_view Platform = "platform";
    static constexpr std::string_view Uid = "uid";
    static constexpr std::string_view PacketProtocol = "packet-protocol";
    static constexpr std::string_view AppId = "app-id";
    static constexpr std::string_view AppVersion = "app-version";
    static constexpr std::string_view MasterDataVersion = "master-data-version";
    static constexpr std::string_view ResourceVersion = "resource-version";
    // The only name here with capitals. HTTP ignores case in header names, but a plain string
    // comparison does not.
    static constexpr std::string_view ContentType = "Content-Type";
    static constexpr std::string_view PacketEncrypt = "packet-encrypt";
    static constexpr std::string_view PlayerId = "player-id";
    static constexpr std::string_view UserToken = "user-token";
    static constexpr std::string_view SessionId = "session-id";
    static constexpr std::string_view Token = "token";
    static constexpr std::string_view DebugErrorCode = "debug-error-code";
    static constexpr std::string_view DebugResponseDelay = "debug-response-delay";

    // From here on the constants are header values, not names.
    static constexpr std::string_view ProtocolJson = "json";
    static constexpr std::string_view ProtocolMsgPack = "msg-pack";
    static constexpr std::string_view ContentOctetStream = "application/octet-stream";
    static constexpr std::string_view ContentTextPlain = "text/plain";
    // There is no space after the semicolon, so an exact comparison with a text that has one
    // fails; the parameter also makes it differ from plain application/json.
    static constexpr std::string_view ContentJson = "application/json;charset=UTF-8";
    static constexpr std::string_view Off = "off";
    static constexpr std::string_view On = "on";
};

}  // namespace Brevik
