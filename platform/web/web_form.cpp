/*
 * Builds a form's encoded text through the codec helpers and reads such text back, with Decode
 * splitting the fields and UnEscapeURL restoring their bytes.
 */
#include "platform/web/web_form.h"

#include "platform/codec/url_encoding.h"

namespace eng::web {
namespace {

// Value 0 to 15 of a hex digit in either case, so 'b' gives 11; -1 for other characters.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void WebForm::AddField(std::string name, long long value) {
    AddField(std::move(name), std::to_string(value));
}

std::string WebForm::Encode() const {
    return codec::EncodeForm(fields_);
}

// Splits before unescaping, so an escaped separator stays data: "a%26b=1" is one field named
// "a&b". Empty pairs are skipped, and a name without '=' gets an empty value.
WebForm WebForm::Decode(std::string_view encoded) {
    WebForm form;
    while (!encoded.empty()) {
        const std::size_t amp = encoded.find('&');
        const std::string_view pair = encoded.substr(0, amp);
        if (!pair.empty()) {
            // The first '=' divides the pair: "a=b=c" gives "a" and "b=c".
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                form.AddField(UnEscapeURL(pair), std::string());
            } else {
                form.AddField(UnEscapeURL(pair.substr(0, eq)), UnEscapeURL(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string_view::npos) break;
        encoded.remove_prefix(amp + 1);
    }
    return form;
}

std::string EscapeURL(std::string_view text) {
    return codec::PercentEncode(text);
}

std::string UnEscapeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        if (c == '%') {
            // A digit past the end counts as invalid, so a trailing "%4" is copied through
            // unchanged.
            const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, the letter A.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace eng::web
