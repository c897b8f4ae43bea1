/*
 * Offers the physics world's settings and queries as static calls. The state lives in the current
 * PhysicsWorld2D, to which the calls forward; nothing is stored here. Queries for a single result
 * take the first entry of the matching All query, and Linecast is rephrased as a Raycast unless
 * its two ends coincide.
 */
#include "platform/physics2d/physics_2d.h"

#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/physics_world_2d.h"

namespace eng::physics2d {

namespace {
PhysicsWorld2D& W() {
    // Looked up afresh on each call, so no reference is kept here past its world's life. Call with
    // a Runtime current, as Collider2D::OnEnable makes sure of before the same call.
    return PhysicsWorld2D::Current();
}

template <class T>
T* First(const std::vector<T*>& list) {
    // The list's own order decides which collider stands for the rest; an empty list gives null.
    return list.empty() ? nullptr : list.front();
}
}  // namespace

Vector2 Physics2D::gravity() {
    return W().gravity();
}
void Physics2D::SetGravity(Vector2 g) {
    W().SetGravity(g);
}
bool Physics2D::autoSimulation() {
    return W().autoSimulation();
}
void Physics2D::SetAutoSimulation(bool v) {
    W().SetAutoSimulation(v);
}
bool Physics2D::queriesHitTriggers() {
    return W().queriesHitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool v) {
    W().SetQueriesHitTriggers(v);
}
bool Physics2D::queriesStartInColliders() {
    return W().queriesStartInColliders();
}
void Physics2D::SetQueriesStartInColliders(bool v) {
    W().SetQueriesStartInColliders(v);
}
bool Physics2D::Simulate(float step) {
    return W().Simulate(step);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    W().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return W().GetIgnoreLayerCollision(a, b);
}
void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    W().IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return W().GetIgnoreCollision(a, b);
}
bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
    // Collider2D::IsTouching goes through Find instead and answers false when there is no world.
    return W().IsTouching(a, b);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int mask, float minDepth, float maxDepth) {
    // The full list is built first, so asking for one collider costs as much as asking for all.
    return First(W().OverlapPointAll(p, mask, minDepth, maxDepth));
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int mask, float minDepth,
                                                    float maxDepth) {
    return W().OverlapPointAll(p, mask, minDepth, maxDepth);
}
Collider2D* Physics2D::OverlapCircle(Vector2 p, float r, int mask, float minDepth, float maxDepth) {
    return First(W().OverlapCircleAll(p, r, mask, minDepth, maxDepth));
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 p, float r, int mask, float minDepth,
                                                     float maxDepth) {
    return W().OverlapCircleAll(p, r, mask, minDepth, maxDepth);
}
Collider2D* Physics2D::OverlapBox(Vector2 p, Vector2 size, float angle, int mask, float minDepth,
                                  float maxDepth) {
    return First(W().OverlapBoxAll(p, size, angle, mask, minDepth, maxDepth));
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 p, Vector2 size, float angle, int mask,
                                                  float minDepth, float maxDepth) {
    return W().OverlapBoxAll(p, size, angle, mask, minDepth, maxDepth);
}
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 dir, float distance, int mask,
                                float minDepth, float maxDepth) {
    auto hits = W().RaycastAll(origin, dir, distance, mask, minDepth, maxDepth);
    // A miss gives a default-constructed hit, so the caller gets a value either way.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 dir, float distance,
                                                int mask, float minDepth, float maxDepth) {
    return W().RaycastAll(origin, dir, distance, mask, minDepth, maxDepth);
}
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int mask, float minDepth,
                                 float maxDepth) {
    Vector2 d = end - start;
    float len = d.magnitude();
    // With no length there is no direction to divide out, so the line is treated as a point and
    // asked as an overlap.
    if (len <= 0) {
        auto at = W().OverlapPointAll(start, mask, minDepth, maxDepth);
        RaycastHit2D h;
        if (!at.empty()) {
            // Only collider and point are set; anything else in the hit keeps its default.
            h.collider = at.front();
            h.point = start;
        }
        return h;
    }
    // Split into unit direction and distance: (0, 0) to (3, 4) becomes direction (0.6, 0.8) and
    // distance 5.
    return Raycast(start, d / len, len, mask, minDepth, maxDepth);
}

}  // namespace eng::physics2d
