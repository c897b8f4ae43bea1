/*
 * Converts points between the world, the camera's rectangle and the screen, and holds the settings
 * of a view. World points go through ToView into camera space, are divided by the extents that
 * HalfHeightAt and aspect give, and become fractions that pixelRect scales to pixels; the way back
 * undoes these steps in the opposite order. Enabled cameras sit in a registry, which also answers
 * main and allCameras.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::camera {

namespace {

auto CameraLog() {
    return log::Get("Camera");
}

Vector2 ScreenSize() {
    if (Runtime* rt = Runtime::Current()) return rt->Service<input::Screen>().size();
    // Without a runtime a 1920 x 1080 screen is assumed, so the conversions still work, at 16:9
    // for a full-screen camera.
    return {1920, 1080};
}

}  // namespace

Camera::~Camera() = default;

Camera* Camera::main() {
    auto* r = CameraRegistry::Find();
    return r ? r->main() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto* r = CameraRegistry::Find();
    return r ? r->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
    return static_cast<int>(allCameras().size());
}

void Camera::SetOrthographicSize(float size) {
    // Written as !(size > 0) so that NaN, which fails the comparison, is caught too.
    if (!(size > 0) || !std::isfinite(size)) {
        CameraLog()->error("camera '{}': orthographic size must be positive, got {}", name(), size);
        return;
    }
    orthographicSize_ = size;
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    // At 0 the view would have no height to divide by, and towards 180 the tangent in HalfHeightAt
    // grows without bound.
    fieldOfView_ = std::clamp(degrees, 1e-5f, 179.0f);
}

void Camera::SetNearClipPlane(float d) {
    if (std::isfinite(d)) near_ = d;
}

void Camera::SetFarClipPlane(float d) {
    if (std::isfinite(d)) far_ = d;
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (aspect > 0 && std::isfinite(aspect)) aspect_ = aspect;
}

bool Camera::RendersLayer(int layer) const {
    // The range check comes first because shifting an int by a negative count, or by its width or
    // more, is undefined.
    return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0;
}

void Camera::SetRect(Rect r) {
    // Clamps the edges rather than the size: x -0.25 with width 1 becomes x 0 with width 0.75.
    float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    rect_ = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

Rect Camera::pixelRect() const {
    Vector2 s = ScreenSize();
    return {rect_.x * s.x, rect_.y * s.y, rect_.width * s.x, rect_.height * s.y};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Vector3 Camera::ToView(Vector3 world) const {
    const Transform* t = transform();
    return t->rotation().inverse() * (world - t->position());
}

Vector3 Camera::FromView(Vector3 view) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

// Half the view's height at a distance: with a 60 degree field of view and distance 10 it is 10 *
// tan(30 degrees), about 5.77. In perspective a negative distance gives a negative result.
float Camera::HalfHeightAt(float distance) const {
    if (orthographic_) return orthographicSize_;
    return distance * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = ToView(world);
    float d = v.z;
    // Keeps the divisions below away from zero for a point level with the camera. The sign is
    // kept, and the z returned is still the real one.
    if (!orthographic_ && std::fabs(d) < 1e-7f) d = std::copysign(1e-7f, d == 0 ? 1.0f : d);
    float hh = HalfHeightAt(d);
    float hw = hh * aspect();
    // The half extents reach from the centre to the edge, hence the 0.5: at orthographic size 5, a
    // camera-space y of 5 gives 1 and -5 gives 0.
    return {v.x / (2 * hw) + 0.5f, v.y / (2 * hh) + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float hh = HalfHeightAt(vp.z);
    float hw = hh * aspect();
    return FromView({(vp.x - 0.5f) * 2 * hw, (vp.y - 0.5f) * 2 * hh, vp.z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 sp) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (sp.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (sp.y - r.y) / r.height : 0.0f, sp.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 sp) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(sp));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 start = ViewportToWorldPoint({vp.x, vp.y, near_});
    // Orthographic rays run parallel; in perspective they fan out from the camera's position.
    if (orthographic_) return Ray(start, transform()->forward());
    return Ray(start, start - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 sp) const {
    return ViewportPointToRay(ScreenToViewportPoint(sp));
}

void Camera::Awake() {
    // The registry plugs cameras into the canvases' projection.
    if (Runtime::Current()) CameraRegistry::Current();
}

void Camera::OnEnable() {
    if (Runtime::Current()) CameraRegistry::Current().Register(*this);
}

void Camera::OnDisable() {
    if (auto* r = CameraRegistry::Find()) r->Unregister(*this);
}

}  // namespace eng::camera
