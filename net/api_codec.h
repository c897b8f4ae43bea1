#pragma once
// The request layer's packet codec, shared by the game's client and the local service.
//  - Body: MessagePack (members by integer key) or the UTF-8 JSON text (members by
//    name), by the protocol code. With encryption ON the bytes are AES-128-CBC encrypted
//    (ISO 10126 padding) and, for JSON, carried as Base64 text; MessagePack stays raw
//    cipher bytes. Encryption ON without a cipher fails: never a plaintext body.
//  - The IV comes from the uid (IvFromUid): predictable and fixed per player, kept
//    because both ends derive it alike.
//  - Every failure (Base64, padding, MessagePack, JSON, wrong type, no cipher) is a
//    PacketCodecError that names the step, never the content.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/api_codes.h"
#include "platform/codec/json_record.h"
#include "platform/codec/msgpack_record.h"

namespace Brevik::Api {

class PacketCodecError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CipherKey {
    std::vector<std::uint8_t> key;  // 16 bytes
    std::vector<std::uint8_t> iv;   // 16 bytes
    // From a 16-byte key text and a 16-byte IV text; nullopt otherwise.
    static std::optional<CipherKey> FromTexts(std::string_view key, std::string_view iv);
};

// The uid padded with "0" to at least 8 characters; with L its length: the 4 characters
// at L - L/2 - 4, the first 4, the last 4, and the 4 at L - L/2 - 2.
std::string IvFromUid(std::string_view uid);

std::vector<std::uint8_t> EncryptBytes(const CipherKey* cipher, std::span<const std::uint8_t> plain);
std::vector<std::uint8_t> DecryptBytes(const CipherKey* cipher, std::span<const std::uint8_t> data);

// Encrypted bytes back to the serialised form (Base64 undone for JSON, then decrypted);
// the bytes unchanged with encryption OFF.
std::vector<std::uint8_t> OpenBody(std::span<const std::uint8_t> body, PacketProtocolCode protocol,
                                   PacketEncryptCode encrypt, const CipherKey* cipher);
// The serialised form to the body.
std::vector<std::uint8_t> SealBody(std::vector<std::uint8_t> bytes, PacketProtocolCode protocol,
                                   PacketEncryptCode encrypt, const CipherKey* cipher);

// A readable rendering of serialised bytes (JSON as it is, MessagePack as JSON), cut to
// 5000 characters.
std::string ToReadableText(std::span<const std::uint8_t> bytes, bool isJson);

template <class T>
std::vector<std::uint8_t> EncodePacket(const T& value, PacketProtocolCode protocol,
                                       PacketEncryptCode encrypt, const CipherKey* cipher) {
    std::vector<std::uint8_t> bytes;
    if (protocol == PacketProtocolCode::MSG_PACK) {
        bytes = eng::codec::ToMsgpack(value);
    } else {
        const std::string text = eng::codec::DumpJsonText(eng::codec::ToJson(value));
        bytes.assign(text.begin(), text.end());
    }
    return SealBody(std::move(bytes), protocol, encrypt, cipher);
}

template <class T>
void DecodePacketInto(std::span<const std::uint8_t> body, PacketProtocolCode protocol,
                      PacketEncryptCode encrypt, const CipherKey* cipher, T& out) {
    const std::vector<std::uint8_t> bytes = OpenBody(body, protocol, encrypt, cipher);
    try {
        if (protocol == PacketProtocolCode::MSG_PACK) {
            eng::codec::ReadMsgpack(std::span<const std::uint8_t>(bytes), out);
        } else {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const auto json = eng::codec::ParseJsonText(text);
            if (!json.is_object()) throw PacketCodecError("JSON body is not an object");
            eng::codec::ReadJson(json, out);
        }
    } catch (const PacketCodecError&) {
        throw;
    } catch (const std::exception& e) {
        throw PacketCodecError(std::string(protocol == PacketProtocolCode::MSG_PACK
                                               ? "MessagePack body: "
                                               : "JSON body: ") +
                               e.what());
    }
}

}  // namespace Brevik::Api
