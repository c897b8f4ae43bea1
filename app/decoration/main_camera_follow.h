#pragma once
// MainCameraFollow: each physics step, while the target's x is strictly between 8.2 and
// 187, the camera glides (smooth damping over `smoothTime`) to the target's x plus
// `xOffset`, keeping its own height and depth. Without a target nothing moves.
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class Transform;
namespace camera {
class Camera;
}
}  // namespace eng

namespace Brevik {

class MainCameraFollow : public eng::MonoBehaviour {
  public:
    static constexpr float kMinX = 8.2f;
    static constexpr float kMaxX = 187.0f;

    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<MainCameraFollow>& t);

    eng::Ref<eng::Transform> target;
    float xOffset = 0;
    float yOffset = 0;
    float smoothTime = 0.05f;

    void Awake() override;
    void FixedUpdate() override;
    eng::camera::Camera* Cam() const { return cam.get(); }

  private:
    eng::Vector3 velocity;
    eng::Ref<eng::camera::Camera> cam;
};

}  // namespace Brevik
