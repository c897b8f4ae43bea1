#pragma once
// Mask: clips the maskable graphics below it (and their raycasts) to the rectangle of the
// graphic on its own object; showMaskGraphic draws that graphic too. Without a graphic on
// its object a mask clips nothing (as the engine's stencil mask needs one).
#include "platform/core/behaviour.h"
#include "platform/ui/canvas_raycast_filter.h"

namespace eng::ui {

class Graphic;

class Mask : public Behaviour, public ICanvasRaycastFilter {
  public:
    Mask() = default;
    Mask(const Mask&) = default;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
    Graphic* graphic() const;
    // Active, enabled and with a graphic.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace eng::ui
