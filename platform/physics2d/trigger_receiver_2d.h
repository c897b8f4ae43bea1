#pragma once
// TriggerReceiver2D: implemented by components that want trigger overlaps. A pair of
// colliders where at least one is a trigger and at least one belongs to a moving
// (dynamic or kinematic) body reports to the components of both colliders' objects (and
// of the attached bodies' objects): Enter once when the overlap begins, Stay at each
// further fixed step, Exit once when it ends or when either collider is disabled or
// destroyed (a side that heard Enter hears its Exit even when the other side goes while
// the Exits are delivered), once per crossing however fast. As in the engine, disabled
// behaviours receive them too (so they can enable themselves); inactive objects do not.
namespace eng::physics2d {

class Collider2D;

class TriggerReceiver2D {
  public:
    virtual ~TriggerReceiver2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace eng::physics2d
