#pragma once
// Text: a label. Text (UTF-8), font, size, style, best fit between min and max size,
// alignment, overflow modes, line spacing and rich-text tags; laid out by the
// TextGenerator stand-in, lazily, whenever read after a change.
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_generator.h"

namespace eng::ui {

class Text : public Graphic {
  public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t);

    const FontPtr& font() const { return font_; }
    void SetFont(FontPtr f);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool alignByGeometry() const { return alignByGeometry_; }
    void SetAlignByGeometry(bool v) { alignByGeometry_ = v; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m);

    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int s);
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int s);

    // The layout for the current rectangle (recomputed after any change).
    const TextLayout& layout() const;
    // The size actually drawn: the best-fit result, or fontSize.
    int fontSizeUsed() const { return layout().fontSizeUsed; }
    int lineCount() const { return static_cast<int>(layout().lines.size()); }
    std::vector<int> lineStarts() const;

    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    void Changed();

    std::string text_;
    FontPtr font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool alignByGeometry_ = false;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;

    // Layout cache, keyed by the settings that shaped it.
    mutable TextLayout cached_;
    mutable bool cacheValid_ = false;
    mutable Vector2 cachedExtents_;
};

}  // namespace eng::ui
