/*
 * Converts packet bodies between their serialised form and the form that travels. SealBody
 * encrypts and then, for JSON, applies Base64; OpenBody undoes this in reverse order, so both ends
 * must agree on protocol, encryption setting, key and IV. Exceptions from the cipher and Base64
 * calls are rethrown as PacketCodecError with a prefix for the step.
 */
#include "net/api_codec.h"

#include <algorithm>

#include "platform/codec/base64.h"
#include "platform/crypto/aes.h"

namespace Brevik::Api {

namespace {
constexpr std::size_t kReadableLimit = 5000;
}

// The characters are used directly as key bytes, with no hexadecimal or Base64 decoding, so 16
// counts bytes of text.
std::optional<CipherKey> CipherKey::FromTexts(std::string_view key, std::string_view iv) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    CipherKey k;
    k.key.assign(key.begin(), key.end());
    k.iv.assign(iv.begin(), iv.end());
    return k;
}

// For "12345" the padded text is "12345000", L is 8 and the parts are "1234", "1234", "5000" and
// "3450". The padding to 8 keeps every start in range, so the result has 16 bytes, as FromTexts
// requires.
std::string IvFromUid(std::string_view uid) {
    std::string padded(uid);
    if (padded.size() < 8) padded.append(8 - padded.size(), '0');
    const std::size_t L = padded.size();
    const std::size_t half = L / 2;
    auto part = [&](std::size_t start) { return padded.substr(start, 4); };
    return part(L - half - 4) + padded.substr(0, 4) + padded.substr(L - 4) + part(L - half - 2);
}

std::vector<std::uint8_t> EncryptBytes(const CipherKey* cipher,
                                       std::span<const std::uint8_t> plain) {
    if (!cipher) throw PacketCodecError("encryption is on but no cipher is set");
    try {
        // ISO 10126 padding always adds 1 to 16 bytes, the last one holding the count, so 16 plain
        // bytes become 32.
        return eng::crypto::AesCbcEncrypt(cipher->key, cipher->iv, plain,
                                          eng::crypto::Padding::Iso10126);
    } catch (const std::exception& e) {
        throw PacketCodecError(std::string("encryption: ") + e.what());
    }
}

std::vector<std::uint8_t> DecryptBytes(const CipherKey* cipher,
                                       std::span<const std::uint8_t> data) {
    if (!cipher) throw PacketCodecError("encryption is on but no cipher is set");
    try {
        return eng::crypto::AesCbcDecrypt(cipher->key, cipher->iv, data,
                                          eng::crypto::Padding::Iso10126);
    } catch (const std::exception& e) {
        throw PacketCodecError(std::string("decryption: ") + e.what());
    }
}

std::vector<std::uint8_t> OpenBody(std::span<const std::uint8_t> body, PacketProtocolCode protocol,
                                   PacketEncryptCode encrypt, const CipherKey* cipher) {
    if (encrypt != PacketEncryptCode::ON) return {body.begin(), body.end()};
    // Tested before the Base64 step, so a missing cipher is reported as such even when the body is
    // malformed too.
    if (!cipher) throw PacketCodecError("encryption is on but no cipher is set");
    if (protocol == PacketProtocolCode::MSG_PACK) return DecryptBytes(cipher, body);
    std::vector<std::uint8_t> raw;
    try {
        raw = eng::codec::Base64Decode(
            std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    } catch (const std::exception& e) {
        throw PacketCodecError(std::string("Base64 body: ") + e.what());
    }
    return DecryptBytes(cipher, raw);
}

std::vector<std::uint8_t> SealBody(std::vector<std::uint8_t> bytes, PacketProtocolCode protocol,
                                   PacketEncryptCode encrypt, const CipherKey* cipher) {
    // With encryption off the cipher is not looked at and may be null.
    if (encrypt != PacketEncryptCode::ON) return bytes;
    auto sealed = EncryptBytes(cipher, bytes);
    if (protocol == PacketProtocolCode::MSG_PACK) return sealed;
    const std::string text = eng::codec::Base64Encode(std::span<const std::uint8_t>(sealed));
    return {text.begin(), text.end()};
}

std::string ToReadableText(std::span<const std::uint8_t> bytes, bool isJson) {
    std::string text;
    if (isJson) {
        text.assign(bytes.begin(), bytes.end());
    } else {
        try {
            text = eng::codec::MsgpackToJson(bytes);
        } catch (const std::exception& e) {
            // A decoding failure becomes the returned text instead of an exception, so callers can
            // render bytes that are not valid MessagePack.
            text = std::string("unreadable MessagePack: ") + e.what();
        }
    }
    if (text.size() > kReadableLimit) text.resize(kReadableLimit);
    return text;
}

}  // namespace Brevik::Api
