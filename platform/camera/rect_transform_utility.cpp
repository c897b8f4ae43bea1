/*
 * Maps screen points onto the plane of a rect and back, with or without a camera. The calls build
 * on each other: the containment test needs the local point, which needs the world point, which
 * needs the ray. A failure at one step makes the later ones return false and leaves the caller's
 * output untouched.
 */
#include "platform/camera/rect_transform_utility.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace eng::camera {

namespace {

// Where a ray from behind the screen starts when there is no camera.
constexpr float kNoCameraDistance = 100;

// Walks from the rect's own object up through its parents and takes the first enabled canvas, then
// that canvas's root. Disabled canvases are passed over.
const ui::Canvas* RootCanvasOf(const RectTransform& rect) {
    for (GameObject* go = rect.gameObject(); go; go = go->parentObject())
        for (ui::Canvas* c : go->GetComponents<ui::Canvas>())
            if (c->enabled()) return c->rootCanvas();
    return nullptr;
}

}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 sp) {
    if (cam) return cam->ScreenPointToRay({sp.x, sp.y, 0});
    return Ray({sp.x, sp.y, -kNoCameraDistance}, {0, 0, 1});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 sp,
                                                              const Camera* cam, Vector3& world) {
    const ui::Canvas* canvas = RootCanvasOf(rect);
    if (canvas && canvas->renderMode() != ui::RenderMode::WorldSpace)
        cam = nullptr;  // laid out in pixels
    Ray ray = ScreenPointToRay(cam, sp);
    Vector3 normal = rect.rotation() * Vector3::forward();
    float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    float t = Vector3::Dot(rect.position() - ray.origin, normal) / denom;
    // With no camera the ray's start at z -100 is arbitrary, so a negative t still counts: an
    // unrotated rect at z -150 gives t = -50 and a valid hit. With a camera it would lie behind
    // the view.
    if (!std::isfinite(t) || (cam && t < 0)) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 sp,
                                                              const Camera* cam, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
    Vector3 l = rect.InverseTransformPoint(world);
    // The inverse transform can give non-finite numbers, for example from a zero scale; they are
    // refused before they reach the output.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 sp,
                                                        const Camera* cam) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, sp, cam, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace eng::camera
