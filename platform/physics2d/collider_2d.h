#pragma once
// Collider2D: a shape on an object that takes part in the 2D simulation while enabled and
// active. It belongs to the nearest Rigidbody2D on its object or a parent
// (attachedRigidbody); without one it is static. Triggers report overlaps
// (TriggerReceiver2D) and never push; other colliders collide (CollisionReceiver2D).
// Shapes follow the transform: the offset is in local space, sizes scale with the
// lossy scale, boxes turn with the rotation about z. An offset, size or radius that is NaN,
// infinite or out of range (limits_2d.h) is refused with one log line, the old one kept;
// so is a shape that a transform scales or places out of range: the simulation keeps the
// collider's last good shape.
#include <cstdint>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics2d/bounds.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/shape_2d.h"

namespace eng::physics2d {

class Rigidbody2D;
namespace detail {
struct ContactReceivers;
}

class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool v) { isTrigger_ = v; }
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 v);
    const PhysicsMaterial2DPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterial2DPtr m) { material_ = std::move(m); }
    // The material in effect: this collider's, else its body's, else the default.
    float friction() const;
    float bounciness() const;

    // The nearest Rigidbody2D on this object or a parent, or null. Looked up again only
    // once a body was made or freed somewhere or the line of parents up to it changed
    // (contact queries and every step ask it).
    Rigidbody2D* attachedRigidbody() const;

    // The shape where the transform puts it now.
    virtual Shape2D WorldShape() const = 0;
    // Its kind and size as the transform scales it (the kind, halfSize and radius of
    // WorldShape, computed alike; centre and axes left out): what the physics world keeps
    // in step every frame.
    virtual Shape2D ScaledShape() const { return WorldShape(); }
    // World-space box around the shape (z: the object's z, no depth).
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // Whether the simulation found the two in contact (or overlapping, for triggers) at
    // its last step.
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);

  private:
    friend class PhysicsWorld2D;
    bool isTrigger_ = false;
    Vector2 offset_;
    PhysicsMaterial2DPtr material_;
    bool registered_ = false;
    // The last look-up: the body, the objects walked (this one first, up to the body's or
    // the root), and the body generation then. A longer line is not kept.
    static constexpr int kKeptLine = 8;
    mutable Ref<Rigidbody2D> body_;
    mutable const GameObject* line_[kKeptLine] = {};
    mutable int lineLength_ = 0;  // 0: nothing kept
    mutable std::uint64_t bodyGeneration_ = 0;
    // Who hears this collider's contacts, kept by the world between steps.
    std::shared_ptr<const detail::ContactReceivers> receivers_;
};

}  // namespace eng::physics2d
