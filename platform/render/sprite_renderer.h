#pragma once
// SpriteRenderer: draws a sprite in the world. Simple mode: the sprite's pixels over its
// pixels per unit, placed by its pivot on the object's origin; Sliced and Tiled: `size`
// (local units) instead. flipX / flipY mirror it about the origin. color tints it (and
// fits the tween kit's colour and fade shortcuts). Nothing is drawn without a sprite.
// clipRect keeps only part of it visible: a rectangle in 0..1 of its width and height
// (before flips; {0, 0, 0.3, 1} keeps the left 30 %, as a bar showing a rate). Parts are
// clamped to 0..1; a rectangle with a non-finite part is refused. An empty one draws
// nothing.
#include <memory>

#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace eng::render {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer final : public Renderer {
  public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const ui::SpritePtr& sprite() const { return sprite_; }
    void SetSprite(ui::SpritePtr s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode m) { drawMode_ = m; }
    // Size in local units for Sliced and Tiled (negative parts taken as their magnitude);
    // in Simple mode it reads as the sprite's size.
    Vector2 size() const;
    void SetSize(Vector2 s);

    const Rect& clipRect() const { return clip_; }
    void SetClipRect(Rect r);

    // The drawn (visible) rectangle in local space (after clipping and flips), z = 0.
    Rect localRect() const;
    Bounds localBounds() const;
    Bounds bounds() const override;
    Color drawColor() const override { return color_; }
    bool drawsSomething() const override {
        return sprite_ != nullptr && clip_.width > 0 && clip_.height > 0;
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SpriteRenderer>(*this);
    }

  private:
    ui::SpritePtr sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{1, 1};
    Rect clip_{0, 0, 1, 1};
};

}  // namespace eng::render
