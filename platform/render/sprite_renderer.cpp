#include "platform/render/sprite_renderer.h"

#include <cmath>
#include <utility>

#include "platform/core/transform.h"
#include "platform/render/world_bounds.h"

namespace eng::render {

Vector2 SpriteRenderer::size() const {
    if (drawMode_ != SpriteDrawMode::Simple) return size_;
    if (!sprite_) return {};
    float ppu = sprite_->pixelsPerUnit() > 0 ? sprite_->pixelsPerUnit() : 100.0f;
    return sprite_->size() / ppu;
}

void SpriteRenderer::SetSize(Vector2 s) {
    if (std::isfinite(s.x) && std::isfinite(s.y)) size_ = {std::fabs(s.x), std::fabs(s.y)};
}

Rect SpriteRenderer::localRect() const {
    Vector2 sz = size();
    Vector2 pivot = sprite_ ? sprite_->pivot() : Vector2{0.5f, 0.5f};
    float x0 = -pivot.x * sz.x, x1 = (1 - pivot.x) * sz.x;
    float y0 = -pivot.y * sz.y, y1 = (1 - pivot.y) * sz.y;
    // A flip mirrors the rectangle about the origin (the pivot).
    if (flipX_) x0 = -std::exchange(x1, -x0);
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
