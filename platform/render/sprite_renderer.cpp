/*
 * Works out how large a sprite is drawn, which part of it shows and where that lands in the world.
 * Each value builds on the one before: size() feeds localRect(), which applies pivot, clip and
 * flips in that order, then localBounds() makes it a flat box and bounds() takes that through the
 * transform.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/transform.h"
#include "platform/render/world_bounds.h"

namespace eng::render {

Vector2 SpriteRenderer::size() const {
    if (drawMode_ != SpriteDrawMode::Simple) return size_;
    if (!sprite_) return {};
    // A sprite whose pixels per unit is not positive falls back to 100, so 50 pixels become 0.5
    // units and the division stays valid.
    float ppu = sprite_->pixelsPerUnit() > 0 ? sprite_->pixelsPerUnit() : 100.0f;
    return sprite_->size() / ppu;
}

void SpriteRenderer::SetSize(Vector2 s) {
    if (std::isfinite(s.x) && std::isfinite(s.y)) size_ = {std::fabs(s.x), std::fabs(s.y)};
}

void SpriteRenderer::SetClipRect(Rect r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
        return;
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Sorting the two edges first lets a negative width or height work: x 0.5 with width -0.3
    // keeps 0.2 to 0.5.
    const float x0 = unit(std::min(r.x, r.x + r.width)), x1 = unit(std::max(r.x, r.x + r.width));
    const float y0 = unit(std::min(r.y, r.y + r.height)), y1 = unit(std::max(r.y, r.y + r.height));
    clip_ = {x0, y0, x1 - x0, y1 - y0};
}

Rect SpriteRenderer::localRect() const {
    Vector2 sz = size();
    Vector2 pivot = sprite_ ? sprite_->pivot() : Vector2{0.5f, 0.5f};
    const float left = -pivot.x * sz.x, bottom = -pivot.y * sz.y;
    float x0 = left + clip_.xMin() * sz.x, x1 = left + clip_.xMax() * sz.x;
    float y0 = bottom + clip_.yMin() * sz.y, y1 = bottom + clip_.yMax() * sz.y;
    // A flip mirrors the rectangle about the origin (the pivot).
    if (flipX_) x0 = -std::exchange(x1, -x0);
    // exchange hands back the old top while storing the negated bottom, so the edges stay in
    // order: 0..2 becomes -2..0.
    if (flipY_) y0 = -std::exchange(y1, -y0);
    return {x0, y0, x1 - x0, y1 - y0};
}

Bounds SpriteRenderer::localBounds() const {
    Rect r = localRect();
    return Bounds::FromMinMax({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0});
}

Bounds SpriteRenderer::bounds() const {
    return WorldBoundsOf(*transform(), localBounds());
}

}  // namespace eng::render
