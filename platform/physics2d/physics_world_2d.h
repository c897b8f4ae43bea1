#pragma once
// PhysicsWorld2D: the 2D simulation of one run (a Runtime service), on a Box2D world
// kept out of sight here. Contract:
//  - Units: one world unit is one Box2D unit (metre); speeds in units per second.
//  - Fixed steps: the world steps with Time::fixedDeltaTime in each of the Runtime's fixed
//    steps (before Start and Update, after that step's FixedUpdate calls), at most
//    maxStepsPerFrame times a frame (the excess is dropped, so a long frame cannot
//    snowball). Time scale 0 stops it. Simulate(dt) steps by hand (also with
//    autoSimulation off).
//  - Before each step the components are carried into the world: new, changed and gone
//    colliders and bodies, settings, velocities, forces and moves; a transform that was
//    moved by hand teleports its body. After it, positions, rotations and velocities are
//    written back. Box2D resolves contacts (bounciness from the material, not below the
//    velocity threshold; friction) and sweeps fast dynamic bodies against colliders that
//    do not move with them, so they do not tunnel. A step is split into sub-steps (at most
//    maxSubSteps) when a body would outrun Box2D's travel limit, or when a body heading
//    for a trigger would move more than half its own thickness at once.
//  - Contacts are collected during the step and delivered after it, in a fixed order
//    (triggers, then collisions, each by the pair's instance ids), so a call-back may
//    destroy, disable or move anything: Enter exactly once per begun contact (also for
//    one that began and ended within a step), Exit exactly once per ended one (also when
//    a collider is disabled or destroyed), Stay in between. A crossing seen inside the
//    trigger at several sub-steps is still one Enter and one Exit per side, at any speed.
//    A side that heard Enter hears its Exit even when the other collider is destroyed
//    while the Exits are being delivered (by its own Exit call-back, say): the other
//    then sends it from its destruction, while it still exists.
//  - Receivers (the components that implement the receiver interfaces, on the collider's
//    object and its body's) are found once per collider and kept until one of those
//    objects gains a component.
//  - Numbers bound for Box2D are checked first (limits_2d.h): a non-finite or
//    out-of-range position, angle, velocity, force, size or offset is refused with one
//    log line and the body keeps its last good state. Queries given such numbers find
//    nothing; Simulate refuses steps longer than kMaxStep.
//  - Layers: a symmetric collision matrix (all layers collide at first) and per-pair
//    ignores filter both contacts and triggers. Queries take a layer mask and a z range;
//    results are ordered by z, nearest the camera (lowest z) first.
//  - The same scene stepped from the same start gives the same poses bit for bit.
// Frame-loop only.
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics2d/raycast_hit_2d.h"

namespace eng {
class Runtime;
}

namespace eng::physics2d {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxStep = 1e6f;  // seconds

    explicit PhysicsWorld2D(Runtime& runtime);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The current Runtime's world, made on first use (throws std::logic_error without one).
    static PhysicsWorld2D& Current();
    // The current Runtime's world if it exists, else null.
    static PhysicsWorld2D* Find();

    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    bool autoSimulation() const;
    void SetAutoSimulation(bool v);
    int maxStepsPerFrame() const;
    void SetMaxStepsPerFrame(int n);  // at least 1
    int maxSubSteps() const;
    void SetMaxSubSteps(int n);  // at least 1
    // Contacts approaching slower than this (world units per second) do not bounce.
    float velocityThreshold() const;
    void SetVelocityThreshold(float v);
    // Resting contacts settle within this of touching (Box2D's slop, fixed).
    float contactOffset() const;
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool v);
    bool queriesStartInColliders() const;
    void SetQueriesStartInColliders(bool v);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    int GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, int mask);
    void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

    // One step of `dt` seconds now; false (and nothing happens) when dt <= 0 or a step is
    // already running.
    bool Simulate(float dt);
    // Steps taken so far.
    long long stepCount() const;

    // Queries over enabled colliders on the mask's layers with z in [minDepth, maxDepth];
    // triggers only with queriesHitTriggers. Lists are ordered by z (lowest first), then
    // by when the colliders were enabled.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask,
                                             float minDepth = -kInfinity,
                                             float maxDepth = kInfinity) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask,
                                              float minDepth = -kInfinity,
                                              float maxDepth = kInfinity) const;
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask,
                                           float minDepth = -kInfinity,
                                           float maxDepth = kInfinity) const;
    // Ordered by distance (then z). A zero direction hits nothing.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                         int layerMask, float minDepth = -kInfinity,
                                         float maxDepth = kInfinity) const;

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    size_t colliderCount() const;
    size_t bodyCount() const;

    // Called by the components.
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    // Drops a collider that is going away without its OnDisable (no call-backs).
    void Forget(Collider2D& c);
    // A collider is being destroyed (still whole): Exits owed to the other side of its
    // ended contacts are sent now.
    void Destroying(Collider2D& c);
    void Register(Rigidbody2D& b);
    void Unregister(Rigidbody2D& b);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::physics2d
