/*
 * Converts points between screen and world for a canvas, with the root canvas deciding which
 * camera, if one at all, takes part. Both conversions ask CameraFor first: on null the x and y
 * pass through unchanged, otherwise the camera does the projection.
 */
#include "platform/camera/camera_canvas_projection.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace eng::camera {

const Camera* CameraCanvasProjection::CameraFor(const ui::Canvas& canvas) {
    const ui::Canvas* root = canvas.rootCanvas();
    if (root->renderMode() != ui::RenderMode::WorldSpace) return nullptr;
    if (auto* cam = dynamic_cast<const Camera*>(root->worldCamera())) return cam;
    return Camera::main();
}

std::optional<Vector3> CameraCanvasProjection::ScreenToWorld(const ui::Canvas& canvas,
                                                             Vector2 sp) const {
    const ui::Canvas* root = canvas.rootCanvas();
    const Camera* cam = CameraFor(*root);
    if (!cam) return Vector3{sp.x, sp.y, root->transform()->position().z};
    Ray ray = cam->ScreenPointToRay({sp.x, sp.y, 0});
    Vector3 normal = root->transform()->forward();
    float denom = Vector3::Dot(ray.direction, normal);
    // A ray nearly parallel to the plane gives a dot product near 0, and dividing by it would put
    // the hit absurdly far away.
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    // Plane at z 10, ray from z 0 along +z: t = 10 / 1 = 10. A negative t lies behind the ray's
    // origin.
    float t = Vector3::Dot(root->transform()->position() - ray.origin, normal) / denom;
    if (!std::isfinite(t) || t < 0) return std::nullopt;
    return ray.GetPoint(t);
}

Vector2 CameraCanvasProjection::WorldToScreen(const ui::Canvas& canvas, Vector3 w) const {
    const Camera* cam = CameraFor(canvas);
    if (!cam) return {w.x, w.y};
    Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
}

}  // namespace eng::camera
