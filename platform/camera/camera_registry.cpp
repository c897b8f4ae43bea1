/*
 * Keeps references to cameras in registration order and filters them at query time, so a listed
 * camera that is inactive or already gone is skipped and not handed out. The list order also
 * breaks ties in the draw order and decides which tagged camera is main.
 */
#include "platform/camera/camera_registry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/camera/camera.h"
#include "platform/camera/camera_canvas_projection.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_manager.h"

namespace eng::camera {

CameraRegistry::CameraRegistry(Runtime& runtime) {
    runtime.Service<ui::CanvasManager>().SetCameraProjection(
        std::make_shared<CameraCanvasProjection>());
}

CameraRegistry& CameraRegistry::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("cameras need a Runtime on this thread");
    return rt->Service<CameraRegistry>();
}

// Without a Runtime this returns null where Current throws, so callers must check the result.
CameraRegistry* CameraRegistry::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<CameraRegistry>() : nullptr;
}

void CameraRegistry::Register(Camera& camera) {
    // Registering twice keeps the camera's first place in the order.
    for (auto& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Unregister(Camera& camera) {
    // Also sweeps out references whose camera no longer exists.
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

std::vector<Camera*> CameraRegistry::cameras() const {
    std::vector<Camera*> out;
    for (auto& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    return out;
}

std::vector<Camera*> CameraRegistry::CamerasInDrawOrder() const {
    std::vector<Camera*> out;
    CamerasInDrawOrder(out);
    return out;
}

// The sort swaps on strictly lower depth, so equal depths keep their order: A, B, C at depths 1,
// 0, 1 come out as B, A, C.
void CameraRegistry::CamerasInDrawOrder(std::vector<Camera*>& out) const {
    out.clear();
    for (auto& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    // Insertion sort, stable and in place (a handful of cameras; stable_sort's buffer allocates).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth() < out[j - 1]->depth(); --j)
            std::swap(out[j], out[j - 1]);
}

Camera* CameraRegistry::main() const {
    for (auto& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled() && cam->CompareTag(Camera::kMainCameraTag))
            return cam;
    return nullptr;
}

}  // namespace eng::camera
