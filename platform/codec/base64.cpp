/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both decoding
 * functions run one template and differ only in the container it fills; bad input throws, so no
 * partial result is returned. The lookup table for decoding is derived from the encoding alphabet
 * at compile time, which keeps the two directions in step.
 */
#include "platform/codec/base64.h"

#include <array>

namespace eng::codec {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Covers all 256 byte values, so any input byte can index it without a range check; -1 marks bytes
// outside the alphabet.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

[[noreturn]] void Fail(std::size_t offset, const char* reason) {
    throw Base64Error("Base64: " + std::string(reason) + " at offset " + std::to_string(offset));
}

template <class Out>
void Decode(std::string_view text, Out& out) {
    // Empty text passes this test, skips the loop and decodes to nothing.
    if (text.size() % 4 != 0) {
        throw Base64Error("Base64: length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
    }
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // Only a trailing "=" of the last group counts as padding. "A===" gets pad 2, and the
            // loop below then refuses the "=" at offset 1.
            if (text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        }
        std::uint32_t group = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            std::int8_t v = kDecode[static_cast<unsigned char>(text[i + k])];
            if (v < 0) Fail(i + k, text[i + k] == '=' ? "padding before the end" : "bad character");
            group |= static_cast<std::uint32_t>(v) << (18 - 6 * k);
        }
        // Two characters carry 12 bits but only 8 are data. "QQ==" gives 0x410000 and passes;
        // "QR==" gives 0x411000 and fails.
        if (pad == 2 && (group & 0xFFFFu) != 0) Fail(i + 1, "unused bits are not zero");
        if (pad == 1 && (group & 0xFFu) != 0) Fail(i + 2, "unused bits are not zero");
        out.push_back(static_cast<typename Out::value_type>(group >> 16));
        if (pad < 2) out.push_back(static_cast<typename Out::value_type>((group >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<typename Out::value_type>(group & 0xFF));
    }
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" give 0x4D616E, written as "TWFu".
        std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += kAlphabet[(g >> 6) & 63];
        out += kAlphabet[g & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The missing low bytes stay zero, which meets the decoder's check on unused bits.
        std::uint32_t g = bytes[i] << 16;
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += kAlphabet[(g >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::string_view text) {
    return Base64Encode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    Decode(text, out);
    return out;
}

std::string Base64DecodeText(std::string_view text) {
    std::string out;
    Decode(text, out);
    return out;
}

}  // namespace eng::codec
