#pragma once
// CameraRegistry: the enabled cameras of a run (a Runtime service), in the order they were
// enabled. Made with the first camera; it plugs a CameraCanvasProjection into the UI
// kit's CanvasManager, so world-space canvases are hit and placed through their camera.
#include <vector>

#include "platform/core/ref.h"

namespace eng {
class Runtime;
}

namespace eng::camera {

class Camera;

class CameraRegistry {
  public:
    explicit CameraRegistry(Runtime& runtime);
    CameraRegistry(const CameraRegistry&) = delete;
    CameraRegistry& operator=(const CameraRegistry&) = delete;

    // Made on first use; throws std::logic_error without a Runtime.
    static CameraRegistry& Current();
    static CameraRegistry* Find();

    void Register(Camera& camera);
    void Unregister(Camera& camera);

    // Enabled, active cameras, in the order they were enabled.
    std::vector<Camera*> cameras() const;
    // The same by depth (lower first; ties keep the enable order): the draw order.
    std::vector<Camera*> CamerasInDrawOrder() const;
    // The same into `out` (cleared first), so a frame's pass reuses one buffer.
    void CamerasInDrawOrder(std::vector<Camera*>& out) const;
    // The first one tagged "MainCamera", or null.
    Camera* main() const;

  private:
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace eng::camera
