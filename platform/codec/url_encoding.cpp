/*
 * Turns bytes into percent-escaped text and back, for single strings and for whole form bodies.
 * One encoder and one decoder do the work, and a flag decides whether space and "+" stand for each
 * other. The form functions encode before joining and split before decoding, so separators inside
 * names and values survive a round trip.
 */
#include "platform/codec/url_encoding.h"

namespace eng::codec {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Encode(std::string_view text, bool plusForSpace) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // High bytes would be negative where char is signed, and the shift below would then index
        // outside kHex.
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else if (c == ' ' && plusForSpace) {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Decode(std::string_view text, bool plusForSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusForSpace) {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end yields -1 and throws.
            int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                throw UrlEncodingError("URL encoding: bad escape at offset " + std::to_string(i));
            }
            out += static_cast<char>(hi * 16 + lo);
            // The loop's own increment steps past the '%'. Decoded output is not scanned again, so
            // "%2541" becomes "%41".
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    return Encode(text, false);
}
std::string PercentDecode(std::string_view text) {
    return Decode(text, false);
}
std::string FormEncode(std::string_view text) {
    return Encode(text, true);
}
std::string FormDecode(std::string_view text) {
    return Decode(text, true);
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // A field writes at least "=", so out is empty only before the first one, even when a name
        // is empty.
        if (!out.empty()) out += '&';
        out += FormEncode(name);
        out += '=';
        out += FormEncode(value);
    }
    return out;
}

FormFields DecodeForm(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    // After the last piece start becomes body.size() + 1, which ends the loop; an empty body gives
    // one empty piece and no fields.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view piece = body.substr(start, end - start);
        if (!piece.empty()) {
            // Only the first '=' splits: "a=b=c" gives "a" and "b=c".
            std::size_t eq = piece.find('=');
            if (eq == std::string_view::npos) {
                fields.emplace_back(FormDecode(piece), std::string());
            } else {
                fields.emplace_back(FormDecode(piece.substr(0, eq)),
                                    FormDecode(piece.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace eng::codec
