/*
 * Cuts a text into consecutive pieces that together cover every byte; the pieces are views into
 * the caller's buffer, which must outlive them.
 */
#include "foundation/util/utf8_characters.h"

namespace Brevik::Util {

std::vector<std::string_view> Utf8Characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (lead >= 0xF0 && lead < 0xF8)
            n = 4;
        else if (lead >= 0xE0)
            n = lead < 0xF0 ? 3 : 1;
        else if (lead >= 0xC2)
            n = 2;
        if (n > 1) {
            // Every byte after the lead must continue the sequence.
            if (i + n > text.size()) n = 1;
            // Setting n to 1 also ends this loop: E2 82 41 gives three one-byte pieces.
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace Brevik::Util
