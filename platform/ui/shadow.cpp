/*
 * Limits the shadow distance per axis and derives an outline's copies from it.
 */
#include "platform/ui/shadow.h"

#include "platform/ui/outline.h"

namespace eng::ui {

void Shadow::SetEffectDistance(Vector2 d) {
    effectDistance_ = {Mathf::Clamp(d.x, -600.0f, 600.0f), Mathf::Clamp(d.y, -600.0f, 600.0f)};
}

// A distance of (1, -1) gives (1, -1), (1, 1), (-1, -1), (-1, 1).
std::vector<Vector2> Outline::CopyOffsets() const {
    Vector2 d = effectDistance();
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace eng::ui
