#pragma once
// Shadow: a mesh effect drawing the graphic on its object again, offset by
// effectDistance, in effectColor (times the graphic's alpha with useGraphicAlpha).
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace eng::ui {

class Shadow : public Behaviour {
  public:
    Shadow() = default;
    Shadow(const Shadow&) = default;

    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c) { effectColor_ = c; }
    Vector2 effectDistance() const { return effectDistance_; }
    // Clamped to +-600 per axis.
    void SetEffectDistance(Vector2 d);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }

    // Offsets of the extra copies drawn (one for a shadow).
    virtual std::vector<Vector2> CopyOffsets() const { return {effectDistance_}; }

  private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

}  // namespace eng::ui
