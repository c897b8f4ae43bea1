#pragma once
// Outline: a shadow drawn four times, at (+-x, +-y) of effectDistance.
#include "platform/ui/shadow.h"

namespace eng::ui {

class Outline : public Shadow {
  public:
    Outline() = default;
    Outline(const Outline&) = default;
    std::vector<Vector2> CopyOffsets() const override;
};

}  // namespace eng::ui
