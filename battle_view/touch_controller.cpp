/*
 * Turns touches into pan and zoom events. A pointer down opens a gesture, LateUpdate then
 * processes the touches each frame, and the first frame without touches starts the glide and
 * closes the gesture. Move publishes each step while TrackVelocity keeps the running speed that
 * StartGlide later fades out. Both measure from lastPosition_, so it must be re-based whenever the
 * tracked point changes.
 */
#include "battle_view/touch_controller.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_event_data.h"

namespace Brevik {

using eng::input::TouchPhase;

namespace {
float Distance(eng::Vector2 a, eng::Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

TouchController::TouchController() {
    screenSize_ = static_cast<float>(eng::input::Screen::Current().width());
}

void TouchController::Init(float zoomSpeed, float moveSpeed, float glideFactor) {
    zoomSpeed_ = zoomSpeed;
    moveSpeed_ = moveSpeed;
    glideFactor_ = glideFactor;
    const auto& screen = eng::input::Screen::Current();
    const int width = screen.width();
    // On a 2272-pixel-wide screen the scale is 0.5, so a drag of 10 pixels counts as 5.
    referenceScale_ = width > 0 ? 1136.0f / static_cast<float>(width) : 1.0f;
    screenSize_ = static_cast<float>(std::max(width, screen.height()));
}

void TouchController::OnPointerDown(eng::ui::PointerEventData& eventData) {
    // A second finger landing mid-gesture must not overwrite lastPosition_, or the next delta
    // would be measured from the wrong point.
    if (pressed_) return;
    lastPosition_ = eventData.position;
    pressed_ = true;
}

void TouchController::LateUpdate() {
    if (pressed_) ProcessTouches();
}

void TouchController::Move(eng::Vector2 delta) {
    const float k = moveSpeed_ * referenceScale_;
    move_.OnNext(eng::Vector3(delta.x * k, delta.y * k, 0));
}

void TouchController::ProcessTouches() {
    const auto& input = eng::input::Input::Current();
    const auto& touches = input.touches();
    if (touches.empty()) {
        StartGlide();
        pressed_ = false;
        return;
    }
    // A new touch takes over from a glide still running, so the two never publish movement
    // together.
    glide_.Kill();
    if (touches.size() >= 2) {
        const auto& a = touches[0];
        const auto& b = touches[1];
        multiTouch_ = true;
        const eng::Vector2 mid((a.position.x + b.position.x) * 0.5f,
                               (a.position.y + b.position.y) * 0.5f);
        // A finger that has just landed shifts the midpoint; re-basing here makes this frame's pan
        // delta zero and gives the pinch its starting distance.
        if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
            lastPosition_ = mid;
            lastPinchDistance_ = Distance(a.position, b.position);
        } else if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
            const float d = Distance(a.position, b.position);
            // Spreading from 200 to 230 pixels at zoomSpeed_ 1 and scale 0.5 publishes 15;
            // pinching together gives a negative amount.
            zoom_.OnNext({eng::Vector3(mid.x, mid.y, 0),
                          (d - lastPinchDistance_) * zoomSpeed_ * referenceScale_});
            lastPinchDistance_ = d;
        }
        const eng::Vector2 delta(mid.x - lastPosition_.x, mid.y - lastPosition_.y);
        Move(delta);
        TrackVelocity(delta);
        lastPosition_ = mid;
        return;
    }
    const auto& t = touches[0];
    if (multiTouch_) {
        // Lifting one of two fingers does not jump.
        lastPosition_ = t.position;
        multiTouch_ = false;
    }
    const eng::Vector2 delta(t.position.x - lastPosition_.x, t.position.y - lastPosition_.y);
    Move(delta);
    TrackVelocity(delta);
    lastPosition_ = t.position;
}

void TouchController::TrackVelocity(eng::Vector2 delta) {
    const float k = moveSpeed_ * referenceScale_;
    const eng::Vector2 sample(delta.x * k, delta.y * k);
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The threshold uses raw pixels, unlike sample: with a longer side of 2000, steps under 10
    // count as nearly still. The sum shrinks while the count grows, so a resting finger loses
    // speed quickly: a sum of 30 over 3 samples (speed 10) becomes 18 over 4, or 4.5.
    if (length < screenSize_ * 0.005f) {
        ++sampleCount_;
        runningSum_ = eng::Vector2(runningSum_.x * 0.6f, runningSum_.y * 0.6f);
        const float n = static_cast<float>(sampleCount_);
        velocity_ = eng::Vector2(runningSum_.x / n, runningSum_.y / n);
        return;
    }
    Direction d;
    // The larger axis decides, and a tie such as (5, 5) counts as vertical, here Up.
    if (std::fabs(delta.x) > std::fabs(delta.y))
        d = delta.x > 0 ? Direction::Right : Direction::Left;
    else
        d = delta.y > 0 ? Direction::Up : Direction::Down;
    if (d == lastDirection_) {
        ++sampleCount_;
        runningSum_ = eng::Vector2(runningSum_.x + sample.x, runningSum_.y + sample.y);
        const float n = static_cast<float>(sampleCount_);
        velocity_ = eng::Vector2(runningSum_.x / n, runningSum_.y / n);
    } else {
        // A turn restarts the average from this sample, so the glide follows the latest direction
        // rather than a blend.
        lastDirection_ = d;
        sampleCount_ = 1;
        runningSum_ = sample;
        velocity_ = sample;
    }
}

void TouchController::StartGlide() {
    glide_.Kill();
    const eng::Vector2 g(velocity_.x * glideFactor_, velocity_.y * glideFactor_);
    eng::Ref<TouchController> self(this);
    // Publishes directly instead of through Move, because velocity_ already includes moveSpeed_
    // and referenceScale_. With g = (8, 0) the step is 8 at first, 4 when v reaches 0.5 and 0 at
    // the end.
    glide_ = eng::tween::DOVirtual::Float(1.0f, 0.0f, 3.0f, [self, g](float v) {
        if (auto* c = self.get()) c->move_.OnNext(eng::Vector3(g.x * v, g.y * v, 0));
    });
}

void TouchController::StopElastic() {
    glide_.Kill();
}

}  // namespace Brevik
