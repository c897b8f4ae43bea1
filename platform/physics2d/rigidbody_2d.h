#pragma once
// Rigidbody2D: puts its object (and the colliders on it and its children) under the 2D
// simulation while enabled, active and `simulated`.
//  Dynamic    moved by velocity, gravity (gravityScale), forces and contacts.
//  Kinematic  moved by its velocity (or MovePosition) only; pushes dynamic bodies.
//  Static     never moves.
// The body owns its transform's world x and y and its rotation about z: each fixed step
// writes them back (z and the other rotation axes are kept); moving the transform by hand
// teleports the body. Contacts push, rub and spin bodies (freezeRotation keeps them
// upright); the centre of mass is the area-weighted centre of the attached shapes.
// Velocities are in world units per second,
// angular velocity in degrees per second. Forces added with ForceMode2D::Force act over
// the next step; impulses change the velocity at once by impulse / mass. A body that is
// disabled or deactivated (a pooled object put away) comes back at rest.
// Numbers that are NaN, infinite or out of range (limits_2d.h), given to a setter, a move
// or a force or reached by one (an impulse that overflows the velocity), are refused with
// one log line; the body keeps its last good value. So is a transform moved or turned to
// such a place by hand: the body stays where it was and puts its transform back there.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/physics2d/physics_material_2d.h"

namespace eng::physics2d {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Behaviour {
  public:
    Rigidbody2D();
    // Copies the settings; velocities and pending forces start at rest.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;
    // Grows whenever a Rigidbody2D is made or freed on this thread: a collider's body stays
    // what it found while this holds and its line of parents is the same.
    static std::uint64_t Generation();

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // true: Kinematic; false: Dynamic.
    void SetIsKinematic(bool v) {
        SetBodyType(v ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    bool simulated() const { return simulated_; }
    void SetSimulated(bool v) { simulated_ = v; }

    float mass() const { return mass_; }
    // Clamped to [0.0001, 1e6] (a body always has some mass); NaN is refused.
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    // Within [-kMaxGravity, kMaxGravity].
    void SetGravityScale(float s);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool v);
    // Rotational inertia; 0 (the default) means computed from the attached colliders.
    float inertia() const;
    void SetInertia(float i);

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v);
    float angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float degreesPerSecond);

    const PhysicsMaterial2DPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterial2DPtr m) { material_ = std::move(m); }

    // The transform's world x, y and rotation about z (degrees). Setting them teleports.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    // Moves there during the next step (kinematic bodies sweep, pushing dynamic ones).
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    // Dynamic bodies only; others ignore forces, as in the engine.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);

    // Enabled colliders that belong to this body.
    std::vector<Collider2D*> GetAttachedColliders() const;
    bool IsTouching(const Collider2D& collider) const;

    // Taking part in the simulation now: enabled, active and simulated.
    bool isSimulating() const { return isActiveAndEnabled() && simulated_; }

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Rigidbody2D>(*this);
    }

  private:
    friend class PhysicsWorld2D;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    float inertia_ = 0;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    Vector2 force_;
    float torque_ = 0;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
    PhysicsMaterial2DPtr material_;
    bool registered_ = false;
};

}  // namespace eng::physics2d
