/*
 * Turns hexadecimal colour texts into eng::Color values. TryParse reports unreadable text as
 * nullopt, and ParseHtmlColor turns that into white. GetGradeColor takes its text from a fixed
 * table and goes through the same parser.
 */
#include "foundation/util/color_text.h"

#include <array>
#include <cstddef>
#include <optional>

namespace Brevik {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<eng::Color> TryParse(std::string_view text) {
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    // Alpha keeps this 1 when the text gives three channels.
    std::array<float, 4> channels = {1, 1, 1, 1};
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        if (shortForm) {
            auto d = HexDigit(text[i]);
            if (!d) return std::nullopt;
            // Times 17 doubles the digit, as 8 * 17 = 136 = 0x88, so "F80" gives the same colour
            // as "FF8800".
            value = *d * 17;
        } else {
            auto hi = HexDigit(text[2 * i]);
            auto lo = HexDigit(text[2 * i + 1]);
            if (!hi || !lo) return std::nullopt;
            value = *hi * 16 + *lo;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return eng::Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

eng::Color ColorText::GetGradeColor(int level) {
    static constexpr std::array<std::string_view, 7> kGrades = {
        "F8E700", "FFAD00", "FF8400", "FF3500", "FF00E1", "8500FF", "EE4900"};
    // The range is tested while level is still signed, before the cast that indexes the table.
    if (level < 0 || level >= static_cast<int>(kGrades.size())) return ParseHtmlColor("FFFFFF");
    return ParseHtmlColor(kGrades[static_cast<std::size_t>(level)]);
}

eng::Color ColorText::ParseHtmlColor(std::string_view text) {
    return TryParse(text).value_or(eng::Color::white());
}

}  // namespace Brevik
