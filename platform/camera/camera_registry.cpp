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

CameraRegistry* CameraRegistry::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<CameraRegistry>() : nullptr;
}

void CameraRegistry::Register(Camera& camera) {
    for (auto& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Unregister(Camera& camera) {
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

std::vector<Camera*> CameraRegistry::cameras() const {
    std::vector<Camera*> out;
    for (auto& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    return out;
}

std::vector<Camera*> CameraRegistry::CamerasInDrawOrder() const {
    auto out = cameras();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* CameraRegistry::main() const {
    for (Camera* c : cameras())
        if (c->CompareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

}  // namespace eng::camera
