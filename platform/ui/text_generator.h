#pragma once
// TextGenerator: the deterministic text-measuring stand-in. Glyph advances in em by
// script (times font size and Font::widthScale; bold adds 10%):
//   space 0.25, other ASCII 0.5 (digits 0.55, 'm' 'w' 'M' 'W' 0.8, 'i' 'l' 'j' '.'
//   ',' ':' ';' '!' '|' '\'' 0.25), Latin-1 and other alphabetic 0.55,
//   CJK ideographs, kana, full-width forms, CJK punctuation 1.0, Hangul 0.95,
//   anything else 0.6, newline 0, zero-width characters 0.
// Line height = font size * Font::lineHeight * lineSpacing.
// Line breaking (horizontalOverflow Wrap): a line may break after a space or before or
// after any CJK or Hangul character; a word that alone exceeds the width breaks where it
// must. Spaces at a break are kept on the line they end and do not count toward its
// width; '\n' always breaks. With rich text, tags (<b>, <i>, <color=...>, <size=N>,
// <material=...>, <quad ...>) are not drawn; <size=N> changes the size of what it wraps.
// Line starts are code-point indices into the original text (tags included).
// Best fit: the largest whole size in [minSize, maxSize] at which the text fits the
// rectangle (width, and height unless verticalOverflow is Overflow); minSize if none.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font.h"

namespace eng::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    const Font* font = nullptr;  // null: default metrics
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Vector2 generationExtents;  // the rectangle's width and height
};

struct UILineInfo {
    int startCharIdx = 0;  // code point index into the source text
    float width = 0;       // drawn width, trailing spaces excluded
    float height = 0;
    float topY = 0;  // offset from the rectangle's top (0 for the first line)
};

struct TextLayout {
    std::vector<UILineInfo> lines;
    int fontSizeUsed = 0;
    float width = 0;   // widest line
    float height = 0;  // lines times line height
    // Lines that fit the rectangle's height (all of them with vertical overflow).
    int visibleLineCount = 0;
    bool fits = true;
};

class TextGenerator {
  public:
    // Advance of one code point at a size, in pixels.
    static float GlyphAdvance(char32_t cp, float fontSize, const Font* font = nullptr,
                              bool bold = false);
    static float LineHeight(float fontSize, const Font* font, float lineSpacing);

    // Lays out `text` with the settings (best fit resolved first when asked).
    static TextLayout Populate(std::string_view text, const TextGenerationSettings& settings);

    // Width of the text on one line (no wrapping), widest line when it has newlines.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // Height when wrapped to the settings' width.
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    // Size chosen by best fit (the settings' fontSize when best fit is off).
    static int ResolveFontSize(std::string_view text, const TextGenerationSettings& settings);
};

// UTF-8 helpers shared by text widgets. Invalid bytes decode as U+FFFD, one per byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
int CodePointCount(std::string_view text);

}  // namespace eng::ui
