#include "battle_view/touch_controller.h"

namespace Brevik {

void TouchController::Init(bool enabled, float dragRate, float zoomRate, float elasticity) {
    enabled_ = enabled;
    dragRate_ = dragRate;
    zoomRate_ = zoomRate;
    elasticity_ = elasticity;
}

void TouchController::Drag(eng::Vector3 delta) {
    if (!enabled_) return;
    const eng::Vector3 move(delta.x * dragRate_, delta.y * dragRate_, delta.z * dragRate_);
    elastic_ = eng::Vector3(move.x * elasticity_, move.y * elasticity_, move.z * elasticity_);
    move_.OnNext(move);
}

void TouchController::Pinch(eng::Vector3 point, float delta) {
    if (!enabled_) return;
    zoom_.OnNext({point, delta * zoomRate_});
}

}  // namespace Brevik
