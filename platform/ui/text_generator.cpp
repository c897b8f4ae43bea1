/*
 * Measures and breaks text into lines using approximate glyph widths instead of real font
 * outlines. UTF-8 is decoded to code points, Shape strips rich-text tags and gives each remaining
 * glyph its size and weight, and LayoutAt breaks the glyphs into lines and totals their size. Best
 * fit repeats that layout at falling font sizes until one fits. Each glyph remembers its index in
 * the source, so line starts refer to the text with its tags still in it.
 */
#include "platform/ui/text_generator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng::ui {

// ---- UTF-8 ----

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length. A stray continuation byte, or a lead byte of
        // 0xF8 and up, gets 0 and is invalid.
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 0;
        char32_t cp = 0;
        // The length is checked against the end first, so the loop below can't read past a
        // truncated sequence.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        if (ok) {
            cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k < len && ok; ++k) {
                auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
                if ((c & 0xC0) != 0x80) ok = false;
                // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
                cp = (cp << 6) | (c & 0x3F);
            }
            // Overlong forms, surrogates and out-of-range values are invalid.
            if (ok &&
                ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                 (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
                ok = false;
        }
        if (!ok) {
            // Only one byte is skipped, so decoding picks up again at the next possible lead byte.
            // E2 82 at the end of the text yields two replacement characters.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Surrogates and values above 0x10FFFF have no UTF-8 form and become U+FFFD. The branches
        // then pick the shortest encoding, for example U+00E9 as C3 A9.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

int CodePointCount(std::string_view text) {
    // Invalid bytes count too, one for each replacement character the decoder emits.
    return static_cast<int>(DecodeUtf8(text).size());
}

// ---- glyph classes ----

namespace {

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

bool IsCjk(char32_t c) {
    // U+3000 is left out because IsSpace handles it, and the Hangul blocks because they have a
    // width of their own.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x303F) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x312F) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    // Newline is absent: LayoutAt deals with it before it asks about spaces.
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Break before or after these.
bool BreaksAround(char32_t c) {
    return IsCjk(c) || IsHangul(c);
}

// Gives the width as a fraction of the font size. The order of tests matters: zero-width
// characters and spaces must return before the broader ranges below, which would otherwise give
// U+00A0 the width of a letter.
float EmAdvance(char32_t c) {
    if (c == '\n' || c == '\r') return 0;
    if ((c >= 0x200B && c <= 0x200D) || c == 0xFEFF || (c >= 0x0300 && c <= 0x036F)) return 0;
    if (c == ' ' || c == 0xA0) return 0.25f;
    if (c == '\t') return 1.0f;
    if (c == 0x3000) return 1.0f;
    if (c < 0x80) {
        switch (c) {
            case 'i':
            case 'l':
            case 'j':
            case '.':
            case ',':
            case ':':
            case ';':
            case '!':
            case '|':
            case '\'':
                return 0.25f;
            case 'm':
            case 'w':
            case 'M':
            case 'W':
                return 0.8f;
            default:
                break;
        }
        if (c >= '0' && c <= '9') return 0.55f;
        return c < 0x20 ? 0.0f : 0.5f;
    }
    if (IsHangul(c)) return 0.95f;
    if (IsCjk(c)) return 1.0f;
    if ((c >= 0x00A0 && c <= 0x024F) || (c >= 0x0370 && c <= 0x04FF) ||
        (c >= 0x1E00 && c <= 0x1EFF))
        return 0.55f;
    return 0.6f;
}

struct Glyph {
    char32_t cp;
    int src;     // code point index in the source
    float size;  // font size in effect
    bool bold;
};

// Recognises a rich-text tag at s[i] ('<'); returns its length in code points or 0.
int MatchTag(const std::u32string& s, size_t i, std::vector<float>& sizes,
             std::vector<bool>& bolds) {
    // The tag runs to the first '>'. When 0 is returned, the caller draws the '<' as plain text,
    // so unknown or malformed tags stay visible.
    size_t close = s.find(U'>', i + 1);
    if (close == std::u32string::npos) return 0;
    std::string tag;
    for (size_t k = i + 1; k < close; ++k) {
        // Known tags are plain ASCII, and this also keeps the narrowing to char lossless.
        if (s[k] >= 0x80) return 0;
        tag.push_back(static_cast<char>(s[k]));
    }
    auto len = static_cast<int>(close - i + 1);
    auto lower = tag;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    if (lower == "b") {
        bolds.push_back(true);
        return len;
    }
    if (lower == "/b") {
        // The bottom entry is the base style and must stay, since Shape reads back() for each
        // glyph. A stray closing tag is swallowed without effect.
        if (bolds.size() > 1) bolds.pop_back();
        return len;
    }
    // Italic, colour, material and quad tags are removed from the text but don't alter the
    // measured width.
    if (lower == "i" || lower == "/i") return len;
    if (lower.rfind("color=", 0) == 0 && lower.size() > 6) return len;
    if (lower == "/color" || lower == "/material") return len;
    if (lower.rfind("material=", 0) == 0) return len;
    if (lower.rfind("quad", 0) == 0 && (lower.size() == 4 || lower[4] == ' ')) return len;
    if (lower.rfind("size=", 0) == 0) {
        int v = 0;
        auto* b = lower.data() + 5;
        auto* e = lower.data() + lower.size();
        auto r = std::from_chars(b, e, v);
        // The whole value must be a positive integer: size=20 is accepted, while size=0, size=20px
        // or a number too large for int leaves the tag as text.
        if (r.ec != std::errc() || r.ptr != e || v <= 0) return 0;
        sizes.push_back(static_cast<float>(v));
        return len;
    }
    if (lower == "/size") {
        if (sizes.size() > 1) sizes.pop_back();
        return len;
    }
    return 0;
}

std::vector<Glyph> Shape(const std::u32string& s, const TextGenerationSettings& st, float size) {
    std::vector<Glyph> out;
    out.reserve(s.size());
    bool baseBold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    // Sizes and weights have separate stacks, so the two kinds of tag may overlap without nesting.
    // A tag left open lasts to the end of the text.
    std::vector<float> sizes{size};
    std::vector<bool> bolds{baseBold};
    for (size_t i = 0; i < s.size();) {
        if (st.richText && s[i] == U'<') {
            int n = MatchTag(s, i, sizes, bolds);
            if (n > 0) {
                i += static_cast<size_t>(n);
                continue;
            }
        }
        // The index counts tag characters: in <b>a</b> the only glyph is the a, with index 3.
        out.push_back({s[i], static_cast<int>(i), sizes.back(), bolds.back()});
        ++i;
    }
    return out;
}

// Breaks lines greedily. It adds glyphs until one would pass the width, then cuts at the last
// break opportunity, or in front of that glyph if there is none. At size 10 without a font,
// letters are 5 wide and a space 2.5, so "aa aa" in a width of 15 would reach 17.5 and splits into
// two lines of width 10, the second starting at index 3.
TextLayout LayoutAt(const std::u32string& s, const TextGenerationSettings& st, int fontSize) {
    TextLayout L;
    L.fontSizeUsed = fontSize;
    const auto glyphs = Shape(s, st, static_cast<float>(fontSize));
    const bool wrap =
        st.horizontalOverflow == HorizontalWrapMode::Wrap && st.generationExtents.x > 0;
    const float W = st.generationExtents.x;
    auto adv = [&](const Glyph& g) {
        return TextGenerator::GlyphAdvance(g.cp, g.size, st.font, g.bold);
    };
    const size_t n = glyphs.size();
    const int textEnd = static_cast<int>(s.size());

    auto startIdx = [&](size_t gi) { return gi < n ? glyphs[gi].src : textEnd; };
    auto lineHeightOf = [&](size_t from, size_t to) {
        // The base size is the floor, so a smaller size tag doesn't shrink the line while a larger
        // one makes it taller.
        float size = static_cast<float>(fontSize);
        for (size_t k = from; k < to && k < n; ++k) size = std::max(size, glyphs[k].size);
        return TextGenerator::LineHeight(size, st.font, st.lineSpacing);
    };
    // The first line starts at 0 and a line after a newline right after it, tags or not;
    // a wrapped line starts at its first drawn character.
    int nextStart = 0;
    auto push = [&](size_t from, size_t to, float width) {
        UILineInfo li;
        li.startCharIdx = nextStart >= 0 ? nextStart : startIdx(from);
        // The explicit start serves one line only; after that, lines start at their first glyph
        // until a newline sets it again.
        nextStart = -1;
        li.width = width;
        li.height = lineHeightOf(from, to);
        L.lines.push_back(li);
    };

    size_t lineStart = 0;
    for (;;) {
        float width = 0, pend = 0, widthAtBreak = 0;
        bool hasContent = false;
        size_t lastBreak = lineStart;  // none yet
        size_t j = lineStart;
        bool broke = false;
        while (j < n) {
            const Glyph& g = glyphs[j];
            if (g.cp == U'\n') {
                push(lineStart, j, width);
                nextStart = g.src + 1;
                lineStart = j + 1;
                broke = true;
                if (lineStart >= n)
                    push(lineStart, lineStart, 0);  // the empty line after a final newline
                break;
            }
            float a = adv(g);
            if (IsSpace(g.cp)) {
                // A space's width is held back until a visible glyph follows, so trailing spaces
                // never widen a line or force a wrap. The break lies after the space, while the
                // recorded width stops before it.
                pend += a;
                ++j;
                lastBreak = j;
                widthAtBreak = width;
                continue;
            }
            // CJK and Hangul allow a break before the character, provided the line already has
            // something on it.
            if (BreaksAround(g.cp) && hasContent) {
                lastBreak = j;
                widthAtBreak = width;
            }
            float nw = width + pend + a;
            // Requiring content means each line takes at least one glyph, even one wider than the
            // limit; without that the loop would never advance. The small margin absorbs float
            // rounding.
            if (wrap && hasContent && nw > W + 1e-4f) {
                if (lastBreak > lineStart) {
                    push(lineStart, lastBreak, widthAtBreak);
                    lineStart = lastBreak;
                } else {
                    // A word longer than the line is cut in the middle: "aaaa" at 5 per letter in
                    // a width of 12 becomes "aa" and "aa".
                    push(lineStart, j, width);
                    lineStart = j;
                }
                broke = true;
                break;
            }
            width = nw;
            pend = 0;
            hasContent = true;
            ++j;
            // The matching break after the character, which lets a Latin word that follows move to
            // the next line.
            if (BreaksAround(g.cp)) {
                lastBreak = j;
                widthAtBreak = width;
            }
        }
        if (broke) {
            // Reached after a final newline, whose empty line has already been added; going round
            // again would add a second one.
            if (lineStart >= n) break;
            continue;
        }
        // The text ended inside a line. Empty text, or text made only of tags, comes here too and
        // yields one line of width 0.
        push(lineStart, n, width);
        break;
    }
    if (L.lines.empty()) push(0, 0, 0);

    float y = 0;
    for (auto& li : L.lines) {
        li.topY = y;
        y += li.height;
        L.width = std::max(L.width, li.width);
    }
    L.height = y;
    const bool clipV =
        st.verticalOverflow == VerticalWrapMode::Truncate && st.generationExtents.y > 0;
    L.visibleLineCount = 0;
    for (auto& li : L.lines) {
        // Only whole lines count as visible: with a height of 30 and lines of 16.8, the second
        // would end at 33.6, so one is visible.
        if (clipV && li.topY + li.height > st.generationExtents.y + 1e-4f) break;
        ++L.visibleLineCount;
    }
    // Width is tested in either horizontal mode whenever an extent is given, but height only when
    // truncating. Best fit therefore shrinks overflowing text to the width as well.
    const bool widthOk = st.generationExtents.x <= 0 || L.width <= st.generationExtents.x + 1e-4f;
    const bool heightOk = !clipV || L.height <= st.generationExtents.y + 1e-4f;
    L.fits = widthOk && heightOk;
    return L;
}

}  // namespace

float TextGenerator::GlyphAdvance(char32_t cp, float fontSize, const Font* font, bool bold) {
    float scale = font ? font->widthScale : 1.0f;
    // An m at size 20 without a font is 0.8 * 20 = 16 wide, and 17.6 in bold.
    return EmAdvance(cp) * fontSize * scale * (bold ? 1.1f : 1.0f);
}

float TextGenerator::LineHeight(float fontSize, const Font* font, float lineSpacing) {
    float lh = font ? font->lineHeight : 1.2f;
    return fontSize * lh * lineSpacing;
}

int TextGenerator::ResolveFontSize(std::string_view text, const TextGenerationSettings& st) {
    if (!st.resizeTextForBestFit) return st.fontSize;
    // With the minimum above the maximum, the maximum wins: 50 and 40 give 40. The size is at
    // least 1.
    int lo = std::max(1, std::min(st.resizeTextMinSize, st.resizeTextMaxSize));
    int hi = std::max(lo, st.resizeTextMaxSize);
    const auto s = DecodeUtf8(text);
    // Runs from the largest size down, so the first fit is the biggest. The smallest is returned
    // untested, even if the text overflows at it. Size tags hold absolute values and don't shrink
    // with the candidates.
    for (int size = hi; size > lo; --size)
        if (LayoutAt(s, st, size).fits) return size;
    return lo;
}

TextLayout TextGenerator::Populate(std::string_view text, const TextGenerationSettings& st) {
    int size = ResolveFontSize(text, st);
    return LayoutAt(DecodeUtf8(text), st, size);
}

float TextGenerator::GetPreferredWidth(std::string_view text,
                                       const TextGenerationSettings& settings) {
    TextGenerationSettings st = settings;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.resizeTextForBestFit = false;
    // Zero extents switch off wrapping, so the result is the widest line as split by newlines
    // alone, at the plain font size.
    st.generationExtents = {0, 0};
    return LayoutAt(DecodeUtf8(text), st, st.fontSize).width;
}

float TextGenerator::GetPreferredHeight(std::string_view text,
                                        const TextGenerationSettings& settings) {
    TextGenerationSettings st = settings;
    // The width and horizontal mode stay as the caller set them, so wrapped lines count towards
    // the height and none are cut off.
    st.verticalOverflow = VerticalWrapMode::Overflow;
    st.resizeTextForBestFit = false;
    return LayoutAt(DecodeUtf8(text), st, st.fontSize).height;
}

}  // namespace eng::ui
