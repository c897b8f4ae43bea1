/*
 * Moves a camera sideways after a target. Each FixedUpdate takes the target's x, builds a
 * destination at the camera's own height and depth, and lets SmoothDamp take one step towards it;
 * velocity carries the motion from one step to the next.
 */
#include "app/decoration/main_camera_follow.h"

#include <limits>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/smooth_damp.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

void MainCameraFollow::RegisterType() {
    eng::reflect::Registry::Register<MainCameraFollow>("MainCameraFollow");
}

void MainCameraFollow::Reflect(eng::reflect::TypeBuilder<MainCameraFollow>& t) {
    t.Field("target", &MainCameraFollow::target)
        .Field("xOffset", &MainCameraFollow::xOffset)
        .Field("yOffset", &MainCameraFollow::yOffset)
        .Field("smoothTime", &MainCameraFollow::smoothTime);
}

void MainCameraFollow::Awake() {
    cam = eng::Ref<eng::camera::Camera>(gameObject()->GetComponent<eng::camera::Camera>());
}

void MainCameraFollow::FixedUpdate() {
    if (!target) return;
    const float x = target->position().x;
    // Both ends are excluded and the test is on the target's x, without xOffset; outside the range
    // the camera stays put, as it does for a NaN x.
    if (!(x > kMinX && x < kMaxX)) return;
    const eng::Vector3 own = transform()->position();
    const eng::Vector3 destination{x + xOffset, own.y, own.z};
    const float dt = eng::Runtime::Current()->time().fixedDeltaTime();
    transform()->SetPosition(eng::SmoothDamp(own, destination, velocity, smoothTime,
                                             std::numeric_limits<float>::infinity(), dt));
}

}  // namespace Brevik
