#pragma once
// CameraCanvasProjection: the camera side of the UI kit's canvas seam. A world-space
// canvas is seen through its worldCamera (a Camera), or Camera::main() without one: a
// screen point becomes the point where the camera's ray meets the canvas plane, and a
// world point the camera's screen point. Screen-space canvases (overlay and camera) are
// laid out by the UI kit in screen pixels, so for them screen and world coincide; so do
// world-space canvases when there is no camera at all.
#include <optional>

#include "platform/ui/canvas_manager.h"

namespace eng::camera {

class Camera;

class CameraCanvasProjection final : public ui::CanvasCameraProjection {
  public:
    std::optional<Vector3> ScreenToWorld(const ui::Canvas& canvas,
                                         Vector2 screenPoint) const override;
    Vector2 WorldToScreen(const ui::Canvas& canvas, Vector3 worldPoint) const override;

    // The camera that shows a canvas, or null where screen pixels are world units.
    static const Camera* CameraFor(const ui::Canvas& canvas);
};

}  // namespace eng::camera
