#pragma once
// Image: draws a sprite (or a flat colour without one).
//  type Simple / Sliced (border kept, centre stretched) / Tiled / Filled.
//  Filled: fillMethod (Horizontal, Vertical, Radial90, Radial180, Radial360), fillOrigin,
//  fillClockwise, fillAmount in 0..1 (clamped). Raycasts use the whole rectangle.
//  overrideSprite (set by selectable sprite swaps) wins over sprite while set.
// fillAmount()/SetFillAmount fit the tween kit's fill shortcut.
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace eng::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;
    Image(const Image&) = default;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s);
    const SpritePtr& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(SpritePtr s);
    // The sprite drawn (override first), may be null.
    const SpritePtr& activeSprite() const { return overrideSprite(); }

    Type type() const { return type_; }
    void SetType(Type t);
    bool hasBorder() const;
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v; }
    float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float v) { alphaHitTestMinimumThreshold_ = v; }

    // Sprite pixels scaled by the canvas's reference pixels per unit over the sprite's.
    float pixelsPerUnit() const;
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override;
    float minHeight() const override;

  private:
    SpritePtr sprite_;
    SpritePtr overrideSprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1;
    float alphaHitTestMinimumThreshold_ = 0;
};

}  // namespace eng::ui
