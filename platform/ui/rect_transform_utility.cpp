/*
 * Converts between screen pixels, world space and a rect's local space. Each rect-based call first
 * looks up the root canvas, then maps through the canvas manager, or treats world x and y as
 * pixels when there is none. The point tests report a missing canvas as false, while the calls
 * returning screen positions throw.
 */
#include "platform/ui/rect_transform_utility.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_manager.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace {

// The nearest enabled canvas on the object or its ancestors decides the root; disabled ones are
// passed over.
const Canvas* RootCanvasOf(const RectTransform& rect) {
    for (GameObject* go = rect.gameObject(); go; go = go->parentObject())
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->enabled()) return c->rootCanvas();
    return nullptr;
}

std::optional<Vector3> ToWorld(const Canvas& canvas, Vector2 sp) {
    if (auto* m = detail::CanvasManagerIfRuntime(false)) return m->ScreenToWorld(canvas, sp);
    // Must mirror the fallback in WorldToScreenPoint, or a point would not survive the round trip.
    // The depth comes from the canvas.
    return Vector3{sp.x, sp.y, canvas.transform()->position().z};
}

}  // namespace

Vector2 RectTransformUtility::WorldToScreenPoint(const Canvas& canvas, Vector3 world) {
    if (auto* m = detail::CanvasManagerIfRuntime(false)) return m->WorldToScreen(canvas, world);
    return {world.x, world.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 sp,
                                                              Vector3& world) {
    const Canvas* canvas = RootCanvasOf(rect);
    if (!canvas) return false;
    auto w = ToWorld(*canvas, sp);
    if (!w) return false;
    world = *w;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 sp,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, world)) return false;
    Vector3 l = rect.InverseTransformPoint(world);
    // A rect scaled to zero can give infinite or NaN coordinates; these count as a miss, and the
    // caller's output stays as it was.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 sp) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, sp, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::ScreenPointOf(const RectTransform& rect, Vector2 normalized) {
    const Canvas* canvas = RootCanvasOf(rect);
    if (!canvas) throw std::invalid_argument("\"" + rect.name() + "\" is not on a canvas");
    // Brings the canvas's rectangle up to date before any rect below it is measured.
    const_cast<Canvas*>(canvas)->UpdateRect();
    Rect r = rect.rect();
    // For a rect at (-50, -20) sized 100 x 40, the fraction (0.5, 0.5) gives local (0, 0).
    Vector3 w =
        rect.TransformPoint({r.x + r.width * normalized.x, r.y + r.height * normalized.y, 0});
    return WorldToScreenPoint(*canvas, w);
}

Rect RectTransformUtility::ScreenRectOf(const RectTransform& rect) {
    const Canvas* canvas = RootCanvasOf(rect);
    if (!canvas) throw std::invalid_argument("\"" + rect.name() + "\" is not on a canvas");
    const_cast<Canvas*>(canvas)->UpdateRect();
    // The bounds start inside out, so the first corner replaces all four values.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector3 c : rect.GetWorldCorners()) {
        Vector2 s = WorldToScreenPoint(*canvas, c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng::ui
