#pragma once
// TextMesh: a line (or lines) of text in the world, measured by the UI kit's
// TextGenerator and never wrapped. A text pixel is characterSize / 10 world units, so at
// characterSize 1 a 10-pixel letter is one unit tall. `anchor` is the point of the text
// block that sits on the object's origin; `alignment` places lines within the block.
// fontSize 0 means the default size, 13. Sorting comes from Renderer.
#include <memory>
#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/text_generator.h"

namespace eng::render {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Renderer {
  public:
    static constexpr int kDefaultFontSize = 13;
    static constexpr float kUnitsPerPixel = 0.1f;

    TextMesh() = default;
    TextMesh(const TextMesh&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    const ui::FontPtr& font() const { return font_; }
    void SetFont(ui::FontPtr f) { font_ = std::move(f); }
    int fontSize() const { return fontSize_; }
    // Negative sizes are taken as 0 (the default size).
    void SetFontSize(int s) { fontSize_ = s > 0 ? s : 0; }
    ui::FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(ui::FontStyle s) { fontStyle_ = s; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    ui::TextAnchor anchor() const { return anchor_; }
    void SetAnchor(ui::TextAnchor a) { anchor_ = a; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // The size drawn (fontSize, or the default for 0).
    int fontSizeUsed() const { return fontSize_ > 0 ? fontSize_ : kDefaultFontSize; }
    // The laid-out lines, in text pixels.
    ui::TextLayout layout() const;
    // Width and height of the text block in local units.
    Vector2 size() const;
    // The block in local space, placed by the anchor.
    Rect localRect() const;
    Bounds bounds() const override;
    Color drawColor() const override { return color_; }
    bool drawsSomething() const override { return !text_.empty(); }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<TextMesh>(*this); }

  private:
    std::string text_;
    ui::FontPtr font_;
    int fontSize_ = 0;
    ui::FontStyle fontStyle_ = ui::FontStyle::Normal;
    float characterSize_ = 1;
    float lineSpacing_ = 1;
    bool richText_ = true;
    ui::TextAnchor anchor_ = ui::TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    Color color_ = Color::white();
};

}  // namespace eng::render
