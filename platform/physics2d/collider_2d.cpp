/*
 * Holds what the collider shapes have in common: it tells the physics world when a collider comes
 * and goes, finds the body it belongs to, and answers bounds and overlap questions from the
 * subclass's WorldShape. Friction and bounciness fall back through attachedRigidbody, whose answer
 * is cached in mutable fields, so even const calls can write to the object.
 */
#include "platform/physics2d/collider_2d.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics2d/limits_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d {

namespace {
const PhysicsMaterial2D& DefaultMaterial() {
    static const PhysicsMaterial2D material;  // immutable defaults
    return material;
}
}  // namespace

// Registration, contact receivers and the cached body stay at their defaults: they belong to the
// original, not to the copy.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other),
      isTrigger_(other.isTrigger_),
      offset_(other.offset_),
      material_(other.material_) {}

Collider2D::~Collider2D() {
    // Last chance to tell the world before this memory goes, for a collider still registered.
    if (registered_)
        if (auto* w = PhysicsWorld2D::Find()) w->Forget(*this);
}

void Collider2D::SetOffset(Vector2 v) {
    if (!IsSound(v)) return LogRefused(name(), "collider offset", v);
    offset_ = v;
}

float Collider2D::friction() const {
    // A material counts as a whole: once the collider has one, its body's is not consulted.
    if (material_) return material_->friction;
    if (auto* rb = attachedRigidbody(); rb && rb->sharedMaterial())
        return rb->sharedMaterial()->friction;
    return DefaultMaterial().friction;
}

float Collider2D::bounciness() const {
    if (material_) return material_->bounciness;
    if (auto* rb = attachedRigidbody(); rb && rb->sharedMaterial())
        return rb->sharedMaterial()->bounciness;
    return DefaultMaterial().bounciness;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    GameObject* self = gameObject();
    if (!self) return nullptr;
    // No body made or freed since, and the same objects walked: the same answer (an
    // object at a freed one's address brought no body, or the generation would differ).
    const std::uint64_t generation = Rigidbody2D::Generation();
    if (lineLength_ > 0 && bodyGeneration_ == generation) {
        const GameObject* go = self;
        int i = 0;
        while (i < lineLength_ && go == line_[i]) {
            go = go->parentObject();
            ++i;
        }
        // Found: the line up to the body's object; none: the whole line up to the root.
        if (i == lineLength_ && (body_ ? true : go == nullptr)) return body_.get();
    }
    Rigidbody2D* found = nullptr;
    int length = 0;
    for (GameObject* go = self; go && !found; go = go->parentObject()) {
        found = go->GetComponent<Rigidbody2D>();
        // length counts on past the array's end without writing, so a line of nine objects leaves
        // lineLength_ at 0 and is walked afresh on the next call.
        if (length < kKeptLine) line_[length] = go;
        ++length;
    }
    body_ = Ref<Rigidbody2D>(found);
    bodyGeneration_ = generation;
    lineLength_ = length <= kKeptLine ? length : 0;
    return found;
}

Bounds Collider2D::bounds() const {
    Shape2D s = WorldShape();
    float z = transform() ? transform()->position().z : 0.0f;
    Vector2 lo = s.Min(), hi = s.Max();
    // Equal z on both corners gives a depth of 0, so Bounds::Contains accepts only points at
    // exactly that z.
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return WorldShape().Contains(point);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* w = PhysicsWorld2D::Find();
    return w && w->IsTouching(*this, other);
}

void Collider2D::OnEnable() {
    // Without a Runtime, enabling registers nothing.
    if (Runtime::Current()) PhysicsWorld2D::Current().Register(*this);
}

void Collider2D::OnDisable() {
    if (auto* w = PhysicsWorld2D::Find()) w->Unregister(*this);
}

void Collider2D::OnDestroy() {
    if (auto* w = PhysicsWorld2D::Find()) w->Destroying(*this);
}

}  // namespace eng::physics2d
