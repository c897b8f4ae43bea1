/*
 * Limits raycasts to the padded rectangle of its own object and reports that rectangle in screen
 * pixels. Both paths share the same padding step, one going from local space to the screen and the
 * other from the screen back to local space.
 */
#include "platform/ui/rect_mask_2d.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform_utility.h"

namespace eng::ui {

namespace {
// Sizes stop at zero: a width of 100 with 60 padded on each side gives 0, not -20.
Rect Padded(const RectTransform& rt, Vector4 p) {
    Rect r = rt.rect();
    return {r.x + p.x, r.y + p.y, std::max(0.0f, r.width - p.x - p.z),
            std::max(0.0f, r.height - p.y - p.w)};
}
}  // namespace

Rect RectMask2D::screenClipRect() const {
    RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rt) return {};
    Rect local = Padded(*rt, padding_);
    Vector2 corners[4] = {{local.xMin(), local.yMin()},
                          {local.xMin(), local.yMax()},
                          {local.xMax(), local.yMax()},
                          {local.xMax(), local.yMin()}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Canvas* canvas = nullptr;
    // Takes the nearest canvas upwards; without one, world x and y serve as pixels.
    for (GameObject* go = gameObject(); go && !canvas; go = go->parentObject())
        canvas = go->GetComponent<Canvas>();
    for (Vector2 c : corners) {
        Vector3 w = rt->TransformPoint({c.x, c.y, 0});
        Vector2 s =
            canvas ? RectTransformUtility::WorldToScreenPoint(*canvas, w) : Vector2{w.x, w.y};
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) const {
    // A disabled mask blocks nothing.
    if (!isActiveAndEnabled()) return true;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return true;
    Vector2 local;
    // A point that cannot be mapped into the rectangle counts as outside.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, local))
        return false;
    return Padded(*rt, padding_).Contains(local);
}

}  // namespace eng::ui
