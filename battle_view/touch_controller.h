#pragma once
// TouchController: touch input on the board. A drag publishes its world delta (Move), a
// pinch or wheel its point and zoom delta (Zoom); the battle camera listens to both.
// StopElastic ends the inertial scroll. Disabled, it publishes nothing.
#include <utility>

#include "platform/core/math.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subject.h"

namespace Brevik {

class TouchController : public eng::MonoBehaviour {
  public:
    void Init(bool enabled, float dragRate, float zoomRate, float elasticity);
    bool IsEnabled() const { return enabled_; }

    // The input side (the pointer driver, scripted play).
    void Drag(eng::Vector3 delta);
    void Pinch(eng::Vector3 point, float delta);
    void StopElastic() { elastic_ = eng::Vector3(0, 0, 0); }
    eng::Vector3 Elastic() const { return elastic_; }

    eng::rx::Observable<eng::Vector3> OnMove() const { return move_; }
    eng::rx::Observable<std::pair<eng::Vector3, float>> OnZoom() const { return zoom_; }

  private:
    bool enabled_ = false;
    float dragRate_ = 1, zoomRate_ = 1, elasticity_ = 0.5f;
    eng::Vector3 elastic_{0, 0, 0};
    eng::rx::Subject<eng::Vector3> move_;
    eng::rx::Subject<std::pair<eng::Vector3, float>> zoom_;
};

}  // namespace Brevik
