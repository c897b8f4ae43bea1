// The request layer's metadata: the headers a meta sends, the codes a reply's headers set,
// the session update, the code tables, and the wire form pinned apart from both ends.
#include <gtest/gtest.h>

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "foundation/time/server_clock.h"
#include "net/api_codec.h"
#include "net/api_enum_maps.h"
#include "net/api_meta.h"
#include "net/api_packets.h"
#include "net/api_test_packets.h"
#include "platform/codec/base64.h"
#include "platform/crypto/aes.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Api {
namespace {

TEST(ApiRequestMeta, AFreshMetaSendsTheDefaultCodesAndEmptyTextsButNoDebugHeaders) {
    ApiRequestMeta meta;
    // The lists are compared as a whole, so this fixes the order of the headers as well as their
    // values. Empty texts are sent as empty headers and not left out.
    const HeaderList expected = {
        {"Content-Type", "application/json;charset=UTF-8"},
        {"language-code", "en"},
        {"platform", "Unknown"},
        {"app-id", ""},
        {"app-version", ""},
        {"master-data-version", ""},
        {"resource-version", ""},
        {"packet-protocol", "json"},
        {"packet-encrypt", "off"},
        {"uid", ""},
        {"player-id", ""},
        {"session-id", ""},
        {"token", ""},
    };
    EXPECT_EQ(meta.BuildHeaders(), expected);
    EXPECT_EQ(&meta.BuildHeaders(), &meta.headers) << "the same list, refilled";
}

TEST(ApiRequestMeta, DebugHeadersGoOnlyAboveZeroAndInvalidCodesSendNothing) {
    struct Case {
        int code;
        int delay;
        std::optional<std::string> codeHeader;
        std::optional<std::string> delayHeader;
    };
    // Zero and negative numbers must both leave the headers out, so the condition is "above zero"
    // and not merely "not zero".
    for (const Case& c : {Case{0, 0, {}, {}}, Case{-3, -1, {}, {}}, Case{42, 5, "42", "5"}}) {
        ApiRequestMeta meta;
        meta.m_DebugErrorCode = c.code;
        meta.m_DebugResponseDelay = c.delay;
        // The reference points at the meta's own list, so its contents change with the next
        // BuildHeaders on the same meta.
        const auto& h = meta.BuildHeaders();
        // An empty optional means that the header is absent, which is different from a header with
        // an empty value.
        EXPECT_EQ(FindHeader(h, "debug-error-code"), c.codeHeader) << c.code;
        EXPECT_EQ(FindHeader(h, "debug-response-delay"), c.delayHeader) << c.delay;
    }
    ApiRequestMeta invalid;
    invalid.m_ContentTypeCode = ContentTypeCode::INVALID;
    invalid.m_LanguageCode = LanguageCode::INVALID;
    invalid.m_PacketEncryptCode = PacketEncryptCode::INVALID;
    const auto& h = invalid.BuildHeaders();
    EXPECT_FALSE(FindHeader(h, "Content-Type"));
    EXPECT_EQ(FindHeader(h, "language-code"), "invalid") << "the language table keys INVALID too";
    EXPECT_FALSE(FindHeader(h, "packet-encrypt"));
    EXPECT_FALSE(FindHeader(h, "time-zone-code")) << "never sent";
}

TEST(ApiResponseMeta, ReplyHeadersSetOnlyCodesTheirTablesKnowNamesIgnoringCase) {
    struct Case {
        const char* name;
        HeaderList headers;
        PacketEncryptCode encrypt;
        TimeZoneCode zone;
        PacketProtocolCode protocol;
    };
    // Header names match in any case, but values are looked up exactly: "Packet-Encrypt" is
    // recognised while the value "ON" is not. An unknown or missing value leaves the default in
    // place, which is OFF, UTC or JSON.
    const std::vector<Case> cases = {
        {"known values", {{"packet-encrypt", "on"}, {"time-zone-code", "JST"}, {"packet-protocol", "msg-pack"}},
         PacketEncryptCode::ON, TimeZoneCode::JST, PacketProtocolCode::MSG_PACK},
        {"names in another case", {{"Packet-Encrypt", "on"}, {"TIME-ZONE-CODE", "CET"}},
         PacketEncryptCode::ON, TimeZoneCode::CET, PacketProtocolCode::JSON},
        {"a value in another case is no key", {{"packet-encrypt", "ON"}, {"time-zone-code", "jst"}},
         PacketEncryptCode::OFF, TimeZoneCode::UTC, PacketProtocolCode::JSON},
        {"no headers", {}, PacketEncryptCode::OFF, TimeZoneCode::UTC, PacketProtocolCode::JSON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new meta for each case ensures that an expected default was left alone and not carried
        // over from the case before.
        ApiResponseMeta meta;
        meta.ApplyHeaders(c.headers);
        EXPECT_EQ(meta.packetEncryptCode(), c.encrypt);
        EXPECT_EQ(meta.timeZoneCode(), c.zone);
        EXPECT_EQ(meta.packetProtocolCode(), c.protocol);
    }
}

TEST(ApiRequestMeta, TheSessionChangesOnlyWithANewSessionAndTheTokenOnlyWhenGiven) {
    ApiRequestMeta meta;
    meta.m_SessionId = "s0";
    meta.m_Token = "t0";
    ApiResponseInfo info;
    info.sessionId = "s1";
    // The reply names session s1 but does not mark it as new, so the id is ignored. Its token was
    // not set, so t0 stays too.
    meta.ApplyResponseInfo(info);
    EXPECT_EQ(meta.m_SessionId, "s0");
    EXPECT_EQ(meta.m_Token, "t0");
    info.isNewSession = true;
    info.token = "t1";
    meta.ApplyResponseInfo(info);
    EXPECT_EQ(meta.m_SessionId, "s1");
    EXPECT_EQ(meta.m_Token, "t1");
}

TEST(ApiRequestMeta, TheSavedFormKeepsNoCredentialsAndReadsBack) {
    ApiRequestMeta meta;
    // Both credentials contain the word "secret", so a single search of the saved text covers
    // them.
    meta.m_Token = "secret-token";
    meta.m_SessionId = "secret-session";
    meta.m_Uid = "u-1";
    // MSG_PACK differs from the default JSON, so reading it back proves that the value was saved
    // and not just defaulted.
    meta.m_PacketProtocolCode = PacketProtocolCode::MSG_PACK;
    const std::string saved = meta.ToSavedJson();
    EXPECT_EQ(saved.find("secret"), std::string::npos);
    const auto back = ApiRequestMeta::FromSavedJson(saved);
    EXPECT_EQ(back.m_Uid, "u-1");
    EXPECT_EQ(back.m_PacketProtocolCode, PacketProtocolCode::MSG_PACK);
    EXPECT_TRUE(back.m_Token.empty());
}

TEST(ApiResponseInfo, TheServerTimeIsShownInTheReplysZone) {
    eng::RuntimeOptions o;
    // The manual clock is left at its start, the epoch, so the time shown equals the zone's
    // offset: 9 * 3600 = 32400 seconds for JST.
    o.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime run(o);
    ApiResponsePacket packet;
    ApiResponseMeta meta;
    meta.set_timeZoneCode(TimeZoneCode::JST);
    packet.ApplyMeta(meta);
    EXPECT_EQ(ServerClock::ToUnixSeconds(packet.info.serverDateTime), 9 * 3600);
    meta.set_timeZoneCode(TimeZoneCode::INVALID);
    // Applying a second meta works from UTC again and not from the time already shifted; otherwise
    // the nine hours of JST would still be there.
    packet.ApplyMeta(meta);
    EXPECT_EQ(ServerClock::ToUnixSeconds(packet.info.serverDateTime), 0) << "no zone: UTC";
}

// Checks one code table in both directions: each member is turned into its text, and looking up
// that text must give the same member. Members without a text are passed over, since they have
// nothing to look up.
template <class E>
void ExpectRoundTrip(std::optional<E> (*find)(std::string_view)) {
    for (const auto& [name, code] : ApiEnumMaps::Members<E>()) {
        const auto text = ApiEnumMaps::ToText(code);
        if (!text) continue;
        EXPECT_EQ(find(*text), code) << name;
    }
}

TEST(ApiEnumMaps, EveryTableRoundTripsAndKnowsExactlyItsTexts) {
    ExpectRoundTrip<PacketEncryptCode>(&ApiEnumMaps::FindEncrypt);
    ExpectRoundTrip<PacketProtocolCode>(&ApiEnumMaps::FindProtocol);
    ExpectRoundTrip<ContentTypeCode>(&ApiEnumMaps::FindContentType);
    ExpectRoundTrip<TimeZoneCode>(&ApiEnumMaps::FindTimeZone);
    ExpectRoundTrip<LanguageCode>(&ApiEnumMaps::FindLanguage);
    // The exact counts make any added or removed member fail here, so a change to these tables has
    // to be deliberate.
    EXPECT_EQ(ApiEnumMaps::Members<TimeZoneCode>().size(), 33u);
    EXPECT_EQ(ApiEnumMaps::Members<LanguageCode>().size(), 109u);
    EXPECT_EQ(ApiEnumMaps::FindTimeZone("INVALID"), TimeZoneCode::INVALID);
    EXPECT_EQ(ApiEnumMaps::FindLanguage("xx"), LanguageCode::XX);
    // Lookups are case-sensitive: the table holds "en", so "EN" finds nothing.
    EXPECT_FALSE(ApiEnumMaps::FindLanguage("EN"));
    EXPECT_FALSE(ApiEnumMaps::FindEncrypt("ON"));
    EXPECT_EQ(ApiEnumMaps::ToText(PlatformCode::IPHONE), "iPhone");
    // The minus sign covers hours and minutes together: three and a half hours behind UTC is
    // -12600 seconds.
    EXPECT_EQ(ApiEnumMaps::FindZoneOffsetSeconds(TimeZoneCode::CNT), -(3 * 3600 + 1800));
    EXPECT_EQ(ApiEnumMaps::FindZoneDisplayName(TimeZoneCode::CAT), "(UTC-1:00) Cape Verde Standard Time");
    // INVALID has a text but no offset. That is what makes a reply with this zone fall back to
    // UTC.
    EXPECT_FALSE(ApiEnumMaps::FindZoneOffsetSeconds(TimeZoneCode::INVALID));
}

TEST(LanguageCode, EachTwoLetterMemberIsItsLettersCodesAndTheExceptionsStand) {
    for (const auto& [name, code] : ApiEnumMaps::Members<LanguageCode>()) {
        // These two do not follow the letter rule and are pinned by number below.
        if (code == LanguageCode::INVALID || code == LanguageCode::XX) continue;
        // Stops the test on a name of another length, because both letters are read by index next.
        ASSERT_EQ(name.size(), 2u) << name;
        // The first letter fills the high byte and the second the low one. For EN, 'e' is 101 and
        // 'n' is 110, so 101 * 256 + 110 = 25966, which is 0x656E.
        const int expected = std::tolower(name[0]) * 256 + std::tolower(name[1]);
        EXPECT_EQ(static_cast<int>(code), expected) << name;
    }
    EXPECT_EQ(static_cast<int>(LanguageCode::EN), 0x656E);
    EXPECT_EQ(static_cast<int>(LanguageCode::XX), 65535);
    EXPECT_EQ(static_cast<int>(LanguageCode::INVALID), -1);
}

TEST(ApiCodec, TheIvIsBuiltFromTheUidsPartsAndPadding) {
    EXPECT_EQ(IvFromUid(""), "0000000000000000");
    // The uid becomes "abc00000", and four characters from each of those positions give "abc0",
    // "abc0", "0000" and "c000".
    EXPECT_EQ(IvFromUid("abc"), "abc0abc00000c000") << "padded to 8: parts at 0, 0, 4, 2";
    EXPECT_EQ(IvFromUid("0123456789abcdefghij").size(), 16u);
    // With 20 characters the parts start at 6, 0, 16 and 8, giving "6789", "0123", "ghij" and
    // "89ab". The result is 16 characters, one AES block, whatever the length of the uid.
    EXPECT_EQ(IvFromUid("0123456789abcdefghij"), "67890123ghij89ab");
}

// The wire form read with nothing but the raw libraries.
class WireForm : public ::testing::Test {
  protected:
    const std::string key = "k3y-of-16-bytes!";
    const std::string uid = "5d7f0c1e-2b3a-4c5d-8e9f-a0b1c2d3e4f5";
    // Members are initialised in the order they are declared, so key and uid must stay above this
    // line. The result is dereferenced without a check, which requires both texts to form a valid
    // key.
    CipherKey cipher = *CipherKey::FromTexts(key, IvFromUid(uid));

    // Undoes the encryption without the code under test, apart from deriving the IV. ISO 10126
    // padding fills with random bytes, so the ciphertext changes from call to call; the tests
    // therefore decrypt and compare contents instead of fixed bytes. The IV is kept in a local
    // string because the span only points to it.
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> bytes) {
        const std::string iv = IvFromUid(uid);
        return eng::crypto::AesCbcDecrypt(
            std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()),
            std::span(reinterpret_cast<const std::uint8_t*>(iv.data()), iv.size()), bytes,
            eng::crypto::Padding::Iso10126);
    }
};

TEST_F(WireForm, EncryptedJsonIsBase64TextOfTheCipher) {
    EchoFields echo;
    echo.message = "hello";
    const auto body = EncodePacket(echo, PacketProtocolCode::JSON, PacketEncryptCode::ON, &cipher);
    const std::string text(body.begin(), body.end());
    // Base64 is removed first and the cipher second, the reverse of the order in which the body
    // was encoded.
    const auto plain = Decrypt(eng::codec::Base64Decode(text));
    const auto json = nlohmann::json::parse(std::string(plain.begin(), plain.end()));
    EXPECT_EQ(json["message"], "hello");
    // The test does not fill this list, so the value comes from the packet's defaults and shows
    // that nested defaults are written out too.
    EXPECT_EQ(json["listedObject"][1]["requestId"], 2);
}

TEST_F(WireForm, EncryptedMessagePackIsRawCipherWithTheInfoUnderKeyZero) {
    ReceiptTestResponseFields reply;
    reply.info.code = ApiErrorCode::TOKEN;
    reply.info.msg = "m";
    reply.value = 7;
    const auto body = EncodePacket(reply, PacketProtocolCode::MSG_PACK, PacketEncryptCode::ON, &cipher);
    // Checked before decrypting, since CBC decryption accepts whole blocks only.
    ASSERT_EQ(body.size() % 16, 0u) << "whole cipher blocks, no text encoding";
    const auto plain = Decrypt(body);
    // The handle owns the memory behind the unpacked objects, so it must stay alive while map and
    // info are read.
    auto handle = msgpack::unpack(reinterpret_cast<const char*>(plain.data()), plain.size());
    // Fields travel under integer keys and not under names, so renumbering a field breaks the
    // exchange with the other end.
    const auto map = handle.get().as<std::map<int, msgpack::object>>();
    ASSERT_TRUE(map.contains(0));
    ASSERT_TRUE(map.contains(1));
    EXPECT_EQ(map.at(1).as<int>(), 7);
    const auto info = map.at(0).as<std::map<int, msgpack::object>>();
    // The enum goes over the wire as its number, here 90109 for TOKEN.
    EXPECT_EQ(info.at(0).as<std::int64_t>(), 90109);
    EXPECT_EQ(info.at(1).as<std::string>(), "m");
}

TEST_F(WireForm, EncryptionWithoutACipherAndBrokenBodiesFailWithoutPlaintext) {
    EchoFields echo;
    // A missing cipher must raise an error; falling back to an unencrypted body would expose the
    // data.
    EXPECT_THROW(EncodePacket(echo, PacketProtocolCode::JSON, PacketEncryptCode::ON, nullptr),
                 PacketCodecError);
    struct Case {
        const char* name;
        std::string body;
        PacketProtocolCode protocol;
        PacketEncryptCode encrypt;
    };
    // The five bodies fail at different depths: Base64, block size, JSON syntax, field type and
    // MessagePack. "short" is valid Base64 once encoded, but its five bytes are not a multiple of
    // 16. All of them must surface as PacketCodecError, so callers need to handle one type and not
    // each library's own.
    const std::vector<Case> cases = {
        {"not Base64", "%%%", PacketProtocolCode::JSON, PacketEncryptCode::ON},
        {"not whole blocks", eng::codec::Base64Encode(std::string_view("short")),
         PacketProtocolCode::JSON, PacketEncryptCode::ON},
        {"not JSON", "{", PacketProtocolCode::JSON, PacketEncryptCode::OFF},
        {"wrong type", R"({"flag": "yes"})", PacketProtocolCode::JSON, PacketEncryptCode::OFF},
        {"not MessagePack", "\xc1", PacketProtocolCode::MSG_PACK, PacketEncryptCode::OFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoder fills an object that the caller supplies, so each case gets a new one and no
        // case sees another's leftovers.
        EchoFields out;
        EXPECT_THROW(DecodePacketInto(std::span(reinterpret_cast<const std::uint8_t*>(c.body.data()),
                                                c.body.size()),
                                      c.protocol, c.encrypt, &cipher, out),
                     PacketCodecError);
    }
}

}  // namespace
}  // namespace Brevik::Api
