#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d {

namespace {
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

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
      material_(other.material_) {}

Rigidbody2D::~Rigidbody2D() {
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
    if (!std::isfinite(m)) return;
    mass_ = std::clamp(m, 0.0001f, 1e6f);
}

void Rigidbody2D::SetDrag(float d) {
    if (std::isfinite(d)) drag_ = std::max(d, 0.0f);
}

void Rigidbody2D::SetAngularDrag(float d) {
    if (std::isfinite(d)) angularDrag_ = std::max(d, 0.0f);
}

void Rigidbody2D::SetFreezeRotation(bool v) {
    freezeRotation_ = v;
    if (v) angularVelocity_ = 0;
}

void Rigidbody2D::SetInertia(float i) {
    if (std::isfinite(i)) inertia_ = std::max(i, 0.0f);
}

float Rigidbody2D::inertia() const {
    if (inertia_ > 0) return inertia_;
    // Mass spread over the attached shapes by area, about their centre of mass (as the
    // simulation takes it).
    struct Part {
        float area, unitInertia;
        Vector2 center;
    };
    std::vector<Part> parts;
    float total = 0;
    Vector2 centroid;
    for (Collider2D* c : GetAttachedColliders()) {
        Shape2D s = c->WorldShape();
        Part p{};
        if (s.kind == Shape2D::Kind::Circle) {
            p.area = Mathf::PI * s.radius * s.radius;
            p.unitInertia = 0.5f * s.radius * s.radius;
        } else {
            float w = s.halfSize.x * 2, h = s.halfSize.y * 2;
            p.area = w * h;
            p.unitInertia = (w * w + h * h) / 12.0f;
        }
        p.center = s.center;
        total += p.area;
        centroid += s.center * p.area;
        parts.push_back(p);
    }
    if (!(total > 0)) return mass_;
    centroid = centroid / total;
    float inertia = 0;
    for (auto& p : parts) {
        float m = mass_ * p.area / total;
        inertia += m * (p.unitInertia + (p.center - centroid).sqrMagnitude());
    }
    return inertia > 1e-9f ? inertia : mass_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (bodyType_ == RigidbodyType2D::Static || !Finite(v)) return;
    velocity_ = v;
}

void Rigidbody2D::SetAngularVelocity(float w) {
    if (bodyType_ == RigidbodyType2D::Static || freezeRotation_ || !std::isfinite(w)) return;
    angularVelocity_ = w;
}

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!Finite(p)) return;
    Vector3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
}

float Rigidbody2D::rotation() const {
    Vector3 right = transform()->rotation() * Vector3::right();
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic || !Finite(force)) return;
    if (mode == ForceMode2D::Impulse)
        velocity_ += force / mass_;
    else
        force_ += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic || freezeRotation_ || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        angularVelocity_ += torque / inertia() * Mathf::Rad2Deg;
    else
        torque_ += torque;
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 at, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic || !Finite(force) || !Finite(at)) return;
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
