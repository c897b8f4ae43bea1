#pragma once
// CollisionReceiver2D: implemented by components that want solid contacts. A pair of
// non-trigger colliders with at least one dynamic body reports to both sides' objects
// (as triggers do): Enter once when contact begins, Stay while it lasts, Exit once when
// it ends or a collider goes away (also when the other side goes while the Exits are
// delivered).
#include "platform/physics2d/collision_2d.h"

namespace eng::physics2d {

class CollisionReceiver2D {
  public:
    virtual ~CollisionReceiver2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace eng::physics2d
