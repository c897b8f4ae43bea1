#pragma once
// RectMask2D: clips the maskable graphics below it (and their raycasts) to its own
// rectangle shrunk by padding (left, bottom, right, top); needs no graphic.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/canvas_raycast_filter.h"

namespace eng::ui {

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    Vector4 padding() const { return padding_; }
    void SetPadding(Vector4 p) { padding_ = p; }
    Vector2 softness() const { return softness_; }
    void SetSoftness(Vector2 s) { softness_ = s; }

    // The clip rectangle in screen pixels (axis-aligned bounds).
    Rect screenClipRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

  private:
    Vector4 padding_;
    Vector2 softness_;
};

}  // namespace eng::ui
