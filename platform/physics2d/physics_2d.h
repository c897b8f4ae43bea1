/*
 * Gives game code static calls into the 2D physics world, so that it need not hold the world
 * itself. Settings and collision filters stay in force for later steps. Queries first bring Box2D
 * up to date with the components, so they see a transform moved since the last step, whereas
 * IsTouching reads the pairs kept from that step.
 */
#pragma once
// Physics2D: the engine-style static face of the current Runtime's PhysicsWorld2D
// (settings, collision matrix, queries). Each call throws std::logic_error without a
// Runtime. Single-result queries give the first of the ordered list (lowest z).
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics2d/raycast_hit_2d.h"

namespace eng::physics2d {

class Collider2D;

struct Physics2D {
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Masks hold one bit per layer: 1 << 2 is 4, the bit of layer 2, so ~4 takes in every layer
    // except 2.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    // An unsound vector is logged and the old gravity stays. A changed one wakes the dynamic
    // bodies, as sleeping ones would not react to it.
    static void SetGravity(Vector2 g);
    static bool autoSimulation();
    static void SetAutoSimulation(bool v);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool v);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool v);
    // Returns false without stepping if step is zero, negative, NaN or above the world's limit, or
    // if a step is already running, as in a contact call-back.
    static bool Simulate(float step);

    // Clears or sets the bit in both layers' masks, so argument order does not matter. A layer
    // outside 0..31 throws std::invalid_argument.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
    static bool IsTouching(const Collider2D& a, const Collider2D& b);

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers,
                                    float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = DefaultRaycastLayers,
                                                    float minDepth = -kInfinity,
                                                    float maxDepth = kInfinity);
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     int layerMask = DefaultRaycastLayers,
                                     float minDepth = -kInfinity, float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = DefaultRaycastLayers,
                                                     float minDepth = -kInfinity,
                                                     float maxDepth = kInfinity);
    // The size is the full width and height, halved for the probe with its sign dropped; the angle
    // is in degrees.
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                  int layerMask = DefaultRaycastLayers, float minDepth = -kInfinity,
                                  float maxDepth = kInfinity);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = DefaultRaycastLayers,
                                                  float minDepth = -kInfinity,
                                                  float maxDepth = kInfinity);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = DefaultRaycastLayers, float minDepth = -kInfinity,
                                float maxDepth = kInfinity);
    // Sorted by distance, with ties in z, then enable order. A ray starting inside a collider hits
    // it at distance 0 with normal -direction, or skips it if queriesStartInColliders is off.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = kInfinity,
                                                int layerMask = DefaultRaycastLayers,
                                                float minDepth = -kInfinity,
                                                float maxDepth = kInfinity);
    // The first hit on the segment from start to end.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers,
                                 float minDepth = -kInfinity, float maxDepth = kInfinity);
};

}  // namespace eng::physics2d
