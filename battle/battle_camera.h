#pragma once
// BattleCamera: the battle's orthographic world camera. It fits the lane plus 200 units on
// each side, pans by drags and zooms by pinches within that field, keeps the ground line in
// place while zooming (the height follows the world root), and after 4 idle seconds drifts
// towards the local side's leading monster. A child "mask" sprite tints the screen for maps
// with a background colour.
// The view of orthographic size s is s x screen factor wide, the factor being screen width
// / (screen height x 0.5). The field spans x in [-half width, +half width].
// What the camera follows is given by the driver as a BattleCameraTarget; without one (or
// without a leading monster) it stays where it is.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {
class Transform;
namespace camera {
class Camera;
}
namespace render {
class SpriteRenderer;
}
}  // namespace eng

namespace Brevik {

// What the idle follow reads of the battle: the centre of the local side's monster nearest
// the enemy tower, and the touch controller's inertial scroll to stop.
class BattleCameraTarget {
  public:
    virtual ~BattleCameraTarget() = default;
    // False when the side has no monster on the lane.
    virtual bool TryGetLeadingMonsterCenter(eng::Vector3& center) const = 0;
    virtual void StopElastic() = 0;
};

class BattleCamera final : public eng::Behaviour {
  public:
    static constexpr float kFieldMargin = 200.0f;
    static constexpr float kMinSize = 200.0f;
    static constexpr float kReferenceSize = 568.0f;
    static constexpr float kIdleSeconds = 4.0f;
    static constexpr float kFollowRate = 1.5f;
    static constexpr float kMaskAlpha = 0.225f;
    static constexpr float kDefaultSize = 265.0f;

    void Awake() override;
    void Update() override;

    // Lays the field out between the two ends; the first call only also marks the touch
    // handlers hooked (the driver forwards the touch controller's events to OnDrag/OnPinch).
    void InitCamera(const eng::Transform& leftEnd, const eng::Transform& rightEnd);
    void SetOrthgraphicSize(float size);
    void Zoom(float delta);
    void OnPinch(eng::Vector3 point, float delta);
    void OnDrag(eng::Vector3 move);
    float GetCurrentOrthgraphicSize() const;
    float GetOrthgraphicMaxSize() const;
    void MoveToLeftEnd();
    void SetColorMask(float r, float g, float b, float a);
    void ClearColorMask();
    void ClampPosition();
    void AdjustHeight();

    eng::camera::Camera* mainCamera() const;
    // The driver's world root (its y sets the height rule) and follow target.
    void SetWorldRoot(eng::Transform* root);
    void SetTarget(BattleCameraTarget* target) { target_ = target; }
    // The size InitCamera starts from (the constant BATTLE_CAMERA_DEFAULT_SIZE).
    void SetDefaultSize(float size) { defaultSize_ = size; }
    // Recomputes the screen factor (after a resolution change).
    void RefreshScreenFactor();

    float screenFactor() const { return screenFactor_; }
    float fieldWidth() const { return fieldWidth_; }
    float halfFieldWidth() const { return halfFieldWidth_; }
    float idleTime() const { return idleTime_; }
    bool hooked() const { return hooked_; }
    bool followEnabled() const { return followEnabled_; }
    eng::Vector3 custom_pos() const { return custom_pos_; }

  private:
    eng::Vector3 custom_pos_{0.0f, 115.0f, 0.0f};
    eng::Ref<eng::camera::Camera> mainCamera_;
    float screenFactor_ = 1.0f;
    float fieldWidth_ = 0.0f;
    float halfFieldWidth_ = 0.0f;
    bool followEnabled_ = true;
    float idleTime_ = 0.0f;
    bool hooked_ = false;
    eng::Ref<eng::render::SpriteRenderer> mask_;
    eng::Ref<eng::Transform> worldRoot_;
    BattleCameraTarget* target_ = nullptr;
    float defaultSize_ = kDefaultSize;
};

}  // namespace Brevik
