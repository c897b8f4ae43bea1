#pragma once
// Screen-space helpers for RectTransforms on canvases (the canvas is found from the
// rect; screen pixels, origin bottom-left).
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace eng::ui {

class Canvas;

struct RectTransformUtility {
    // The screen point in the rect's local space (origin at its pivot). False when the
    // rect is on no canvas or the point misses the canvas plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    // The screen point of a point of the rect given as a fraction of its size
    // ((0.5, 0.5) is the centre). Throws std::invalid_argument when the rect is on no canvas.
    static Vector2 ScreenPointOf(const RectTransform& rect, Vector2 normalized = {0.5f, 0.5f});
    // Axis-aligned bounds of the rect in screen pixels (same precondition).
    static Rect ScreenRectOf(const RectTransform& rect);
    static Vector2 WorldToScreenPoint(const Canvas& canvas, Vector3 worldPoint);
};

}  // namespace eng::ui
