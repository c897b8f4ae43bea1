/*
 * Measures a block of text in local units and places it about the object's origin. layout() gives
 * text pixels, size() scales them, localRect() shifts the block by its anchor and bounds() takes
 * the result into the world. Nothing is cached, so each of these calls lays non-empty text out
 * again.
 */
#include "platform/render/text_mesh.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/world_bounds.h"

namespace eng::render {

void TextMesh::SetCharacterSize(float s) {
    if (std::isfinite(s) && s > 0) characterSize_ = s;
}

void TextMesh::SetLineSpacing(float s) {
    if (std::isfinite(s)) lineSpacing_ = s;
}

ui::TextLayout TextMesh::layout() const {
    ui::TextGenerationSettings s;
    // A plain pointer, null when no font was set; font_ keeps the font alive during the call.
    s.font = font_.get();
    s.fontSize = fontSizeUsed();
    s.fontStyle = fontStyle_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    s.verticalOverflow = ui::VerticalWrapMode::Overflow;
    return ui::TextGenerator::Populate(text_, s);
}

Vector2 TextMesh::size() const {
    if (text_.empty()) return {};
    ui::TextLayout l = layout();
    float scale = characterSize_ * kUnitsPerPixel;
    return {l.width * scale, l.height * scale};
}

Rect TextMesh::localRect() const {
    Vector2 sz = size();
    int a = static_cast<int>(anchor_);
    // Anchors run upper, middle, lower rows of left, centre, right.
    float fx = static_cast<float>(a % 3) * 0.5f;
    // Rows count downwards while y grows upwards, hence the 1 minus. An anchor value of 5 gives fx
    // 1 and fy 0.5, so a 4 by 2 block spans x -4..0 and y -1..1.
    float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;
    return {-fx * sz.x, -fy * sz.y, sz.x, sz.y};
}

Bounds TextMesh::bounds() const {
    Rect r = localRect();
    return WorldBoundsOf(*transform(),
                         Bounds::FromMinMax({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}));
}

}  // namespace eng::render
