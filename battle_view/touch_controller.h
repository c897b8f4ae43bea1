#pragma once
// TouchController: finger movement on the battle view as pan and zoom requests. One finger
// pans, two pan by their midpoint and pinch; lifting the fingers glides on with half of
// the estimated speed for 3 s. A touch counts once it began on the surface (pointer down);
// the touches are read at the end of the frame. Deltas are in pixels scaled to a
// 1136-pixel-wide screen (a width of 0 keeps the scale 1).
#include <utility>

#include "platform/core/math.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subject.h"
#include "platform/tween/tweener.h"
#include "platform/ui/event_interfaces.h"

namespace Brevik {

class TouchController : public eng::MonoBehaviour, public eng::ui::IPointerDownHandler {
  public:
    enum class Direction { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

    TouchController();
    void Init(float zoomSpeed, float moveSpeed, float glideFactor);
    void StopElastic();
    bool IsGliding() const { return glide_.IsActive(); }

    eng::rx::Observable<eng::Vector3> OnMove() const { return move_; }
    eng::rx::Observable<std::pair<eng::Vector3, float>> OnZoom() const { return zoom_; }

    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void LateUpdate() override;
    void ProcessTouches();

    bool pressed() const { return pressed_; }
    eng::Vector2 velocity() const { return velocity_; }
    float referenceScale() const { return referenceScale_; }

  private:
    void TrackVelocity(eng::Vector2 delta);
    void StartGlide();
    void Move(eng::Vector2 delta);

    float zoomSpeed_ = 1.0f;
    float moveSpeed_ = 1.0f;
    eng::Vector2 lastPosition_;
    bool pressed_ = false;
    float lastPinchDistance_ = 0.0f;
    bool multiTouch_ = false;
    float referenceScale_ = 1.0f;
    float screenSize_ = 0.0f;
    eng::Vector2 velocity_;
    eng::Vector2 runningSum_;
    int sampleCount_ = 0;
    float glideFactor_ = 0.5f;
    Direction lastDirection_ = Direction::None;
    eng::tween::Tweener glide_;
    eng::rx::Subject<eng::Vector3> move_;
    eng::rx::Subject<std::pair<eng::Vector3, float>> zoom_;
};

}  // namespace Brevik
