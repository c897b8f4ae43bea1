#pragma once
// RectTransformUtility with cameras: the UI kit's helpers plus the engine's overloads
// that take a camera. A rect on a screen-space canvas (overlay or camera) lies in screen
// pixels, so no camera is needed for it and the one given is not used; for a rect on a
// world-space canvas, or on no canvas, the camera's ray through the screen point meets
// the rect's plane. A null camera casts straight along +z from the screen point.
#include "platform/camera/ray.h"
#include "platform/ui/rect_transform_utility.h"

namespace eng::camera {

class Camera;

struct RectTransformUtility : ui::RectTransformUtility {
    using ui::RectTransformUtility::RectangleContainsScreenPoint;
    using ui::RectTransformUtility::ScreenPointToLocalPointInRectangle;
    using ui::RectTransformUtility::ScreenPointToWorldPointInRectangle;
    using ui::RectTransformUtility::WorldToScreenPoint;

    // False when the ray misses the rect's plane (parallel to it or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* cam);
    // Null camera: (x, y) of the world point.
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
    static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
};

}  // namespace eng::camera
