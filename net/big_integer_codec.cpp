#include "net/big_integer_codec.h"

#include <algorithm>

#include "platform/crypto/big_integer.h"
#include "platform/crypto/crypto_error.h"

namespace Brevik::Network {

namespace {

using eng::crypto::CryptoError;

// The public half only: its private half is kept by whoever signs the texts.
constexpr std::array<std::uint8_t, BigIntegerCodec::kBlobBytes> kPublicKeyBlob = {
    0x06, 0x02, 0x00, 0x00, 0x00, 0xa4, 0x00, 0x00, 0x52, 0x53, 0x41, 0x31,
    0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xa1, 0xc1, 0x06, 0xfe,
    0x13, 0x5f, 0x12, 0xbe, 0xde, 0x65, 0xac, 0xed, 0xda, 0xba, 0x6e, 0xd7,
    0x41, 0x51, 0xb7, 0x07, 0xd7, 0x6c, 0xfc, 0x0e, 0x87, 0xbb, 0xc0, 0x71,
    0x20, 0x04, 0x97, 0xaa, 0x0a, 0xe8, 0xc9, 0x4d, 0x9c, 0x1f, 0x61, 0xcd,
    0xc1, 0x6a, 0xf0, 0x5a, 0xee, 0xc0, 0x74, 0x71, 0x7b, 0x37, 0x46, 0xed,
    0xfe, 0x63, 0x63, 0xd0, 0x22, 0x3d, 0x7d, 0x7e, 0x53, 0xcd, 0xc3, 0xca,
    0x38, 0xc2, 0x49, 0x2a, 0x2f, 0xbe, 0x99, 0x8b, 0x84, 0x32, 0x91, 0x47,
    0x55, 0x88, 0x7f, 0x79, 0xf3, 0x37, 0x5f, 0x1f, 0x05, 0xa2, 0x0b, 0x0f,
    0x6d, 0x03, 0xf3, 0x1c, 0xa8, 0x6e, 0x02, 0x30, 0xaf, 0xc3, 0x58, 0x3e,
    0x53, 0x14, 0xfc, 0x52, 0xdb, 0x99, 0x2c, 0x5f, 0x50, 0x8b, 0x8a, 0xd2,
    0x28, 0x92, 0x11, 0xe5, 0x10, 0x30, 0x9a, 0xb4, 0xd3, 0x74, 0xb8, 0x7e,
    0xf7, 0xb7, 0xf6, 0xaa,
};

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// The text without its first and last code point (the input is valid UTF-8).
std::string StripOuter(const std::string& text) {
    if (text.empty()) return text;
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t first = 1;
    while (first < text.size() && isContinuation(text[first])) ++first;
    std::size_t last = text.size() - 1;
    while (last > 0 && isContinuation(text[last])) --last;
    if (last < first) return {};
    return text.substr(first, last - first);
}

}  // namespace

BigIntegerCodec::BigIntegerCodec(std::span<const std::uint8_t> blob) {
    if (blob.size() != kBlobBytes) throw CryptoError("public key blob: not 148 bytes");
    exponent_ = static_cast<std::uint32_t>(blob[16]) | (static_cast<std::uint32_t>(blob[17]) << 8) |
                (static_cast<std::uint32_t>(blob[18]) << 16);
    modulus_.assign(blob.rbegin(), blob.rbegin() + kBlockBytes);
    if (exponent_ < 3 || modulus_.front() == 0)
        throw CryptoError("public key blob: no usable exponent or modulus");
}

std::string BigIntegerCodec::Decode(std::span<const std::uint8_t> bytes, bool strip) {
    static const BigIntegerCodec codec(kPublicKeyBlob);
    return codec.DecodeWith(bytes, strip);
}

std::string BigIntegerCodec::ToText(std::span<const std::uint8_t> bytes) {
    auto it = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
    std::string text(it, bytes.end());
    if (!IsUtf8(text)) throw CryptoError("signed text: not UTF-8");
    return text;
}

std::string BigIntegerCodec::DecodeBlock(std::span<const std::uint8_t> block) const {
    // A block at or above the modulus was not made with the key.
    if (!std::lexicographical_compare(block.begin(), block.end(), modulus_.begin(),
                                      modulus_.end()))
        throw CryptoError("signed text: a block is out of range");
    const auto raw = eng::crypto::ModPow(block, exponent_, modulus_);
    if (raw.size() > kBlockBytes) throw CryptoError("signed text: a block is out of range");
    std::vector<std::uint8_t> plain(kBlockBytes - raw.size(), 0);
    plain.insert(plain.end(), raw.begin(), raw.end());
    // 00 01 FF..FF 00 text
    if (plain[0] != 0x00 || plain[1] != 0x01) throw CryptoError("signed text: bad block padding");
    std::size_t i = 2;
    while (i < plain.size() && plain[i] == 0xFF) ++i;
    if (i - 2 < kMinPaddingBytes || i >= plain.size() || plain[i] != 0x00)
        throw CryptoError("signed text: bad block padding");
    return std::string(plain.begin() + static_cast<std::ptrdiff_t>(i) + 1, plain.end());
}

std::string BigIntegerCodec::DecodeWith(std::span<const std::uint8_t> bytes, bool strip) const {
    if (bytes.empty() || bytes.size() % kBlockBytes != 0)
        throw CryptoError("signed text: not a whole number of 128-byte blocks");
    std::string text;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBlockBytes)
        text += DecodeBlock(bytes.subspan(offset, kBlockBytes));
    // Checked whole: a character may span two blocks.
    if (!IsUtf8(text)) throw CryptoError("signed text: not UTF-8");
    return strip ? StripOuter(text) : text;
}

}  // namespace Brevik::Network
