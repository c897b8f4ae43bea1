#pragma once
// ICanvasRaycastFilter: a component on a graphic's object or one of its parents that may
// refuse a raycast at a screen point (canvas groups that do not block, masks that clip).
// Only enabled behaviours active in the hierarchy are asked.
#include "platform/core/math.h"

namespace eng::ui {

class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace eng::ui
