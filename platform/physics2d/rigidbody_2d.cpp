#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/limits_2d.h"
#include "platform/physics2d/mass_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d {

namespace {
// Bodies made or freed on this thread (no run state: numbers only compared for change).
thread_local std::uint64_t tlsGeneration = 0;
}  // namespace

std::uint64_t Rigidbody2D::Generation() {
    return tlsGeneration;
}

Rigidbody2D::Rigidbody2D() {
    ++tlsGeneration;
}

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour(other),
      bodyType_(other.bodyType_),
      simulated_(other.simulated_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      gravityScale_(other.gravityScale_),
      freezeRotation_(other.freezeRotation_),
      inertia_(other.inertia_),
      material_(other.material_) {
    ++tlsGeneration;
}

Rigidbody2D::~Rigidbody2D() {
    ++tlsGeneration;
    if (registered_)
        if (auto* w = PhysicsWorld2D::Find()) w->Unregister(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == bodyType_) return;
    bodyType_ = t;
    // A body that stops being dynamic keeps nothing of its pending forces.
    force_ = {};
    torque_ = 0;
    if (t == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
}

void Rigidbody2D::SetMass(float m) {
    if (!std::isfinite(m)) return LogRefused(name(), "mass", m);
    mass_ = std::clamp(m, 0.0001f, 1e6f);
}

void Rigidbody2D::SetDrag(float d) {
    if (!std::isfinite(d)) return LogRefused(name(), "drag", d);
    drag_ = std::max(d, 0.0f);
}

void Rigidbody2D::SetAngularDrag(float d) {
    if (!std::isfinite(d)) return LogRefused(name(), "angular drag", d);
    angularDrag_ = std::max(d, 0.0f);
}

void Rigidbody2D::SetGravityScale(float s) {
    if (!IsSound(s, kMaxGravity)) return LogRefused(name(), "gravity scale", s);
    gravityScale_ = s;
}

void Rigidbody2D::SetFreezeRotation(bool v) {
    freezeRotation_ = v;
    if (v) angularVelocity_ = 0;
}

void Rigidbody2D::SetInertia(float i) {
    if (!std::isfinite(i)) return LogRefused(name(), "inertia", i);
    inertia_ = std::max(i, 0.0f);
}

float Rigidbody2D::inertia() const {
    if (inertia_ > 0) return inertia_;
    std::vector<MassPart> parts;
    for (Collider2D* c : GetAttachedColliders()) {
        Shape2D s = c->WorldShape();
        parts.push_back(s.kind == Shape2D::Kind::Circle ? MassPart::Circle(s.center, s.radius)
                                                        : MassPart::Box(s.center, s.halfSize));
    }
    return SpreadMass(mass_, inertia_, parts).inertia;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (bodyType_ == RigidbodyType2D::Static) return;
    if (!IsSound(v)) return LogRefused(name(), "velocity", v);
    velocity_ = v;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (bodyType_ == RigidbodyType2D::Static || freezeRotation_) return;
    if (!IsSound(w)) return LogRefused(name(), "angular velocity", w);
    angularVelocity_ = w;
}

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!IsSound(p)) return LogRefused(name(), "position", p);
    Vector3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
}

float Rigidbody2D::rotation() const {
    Vector3 right = transform()->rotation() * Vector3::right();
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!IsSound(degrees)) return LogRefused(name(), "rotation", degrees);
    Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (!IsSound(p)) return LogRefused(name(), "move to", p);
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!IsSound(degrees)) return LogRefused(name(), "turn to", degrees);
    moveRotation_ = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!IsSound(force, kMaxForce)) return LogRefused(name(), "force", force);
    if (mode == ForceMode2D::Impulse) {
        Vector2 v = velocity_ + force / mass_;
        if (!IsSound(v)) return LogRefused(name(), "impulse", force);
        velocity_ = v;
    } else {
        Vector2 f = force_ + force;
        if (!IsSound(f, kMaxForce)) return LogRefused(name(), "force", force);
        force_ = f;
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic || freezeRotation_) return;
    if (!IsSound(torque, kMaxForce)) return LogRefused(name(), "torque", torque);
    if (mode == ForceMode2D::Impulse) {
        float w = angularVelocity_ + torque / inertia() * Mathf::Rad2Deg;
        if (!IsSound(w)) return LogRefused(name(), "torque impulse", torque);
        angularVelocity_ = w;
    } else {
        float t = torque_ + torque;
        if (!IsSound(t, kMaxForce)) return LogRefused(name(), "torque", torque);
        torque_ = t;
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 at, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!IsSound(force, kMaxForce)) return LogRefused(name(), "force", force);
    if (!IsSound(at)) return LogRefused(name(), "force position", at);
    AddForce(force, mode);
    Vector2 r = at - position();
    AddTorque(r.x * force.y - r.y * force.x, mode);
}

std::vector<Collider2D*> Rigidbody2D::GetAttachedColliders() const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == this) out.push_back(c);
    return out;
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    auto* w = PhysicsWorld2D::Find();
    if (!w) return false;
    for (Collider2D* own : GetAttachedColliders())
        if (w->IsTouching(*own, collider)) return true;
    return false;
}

void Rigidbody2D::OnEnable() {
    if (Runtime::Current()) PhysicsWorld2D::Current().Register(*this);
}

void Rigidbody2D::OnDisable() {
    velocity_ = {};
    angularVelocity_ = 0;
    force_ = {};
    torque_ = 0;
    movePosition_.reset();
    moveRotation_.reset();
    if (auto* w = PhysicsWorld2D::Find()) w->Unregister(*this);
}

}  // namespace eng::physics2d
