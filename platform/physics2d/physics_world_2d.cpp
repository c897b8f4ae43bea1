#include "platform/physics2d/physics_world_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/collision_receiver_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/physics2d/limits_2d.h"
#include "platform/physics2d/mass_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/trigger_receiver_2d.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d {

namespace {

auto Physics2DLog() {
    return log::Get("Physics2D");
}

using Key = std::pair<int, int>;

Key KeyOf(int x, int y) {
    return x < y ? Key{x, y} : Key{y, x};
}

Key KeyOf(const Collider2D& a, const Collider2D& b) {
    return KeyOf(a.GetInstanceID(), b.GetInstanceID());
}

bool Gone(const Object* o) {
    return !o || o->isBeingDestroyed();
}

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D caps a body's travel per step at b2_maxTranslation (and slows it to that); a
// faster body gets sub-steps short enough to stay under it.
constexpr float kMaxTravel = 0.75f * b2_maxTranslation;
// Box2D keeps a skin of this width around polygons: boxes are built that much smaller so
// that their surface is where the collider says.
constexpr float kSkin = b2_polygonRadius;
constexpr float kMinCore = 0.5f * b2_linearSlop;

b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(b2Vec2 v) {
    return {v.x, v.y};
}

// Rotation about z in degrees, as the kit reads it from a transform.
float AngleOf(const Quaternion& q) {
    Vector3 r = q * Vector3::right();
    return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

Vector2 Rotate(Vector2 v, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Sub-steps for a ratio of travel to allowance; huge ratios are capped before the cast.
int Count(float ratio) {
    return static_cast<int>(std::ceil(std::min(ratio, 1e6f)));
}

struct Pose {
    Vector2 position;
    float angle = 0;  // degrees
    bool operator==(const Pose&) const = default;
    bool sound() const { return IsSound(position) && IsSound(angle); }
};

Pose PoseOf(const Transform& t) {
    Vector3 p = t.position();
    return {{p.x, p.y}, AngleOf(t.rotation())};
}

// A collider's shape in the frame of the body it sits on, and its surface.
struct LocalShape {
    bool box = false;
    Vector2 center;
    Vector2 half;  // boxes
    float radius = 0;
    float angle = 0;  // boxes, degrees
    bool trigger = false;
    float friction = 0;
    float bounciness = 0;
    bool operator==(const LocalShape&) const = default;

    MassPart part() const {
        return box ? MassPart::Box(center, half) : MassPart::Circle(center, radius);
    }
    float thinness() const { return box ? std::min(half.x, half.y) : radius; }
    bool sound() const {
        return IsSound(center) && IsSound(half) && IsSound(radius) && IsSound(angle);
    }
};

// Says once that a number was refused, until a sound one comes again.
void Refuse(bool& refused, const std::string& owner, const char* what) {
    if (refused) return;
    refused = true;
    Physics2DLog()->error(
        "'{}': {} refused (not finite numbers within range): kept the last good one", owner, what);
}

}  // namespace

namespace detail {
// A collider's receivers, found once and kept until its object or its body's object gains
// a component. Components are only ever appended to an object, so a new one shows in the
// count or in the id of the last; a removed receiver reads null through its Ref.
struct ContactReceivers {
    struct Seen {
        int object = 0;  // instance id, 0 for none
        int count = 0;
        int last = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen own, body;
    std::vector<std::pair<Ref<Component>, TriggerReceiver2D*>> triggers;
    std::vector<std::pair<Ref<Component>, CollisionReceiver2D*>> collisions;

    static Seen Of(const GameObject* go) {
        if (!go) return {};
        int n = go->componentCount();
        return {go->GetInstanceID(), n, n ? go->GetComponentAt(n - 1)->GetInstanceID() : 0};
    }
};
}  // namespace detail

struct PhysicsWorld2D::Impl : b2ContactFilter, b2ContactListener {
    struct ColliderEntry;

    // A Box2D body: one per simulating Rigidbody2D, and one static holder per collider
    // without a body.
    struct BodyEntry {
        Ref<Rigidbody2D> rb;
        Rigidbody2D* owner = nullptr;  // null for a holder
        b2Body* body = nullptr;
        Pose synced;                // the transform's pose as last read or written
        b2Vec2 lastPosition{0, 0};  // Box2D's pose then
        float lastAngle = 0;
        bool massDirty = true;
        float appliedMass = -1, appliedInertia = -1;
        Vector2 pulledVelocity;
        float pulledAngular = 0;  // degrees per second
        Vector2 preVelocity;      // at the start of the step
        bool moved = false;
        Vector2 keepVelocity;
        float keepAngular = 0;
        bool refusedPose = false;
    };

    struct ColliderEntry {
        Ref<Collider2D> ref;
        Collider2D* c = nullptr;
        int id = 0;
        long long seq = 0;
        int layer = 0;
        b2Fixture* fixture = nullptr;
        BodyEntry* on = nullptr;
        std::unique_ptr<BodyEntry> holder;
        LocalShape shape;
        bool refusedShape = false;
        b2PolygonShape queryBox;  // exact outline, no skin, in body space
        b2CircleShape queryCircle;
        const b2Shape& query() const {
            return shape.box ? static_cast<const b2Shape&>(queryBox) : queryCircle;
        }
    };

    Runtime* runtime = nullptr;
    int hook = 0;
    b2World world{b2Vec2(0, -9.81f)};

    Vector2 gravity{0, -9.81f};
    bool autoSimulation = true;
    int maxStepsPerFrame = 8;
    int maxSubSteps = 32;
    float velocityThreshold = 1.0f;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::array<int, kLayerCount> layerMasks{};
    std::set<Key> ignoredPairs;

    long long stepFrame = -1;
    int stepsThisFrame = 0;
    long long steps = 0;
    bool stepping = false;
    long long nextSeq = 0;
    float subStep = 0;

    std::vector<std::unique_ptr<BodyEntry>> bodies;  // in enable order
    std::unordered_map<const Rigidbody2D*, BodyEntry*> bodyOf;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // in enable order
    std::unordered_map<const Collider2D*, ColliderEntry*> colliderOf;

    // A live contact or trigger overlap; `a` has the lower instance id. Each side hears
    // Exit only if it heard Enter.
    struct ContactData {
        Vector2 normal{0, 1};  // from a towards b
        std::vector<ContactPoint2D> points;
    };
    struct Pair {
        Ref<Collider2D> a, b;
        bool enteredA = false, enteredB = false;
        ContactData contact;       // at the last step
        Vector2 relativeVelocity;  // b's velocity minus a's as they met
    };
    std::map<Key, Pair> triggers;
    std::map<Key, Pair> contacts;

    // Filled while stepping: pairs that began touching at some sub-step (not live ones
    // that went on touching), live pairs whose Box2D contact ended, and the kinematic
    // trigger overlaps seen at the last sub-step (sorted).
    std::map<Key, std::pair<ColliderEntry*, ColliderEntry*>> begun;
    std::vector<Key> endedLive;
    std::vector<Key> overlapsBefore, overlapsNow;
    bool collecting = false;

    // Ended contacts whose Exits are being delivered; a side's `entered` says it is still
    // owed its Exit. Kept while any delivery runs, so that a collider that goes meanwhile
    // pays the other side's Exit while it still exists.
    struct Owed {
        bool trigger;
        Pair pair;
    };
    std::vector<Owed> owed;
    int delivering = 0;
    struct Delivering {
        Impl& w;
        explicit Delivering(Impl& impl) : w(impl) { ++w.delivering; }
        ~Delivering() {
            if (--w.delivering == 0) w.owed.clear();
        }
    };

    std::vector<MassPart> massParts;  // ApplyMass's scratch

    enum class Kind { Enter, Stay, Exit, EndNow };
    struct Event {
        Kind kind;
        bool trigger;
        Key key;
        size_t owed = 0;  // exits: the entry in `owed`
    };

    explicit Impl(Runtime& rt) : runtime(&rt) {
        layerMasks.fill(~0);
        world.SetContactFilter(this);
        world.SetContactListener(this);
        world.SetAutoClearForces(false);  // forces act over every sub-step of a step
    }

    ~Impl() override {
        // The world goes with its bodies; the components only need to forget them.
        for (auto& e : colliders) e->c->registered_ = false;
        for (auto& b : bodies)
            if (b->rb) b->rb->registered_ = false;
    }

    // ---- filtering and contact capture --------------------------------------------

    static ColliderEntry* EntryOf(const b2Fixture* f) {
        return reinterpret_cast<ColliderEntry*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
        return (layerMasks[a] & LayerMask::Bit(b)) != 0;
    }

    bool Allowed(const ColliderEntry& a, const ColliderEntry& b) const {
        if (&a == &b) return false;
        if (!LayersCollide(a.layer, b.layer)) return false;
        return !ignoredPairs.count(KeyOf(a.id, b.id));
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return Allowed(*EntryOf(fa), *EntryOf(fb));
    }

    std::map<Key, Pair>& LiveOf(const b2Contact* contact) {
        return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor() ? triggers
                                                                                        : contacts;
    }

    void BeginContact(b2Contact* contact) override {
        if (!collecting) return;
        ColliderEntry* a = EntryOf(contact->GetFixtureA());
        ColliderEntry* b = EntryOf(contact->GetFixtureB());
        Key k = KeyOf(a->id, b->id);
        // Box2D begins a contact again when a fixture was remade: a live pair that has not
        // ended in this step goes on.
        if (LiveOf(contact).count(k) &&
            std::find(endedLive.begin(), endedLive.end(), k) == endedLive.end())
            return;
        begun.emplace(k, std::make_pair(a, b));
    }

    void EndContact(b2Contact* contact) override {
        if (!collecting) return;
        Key k = KeyOf(EntryOf(contact->GetFixtureA())->id, EntryOf(contact->GetFixtureB())->id);
        if (LiveOf(contact).count(k)) endedLive.push_back(k);
    }

    // Slower than the threshold, or than what gravity adds in two sub-steps, is resting:
    // no bounce, at any unit scale.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        float threshold = velocityThreshold;
        for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()})
            if (body->GetType() == b2_dynamicBody)
                threshold =
                    std::max(threshold, gravity.magnitude() * std::fabs(body->GetGravityScale()) *
                                            subStep * 2);
        contact->SetRestitutionThreshold(threshold);
    }

    // ---- keeping Box2D in step with the components ---------------------------------

    // Whether a collider takes part: enabled and active, on a simulating body if any.
    static bool Live(const Collider2D& c) {
        if (!c.isActiveAndEnabled() || c.isBeingDestroyed()) return false;
        Rigidbody2D* rb = c.attachedRigidbody();
        return !rb || rb->isSimulating();
    }

    static b2BodyType TypeOf(RigidbodyType2D t) {
        switch (t) {
            case RigidbodyType2D::Dynamic:
                return b2_dynamicBody;
            case RigidbodyType2D::Kinematic:
                return b2_kinematicBody;
            case RigidbodyType2D::Static:
                break;
        }
        return b2_staticBody;
    }

    void DropFixturesOf(BodyEntry& be) {
        if (!be.body) return;
        for (b2Fixture* f = be.body->GetFixtureList(); f; f = f->GetNext()) {
            ColliderEntry* e = EntryOf(f);
            e->fixture = nullptr;
            e->on = nullptr;
        }
    }

    void DestroyBody(BodyEntry& be) {
        if (!be.body) return;
        DropFixturesOf(be);
        world.DestroyBody(be.body);
        be.body = nullptr;
    }

    // Wakes what touches a body that was moved by hand (Box2D does not).
    static void WakeContacts(b2Body* body) {
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
            if (ce->other->GetType() != b2_staticBody) ce->other->SetAwake(true);
    }

    void Teleport(BodyEntry& be, const Pose& pose) {
        be.body->SetTransform(B(pose.position), pose.angle * Mathf::Deg2Rad);
        be.lastPosition = be.body->GetPosition();
        be.lastAngle = be.body->GetAngle();
        if (be.body->GetType() != b2_staticBody) be.body->SetAwake(true);
        WakeContacts(be.body);
        be.synced = pose;
    }

    // False (said once) while the transform is at no sound place.
    bool CreateBody(BodyEntry& be, const Transform& t, b2BodyType type, const std::string& owner) {
        Pose pose = PoseOf(t);
        if (!pose.sound()) {
            Refuse(be.refusedPose, owner, "position or rotation of a new body");
            return false;
        }
        be.refusedPose = false;
        b2BodyDef def;
        def.type = type;
        be.synced = pose;
        def.position = B(be.synced.position);
        def.angle = be.synced.angle * Mathf::Deg2Rad;
        be.body = world.CreateBody(&def);
        be.lastPosition = be.body->GetPosition();
        be.lastAngle = be.body->GetAngle();
        be.massDirty = true;
        be.pulledVelocity = {};
        be.pulledAngular = 0;
        return true;
    }

    // The transform was moved by hand. A body takes a sound pose; otherwise it stays, and
    // puts a transform that it owns back where it is.
    void MovedByHand(BodyEntry& be, Transform& t, Pose now, bool owned, const std::string& owner) {
        if (!now.sound()) {
            Refuse(be.refusedPose, owner, "position or rotation");
            if (!owned) return;
            Vector3 p = t.position();
            if (!IsSound(Vector2{p.x, p.y}))
                t.SetPosition(
                    {be.synced.position.x, be.synced.position.y, std::isfinite(p.z) ? p.z : 0.0f});
            if (!IsSound(AngleOf(t.rotation())))
                t.SetRotation(Quaternion::Euler(0, 0, be.synced.angle));
            now = PoseOf(t);
            if (!now.sound()) return;  // a parent out of range: nothing to mend here
            if (now == be.synced) return;
        }
        be.refusedPose = false;
        Teleport(be, now);
    }

    void SyncBody(BodyEntry& be) {
        Rigidbody2D* rb = be.rb.get();
        bool want = rb && rb->isSimulating() && !rb->isBeingDestroyed();
        if (!want) {
            DestroyBody(be);
            return;
        }
        b2BodyType type = TypeOf(rb->bodyType_);
        if (!be.body) {
            if (!CreateBody(be, *rb->transform(), type, rb->name())) return;
        } else {
            if (be.body->GetType() != type) {
                be.body->SetType(type);
                be.massDirty = true;
            }
            Pose now = PoseOf(*rb->transform());
            if (!(now == be.synced)) MovedByHand(be, *rb->transform(), now, true, rb->name());
        }
        b2Body* body = be.body;
        if (body->IsFixedRotation() != rb->freezeRotation_) {
            body->SetFixedRotation(rb->freezeRotation_);
            be.massDirty = true;
        }
        if (body->GetGravityScale() != rb->gravityScale_) {
            body->SetGravityScale(rb->gravityScale_);
            body->SetAwake(true);
        }
        body->SetLinearDamping(rb->drag_);
        body->SetAngularDamping(rb->angularDrag_);
    }

    // The collider's shape relative to `frame` (the object whose pose the body takes),
    // from local values only, so that it does not change while the body moves.
    static LocalShape ShapeIn(const Collider2D& c, const Transform& frame) {
        LocalShape s;
        const Transform* t = c.transform();
        Vector2 p = c.offset();
        float angle = 0;
        for (const Transform* n = t; n && n != &frame; n = n->parent()) {
            Vector3 ls = n->localScale();
            float a = AngleOf(n->localRotation());
            Vector2 scaled{p.x * ls.x, p.y * ls.y};
            Vector3 lp = n->localPosition();
            p = Vector2{lp.x, lp.y} + Rotate(scaled, a);
            angle += a;
        }
        Vector3 fs = frame.lossyScale();
        s.center = {p.x * fs.x, p.y * fs.y};
        Shape2D world = c.ScaledShape();
        s.box = world.kind == Shape2D::Kind::Box;
        if (s.box) {
            s.half = world.halfSize;
            s.angle = angle;
        } else {
            s.radius = world.radius;
        }
        s.trigger = c.isTrigger();
        s.friction = std::max(c.friction(), 0.0f);
        s.bounciness = std::max(c.bounciness(), 0.0f);
        return s;
    }

    void DestroyFixture(ColliderEntry& e) {
        if (e.fixture && e.on && e.on->body) {
            e.on->body->DestroyFixture(e.fixture);
            e.on->massDirty = true;
        }
        e.fixture = nullptr;
        e.on = nullptr;
    }

    void DropCollider(ColliderEntry& e) {
        DestroyFixture(e);
        if (e.holder) DestroyBody(*e.holder);
        e.holder.reset();
    }

    void CreateFixture(ColliderEntry& e, BodyEntry& be) {
        const LocalShape& s = e.shape;
        b2FixtureDef def;
        b2PolygonShape poly;
        b2CircleShape circle;
        b2Vec2 center = B(s.center);
        float angle = s.angle * Mathf::Deg2Rad;
        if (s.box) {
            float hx = std::max(s.half.x - kSkin, kMinCore);
            float hy = std::max(s.half.y - kSkin, kMinCore);
            poly.SetAsBox(hx, hy, center, angle);
            def.shape = &poly;
            e.queryBox.SetAsBox(std::max(s.half.x, kMinCore), std::max(s.half.y, kMinCore), center,
                                angle);
            e.queryBox.m_radius = 0;
        } else {
            circle.m_p = center;
            circle.m_radius = std::max(s.radius, kMinCore);
            def.shape = &circle;
            e.queryCircle = circle;
        }
        def.isSensor = s.trigger;
        def.friction = s.friction;
        def.restitution = s.bounciness;
        def.restitutionThreshold = velocityThreshold;
        def.density = 0;  // mass comes from the Rigidbody2D (ApplyMass)
        def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
        e.fixture = be.body->CreateFixture(&def);
        e.on = &be;
        be.massDirty = true;
    }

    void SyncCollider(ColliderEntry& e) {
        Collider2D* c = e.ref.get();
        if (!c || !Live(*c)) {
            DropCollider(e);
            return;
        }
        BodyEntry* target = nullptr;
        const Transform* frame = nullptr;
        if (Rigidbody2D* rb = c->attachedRigidbody()) {
            auto it = bodyOf.find(rb);
            if (it == bodyOf.end() || !it->second->body) {
                DropCollider(e);  // its body is not in the world (yet)
                return;
            }
            target = it->second;
            frame = rb->transform();
            if (e.holder) DropCollider(e);
        } else {
            frame = c->transform();
            if (!e.holder) e.holder = std::make_unique<BodyEntry>();
            if (!e.holder->body) {
                e.fixture = nullptr;
                if (!CreateBody(*e.holder, *frame, b2_staticBody, c->name())) return;
            } else {
                Pose now = PoseOf(*frame);
                if (!(now == e.holder->synced))
                    MovedByHand(*e.holder, *c->transform(), now, false, c->name());
            }
            target = e.holder.get();
        }
        LocalShape shape = ShapeIn(*c, *frame);
        if (!shape.sound()) {
            Refuse(e.refusedShape, c->name(), "collider shape (size, offset or scale)");
            return;  // the fixture, if any, keeps its last good shape
        }
        e.refusedShape = false;
        int layer = c->gameObject()->layer();
        if (e.fixture && e.on == target && shape == e.shape) {
            if (layer != e.layer) {
                e.layer = layer;
                e.fixture->Refilter();
            }
            return;
        }
        DestroyFixture(e);
        e.shape = shape;
        e.layer = layer;
        CreateFixture(e, *target);
    }

    // Mass from the Rigidbody2D, spread over the attached shapes by area.
    void ApplyMass(BodyEntry& be) {
        Rigidbody2D* rb = be.owner;
        if (!be.body || be.body->GetType() != b2_dynamicBody) return;
        if (!be.massDirty && be.appliedMass == rb->mass_ && be.appliedInertia == rb->inertia_)
            return;
        massParts.clear();
        for (b2Fixture* f = be.body->GetFixtureList(); f; f = f->GetNext())
            massParts.push_back(EntryOf(f)->shape.part());
        MassSpread spread = SpreadMass(rb->mass_, rb->inertia_, massParts);
        b2MassData md;
        md.mass = rb->mass_;
        md.center = B(spread.center);
        md.I = spread.inertia + md.mass * b2Dot(md.center, md.center);  // Box2D: about the origin
        be.body->SetMassData(&md);
        be.massDirty = false;
        be.appliedMass = rb->mass_;
        be.appliedInertia = rb->inertia_;
    }

    void Sync() {
        std::erase_if(bodies, [&](const std::unique_ptr<BodyEntry>& b) {
            if (b->rb) return false;
            DestroyBody(*b);
            bodyOf.erase(b->owner);
            return true;
        });
        for (auto& b : bodies) SyncBody(*b);
        // Each entry, its collider's link and the collider lie apart: fetched ahead in turn.
        for (size_t i = 0, n = colliders.size(); i < n; ++i) {
            if (i + 4 < n) __builtin_prefetch(colliders[i + 4].get());
            if (i + 2 < n) colliders[i + 2]->ref.Prefetch();
            if (i + 1 < n)
                if (const Collider2D* next = colliders[i + 1]->ref.get()) __builtin_prefetch(next);
            SyncCollider(*colliders[i]);
        }
        for (auto& b : bodies) ApplyMass(*b);
    }

    // ---- stepping ----------------------------------------------------------------

    // One of the Runtime's fixed steps (after every FixedUpdate of that step).
    void OnFixedStep() {
        if (!autoSimulation || stepping) return;
        const Time& t = runtime->time();
        float fixed = t.fixedDeltaTime();
        if (!(fixed > 0) || !std::isfinite(fixed)) return;
        const auto frame = static_cast<long long>(t.frameCount());
        if (frame != stepFrame) {
            stepFrame = frame;
            stepsThisFrame = 0;
        }
        if (stepsThisFrame >= maxStepsPerFrame) return;
        ++stepsThisFrame;
        Step(fixed);
    }

    // Hands the components' velocities, forces and moves to Box2D.
    void Push(float dt) {
        for (auto& bp : bodies) {
            BodyEntry& be = *bp;
            Rigidbody2D* rb = be.owner;
            be.moved = false;
            if (!be.body) continue;
            b2Body* body = be.body;
            if (body->GetType() != b2_staticBody) {
                if (!(rb->velocity_ == be.pulledVelocity))
                    body->SetLinearVelocity(B(rb->velocity_));
                if (rb->angularVelocity_ != be.pulledAngular)
                    body->SetAngularVelocity(rb->angularVelocity_ * Mathf::Deg2Rad);
                if (rb->movePosition_ || rb->moveRotation_) {
                    // A step short enough can make the speed of a sound move overflow.
                    Vector2 v = rb->movePosition_ ? (*rb->movePosition_ - be.synced.position) / dt
                                                  : Vector2{};
                    float w = rb->moveRotation_
                                  ? (*rb->moveRotation_ - be.synced.angle) * Mathf::Deg2Rad / dt
                                  : 0.0f;
                    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(w)) {
                        Physics2DLog()->error("'{}': a move too far for a step of {} s refused",
                                              rb->name(), dt);
                    } else {
                        be.moved = true;
                        be.keepVelocity = rb->velocity_;
                        be.keepAngular = rb->angularVelocity_;
                        if (rb->movePosition_) body->SetLinearVelocity(B(v));
                        if (rb->moveRotation_) body->SetAngularVelocity(w);
                        body->SetAwake(true);
                    }
                }
                if (body->GetType() == b2_dynamicBody) {
                    if (rb->force_.x != 0 || rb->force_.y != 0)
                        body->ApplyForceToCenter(B(rb->force_), true);
                    if (rb->torque_ != 0 && !rb->freezeRotation_)
                        body->ApplyTorque(rb->torque_, true);
                }
            }
            be.preVelocity = V(body->GetLinearVelocity());
            rb->force_ = {};
            rb->torque_ = 0;
            rb->movePosition_.reset();
            rb->moveRotation_.reset();
        }
    }

    // Sub-steps for this step: enough that no body outruns Box2D's travel cap, and that
    // a body heading for a trigger moves at most half its own thickness at once (Box2D
    // sweeps solid contacts, not sensors).
    int SubSteps(float dt) {
        int n = 1;
        for (auto& bp : bodies) {
            b2Body* body = bp->body;
            if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
            float speed = body->GetLinearVelocity().Length();
            if (body->GetType() == b2_dynamicBody)
                speed += gravity.magnitude() * std::fabs(body->GetGravityScale()) * dt;
            float travel = speed * dt;
            if (!std::isfinite(travel)) continue;
            n = std::max(n, Count(travel / kMaxTravel));
            float thin = std::numeric_limits<float>::infinity();
            b2AABB swept;
            bool any = false;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                thin = std::min(thin, EntryOf(f)->shape.thinness());
                b2AABB box = f->GetAABB(0);
                if (any)
                    swept.Combine(box);
                else
                    swept = box;
                any = true;
            }
            if (!any || !(thin > 0) || travel <= 0.5f * thin) continue;
            b2Vec2 d = dt * body->GetLinearVelocity();
            b2AABB moved = swept;
            moved.lowerBound += d;
            moved.upperBound += d;
            swept.Combine(moved);
            if (SweepMeetsTrigger(body, swept)) n = std::max(n, Count(travel / (0.5f * thin)));
        }
        return std::clamp(n, 1, maxSubSteps);
    }

    bool SweepMeetsTrigger(b2Body* body, const b2AABB& area) {
        struct Finder : b2QueryCallback {
            b2Body* self = nullptr;
            bool selfHasSensor = false;
            bool found = false;
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody() == self) return true;
                if (selfHasSensor || f->IsSensor()) found = true;
                return !found;
            }
        } finder;
        finder.self = body;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            finder.selfHasSensor |= f->IsSensor();
        world.QueryAABB(&finder, area);
        return finder.found;
    }

    // Box2D pairs only shapes of which one is on a dynamic body; triggers also report
    // kinematic bodies against static and kinematic ones.
    template <class Fn>
    void ForEachKinematicTrigger(Fn&& fn) {
        struct Finder : b2QueryCallback {
            b2Fixture* self = nullptr;
            std::vector<b2Fixture*> found;
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody() != self->GetBody() && f->GetBody()->GetType() != b2_dynamicBody &&
                    (f->IsSensor() || self->IsSensor()))
                    found.push_back(f);
                return true;
            }
        } finder;
        for (auto& bp : bodies) {
            b2Body* body = bp->body;
            if (!body || body->GetType() != b2_kinematicBody) continue;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                finder.self = f;
                finder.found.clear();
                world.QueryAABB(&finder, f->GetAABB(0));
                for (b2Fixture* g : finder.found) {
                    ColliderEntry* a = EntryOf(f);
                    ColliderEntry* b = EntryOf(g);
                    if (!Allowed(*a, *b)) continue;
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                       g->GetBody()->GetTransform()))
                        continue;
                    fn(a, b);
                }
            }
        }
    }

    // Writes Box2D's poses and velocities back to the components.
    void Pull() {
        for (auto& bp : bodies) {
            BodyEntry& be = *bp;
            b2Body* body = be.body;
            if (!body || body->GetType() == b2_staticBody) continue;
            Rigidbody2D* rb = be.owner;
            if (be.moved) {
                body->SetLinearVelocity(B(be.keepVelocity));
                body->SetAngularVelocity(be.keepAngular * Mathf::Deg2Rad);
            }
            if (body->GetType() == b2_dynamicBody) {
                rb->velocity_ = V(body->GetLinearVelocity());
                rb->angularVelocity_ =
                    rb->freezeRotation_ ? 0.0f : body->GetAngularVelocity() * Mathf::Rad2Deg;
            }
            be.pulledVelocity = rb->velocity_;
            be.pulledAngular = rb->angularVelocity_;
            b2Vec2 p = body->GetPosition();
            float angle = body->GetAngle();
            bool moved = !(p == be.lastPosition), turned = angle != be.lastAngle;
            if (!moved && !turned) continue;
            Transform* t = rb->transform();
            if (moved) t->SetPosition({p.x, p.y, t->position().z});
            if (turned) {
                Vector3 e = t->eulerAngles();
                t->SetEulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
            }
            // What the transform reads back, so that float noise is not taken for a move
            // by hand at the next step.
            be.synced = PoseOf(*t);
            be.lastPosition = p;
            be.lastAngle = angle;
        }
    }

    void Step(float dt) {
        stepping = true;
        ++steps;
        Sync();
        Push(dt);
        int n = SubSteps(dt);
        float h = dt / static_cast<float>(n);
        subStep = h;
        world.SetGravity(B(gravity));
        begun.clear();
        endedLive.clear();
        // Kinematic trigger overlaps are scanned after each sub-step: one that was there at
        // the sub-step before (or live at the start) goes on, it does not begin again.
        overlapsBefore.clear();
        for (auto& [k, p] : triggers) overlapsBefore.push_back(k);
        collecting = true;
        auto note = [&](ColliderEntry* a, ColliderEntry* b) {
            Key k = KeyOf(a->id, b->id);
            overlapsNow.push_back(k);
            if (!std::binary_search(overlapsBefore.begin(), overlapsBefore.end(), k))
                begun.emplace(k, std::make_pair(a, b));
        };
        for (int s = 0; s < n; ++s) {
            world.Step(h, kVelocityIterations, kPositionIterations);
            overlapsNow.clear();
            ForEachKinematicTrigger(note);
            std::sort(overlapsNow.begin(), overlapsNow.end());
            overlapsNow.erase(std::unique(overlapsNow.begin(), overlapsNow.end()),
                              overlapsNow.end());
            overlapsBefore.swap(overlapsNow);
        }
        // A step of zero time brings the contacts up to the final poses.
        world.Step(0, kVelocityIterations, kPositionIterations);
        collecting = false;
        world.ClearForces();
        Pull();

        // What touches now.
        struct Now {
            ColliderEntry* a;
            ColliderEntry* b;
            bool trigger;
            ContactData contact;
        };
        std::map<Key, Now> now;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            ColliderEntry* a = EntryOf(fa);
            ColliderEntry* b = EntryOf(fb);
            bool trigger = fa->IsSensor() || fb->IsSensor();
            Now entry{a, b, trigger, {}};
            if (!trigger) {
                b2WorldManifold wm;
                c->GetWorldManifold(&wm);
                ContactData& d = entry.contact;
                d.normal = V(wm.normal);
                for (int i = 0; i < c->GetManifold()->pointCount; ++i)
                    d.points.push_back({V(wm.points[i]), {}, wm.separations[i]});
                if (a->id > b->id) {  // the pair runs from the lower id
                    std::swap(entry.a, entry.b);
                    d.normal = -d.normal;
                }
            } else if (a->id > b->id) {
                std::swap(entry.a, entry.b);
            }
            now.emplace(KeyOf(a->id, b->id), std::move(entry));
        }
        ForEachKinematicTrigger([&](ColliderEntry* a, ColliderEntry* b) {
            if (a->id > b->id) std::swap(a, b);
            now.emplace(KeyOf(a->id, b->id), Now{a, b, true, {}});
        });

        Delivering delivery(*this);
        std::vector<Event> events;
        for (bool trigger : {true, false}) {
            auto& live = trigger ? triggers : contacts;
            for (auto it = live.begin(); it != live.end();) {
                auto n2 = now.find(it->first);
                if (n2 != now.end() && n2->second.trigger == trigger) {
                    it->second.contact = n2->second.contact;
                    ++it;
                    continue;
                }
                events.push_back({Kind::Exit, trigger, it->first, Owe(trigger, it->second)});
                it = live.erase(it);
            }
            // Enter for new pairs and for pairs that began and ended within the step.
            std::map<Key, Now> fresh;
            for (auto& [k, v] : now)
                if (v.trigger == trigger) fresh.emplace(k, v);
            for (auto& [k, ab] : begun) {
                bool t = ab.first->shape.trigger || ab.second->shape.trigger;
                if (t != trigger || now.count(k) || live.count(k)) continue;
                ColliderEntry* a = ab.first;
                ColliderEntry* b = ab.second;
                if (a->id > b->id) std::swap(a, b);
                if (!a->ref || !b->ref) continue;
                fresh.emplace(k, Now{a, b, trigger, {}});
            }
            for (auto& [k, v] : fresh) {
                if (live.count(k)) {
                    events.push_back({Kind::Stay, trigger, k, {}});
                    continue;
                }
                Pair p;
                p.a = v.a->c;
                p.b = v.b->c;
                p.contact = v.contact;
                p.relativeVelocity = VelocityOf(v.b) - VelocityOf(v.a);
                live.emplace(k, std::move(p));
                events.push_back({Kind::Enter, trigger, k, {}});
                if (!now.count(k)) events.push_back({Kind::EndNow, trigger, k, {}});
            }
        }
        begun.clear();
        // No call-backs while the run shuts down: the game is no longer playing.
        if (!runtime->application().isPlaying()) events.clear();
        for (auto& e : events) Deliver(e);
        stepping = false;
    }

    static Vector2 VelocityOf(const ColliderEntry* e) {
        return e->on && e->on->owner ? e->on->preVelocity : Vector2{};
    }

    // ---- call-backs ----------------------------------------------------------------

    // The body a collider belongs to, as the world has it (a walk up the parents only
    // for a collider the world no longer holds).
    Rigidbody2D* BodyOf(const Collider2D& c) const {
        auto it = colliderOf.find(&c);
        if (it != colliderOf.end() && it->second->on) return it->second->on->owner;
        return c.attachedRigidbody();
    }

    // The components that hear `self`'s contacts: on its object and on its body's.
    static std::shared_ptr<const detail::ContactReceivers> ReceiversOf(Collider2D& self,
                                                                       Rigidbody2D* body) {
        using detail::ContactReceivers;
        GameObject* own = self.gameObject();
        GameObject* bodyObject = body && body->gameObject() != own ? body->gameObject() : nullptr;
        ContactReceivers::Seen seenOwn = ContactReceivers::Of(own);
        ContactReceivers::Seen seenBody = ContactReceivers::Of(bodyObject);
        if (self.receivers_ && self.receivers_->own == seenOwn && self.receivers_->body == seenBody)
            return self.receivers_;
        auto fresh = std::make_shared<ContactReceivers>();
        fresh->own = seenOwn;
        fresh->body = seenBody;
        for (GameObject* go : {own, bodyObject}) {
            if (!go) continue;
            for (int i = 0; i < go->componentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                if (auto* r = dynamic_cast<TriggerReceiver2D*>(c))
                    fresh->triggers.emplace_back(c, r);
                if (auto* r = dynamic_cast<CollisionReceiver2D*>(c))
                    fresh->collisions.emplace_back(c, r);
            }
        }
        self.receivers_ = fresh;
        return self.receivers_;
    }

    struct CallOf {
        void (TriggerReceiver2D::*trigger)(Collider2D&);
        void (CollisionReceiver2D::*collision)(const Collision2D&);
        const char* triggerName;
        const char* collisionName;
    };
    static const CallOf& Call(Kind k) {
        static const CallOf calls[] = {
            {&TriggerReceiver2D::OnTriggerEnter2D, &CollisionReceiver2D::OnCollisionEnter2D,
             "OnTriggerEnter2D", "OnCollisionEnter2D"},
            {&TriggerReceiver2D::OnTriggerStay2D, &CollisionReceiver2D::OnCollisionStay2D,
             "OnTriggerStay2D", "OnCollisionStay2D"},
            {&TriggerReceiver2D::OnTriggerExit2D, &CollisionReceiver2D::OnCollisionExit2D,
             "OnTriggerExit2D", "OnCollisionExit2D"},
        };
        return calls[k == Kind::Enter ? 0 : k == Kind::Stay ? 1 : 2];
    }

    // Calls `method` with `arg` on each receiver in `list` that is still there, while both
    // colliders are; a throw is logged and the next receiver goes on.
    template <class R, class Arg>
    static void Notify(const std::vector<std::pair<Ref<Component>, R*>>& list,
                       void (R::*method)(Arg&), Arg& arg, const char* name,
                       const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        for (const auto& [ref, receiver] : list) {
            Component* c = ref.get();
            if (!c || !self || !other) continue;
            try {
                (receiver->*method)(arg);
            } catch (const std::exception& e) {
                Physics2DLog()->error("{} of '{}' threw: {}", name, c->name(), e.what());
            } catch (...) {
                Physics2DLog()->error("{} of '{}' threw: unknown exception", name, c->name());
            }
        }
    }

    // Tells `self`'s side about `other`. `normal` points from other towards self.
    void Send(Kind kind, bool trigger, Collider2D& self, Collider2D& other,
              const ContactData& contact, Vector2 normal, Vector2 relativeVelocity) {
        Ref<Collider2D> selfRef(&self), otherRef(&other);
        Rigidbody2D* selfBody = BodyOf(self);
        auto receivers = ReceiversOf(self, selfBody);
        const CallOf& call = Call(kind);
        if (trigger) {
            Notify(receivers->triggers, call.trigger, other, call.triggerName, selfRef, otherRef);
            return;
        }
        if (receivers->collisions.empty()) return;
        Collision2D col;
        col.collider = otherRef;
        col.otherCollider = selfRef;
        col.rigidbody = BodyOf(other);
        col.otherRigidbody = selfBody;
        col.relativeVelocity = relativeVelocity;
        if (kind != Kind::Exit)
            for (const ContactPoint2D& p : contact.points)
                col.contacts.push_back({p.point, normal, p.separation});
        const Collision2D& arg = col;
        Notify(receivers->collisions, call.collision, arg, call.collisionName, selfRef, otherRef);
    }

    void Deliver(const Event& ev) {
        auto& live = ev.trigger ? triggers : contacts;
        if (ev.kind == Kind::Exit) {
            PayOwed(ev.owed);
            return;
        }
        if (ev.kind == Kind::EndNow) {
            auto it = live.find(ev.key);
            if (it == live.end()) return;
            size_t i = Owe(ev.trigger, it->second);
            live.erase(it);
            PayOwed(i);
            return;
        }
        // Each side, if the pair is still there (a receiver may have ended it).
        for (int side = 0; side < 2; ++side) {
            auto it = live.find(ev.key);
            if (it == live.end()) return;
            Pair& p = it->second;
            Collider2D* a = p.a.get();
            Collider2D* b = p.b.get();
            if (!a || !b) return;
            bool& entered = side == 0 ? p.enteredA : p.enteredB;
            if (ev.kind == Kind::Stay && !entered) continue;
            entered = true;
            ContactData contact = p.contact;
            Vector2 rel = p.relativeVelocity;
            if (side == 0)
                Send(ev.kind, ev.trigger, *a, *b, contact, -contact.normal, rel);
            else
                Send(ev.kind, ev.trigger, *b, *a, contact, contact.normal, -rel);
        }
    }

    // An ended pair: each side that heard Enter is owed an Exit.
    size_t Owe(bool trigger, const Pair& p) {
        owed.push_back({trigger, p});
        return owed.size() - 1;
    }

    // Sends what entry `i` still owes, side A first. Each side is struck off before its
    // call, so a call-back that ends more contacts (or destroys either collider) cannot
    // have it sent twice; a collider that goes during the call pays the other side then.
    void PayOwed(size_t i) {
        static const ContactData kNone;
        for (int side = 0; side < 2; ++side) {
            Owed& o = owed[i];
            bool& due = side == 0 ? o.pair.enteredA : o.pair.enteredB;
            if (!due) continue;
            due = false;
            Collider2D* a = o.pair.a.get();
            Collider2D* b = o.pair.b.get();
            if (!a || !b) continue;
            bool trigger = o.trigger;
            Vector2 rel = o.pair.relativeVelocity;
            if (side == 0)
                Send(Kind::Exit, trigger, *a, *b, kNone, {}, rel);
            else
                Send(Kind::Exit, trigger, *b, *a, kNone, {}, -rel);
        }
    }

    // `c` leaves while Exits of its pairs may still be owed: each side hears its Exit now
    // if it may (`selfHears` for c's own side; the other side unless it is going too), or
    // never, with nothing left pointing at c.
    void Settle(const Collider2D& c, bool notify, bool selfHears) {
        for (size_t i = 0; i < owed.size(); ++i) {
            Owed& o = owed[i];
            bool cIsA = o.pair.a.get() == &c;
            if (!cIsA && o.pair.b.get() != &c) continue;
            Collider2D* other = cIsA ? o.pair.b.get() : o.pair.a.get();
            bool otherHears = notify && other && !Gone(other) && !Gone(other->gameObject());
            (cIsA ? o.pair.enteredA : o.pair.enteredB) &= selfHears;
            (cIsA ? o.pair.enteredB : o.pair.enteredA) &= otherHears;
            PayOwed(i);
        }
    }

    // A collider leaves: its pairs end now. Its own side hears Exit only while its object
    // stays active (it was disabled, not deactivated or destroyed).
    void EndPairsOf(const Collider2D& c, bool notify) {
        Delivering delivery(*this);
        for (bool trigger : {true, false}) {
            auto& live = trigger ? triggers : contacts;
            for (auto it = live.begin(); it != live.end();) {
                if (it->second.a.get() == &c || it->second.b.get() == &c) {
                    Owe(trigger, it->second);
                    it = live.erase(it);
                } else {
                    ++it;
                }
            }
        }
        notify = notify && runtime->application().isPlaying();
        bool selfHears = notify && !Gone(&c) && c.gameObject() &&
                         c.gameObject()->activeInHierarchy() && !Gone(c.gameObject());
        Settle(c, notify, selfHears);
    }

    void RemoveCollider(Collider2D& c, bool notify) {
        c.registered_ = false;
        auto it = colliderOf.find(&c);
        if (it != colliderOf.end()) {
            ColliderEntry* e = it->second;
            colliderOf.erase(it);
            DropCollider(*e);
            std::erase_if(colliders,
                          [&](const std::unique_ptr<ColliderEntry>& x) { return x.get() == e; });
        }
        EndPairsOf(c, notify);
    }

    // ---- queries ---------------------------------------------------------------------

    struct Hit {
        ColliderEntry* e;
        float z;
    };

    // Live fixtures whose boxes meet `area`, passing the mask, depth and trigger filters,
    // in query order (z, then enable order).
    std::vector<Hit> Candidates(const b2AABB& area, int mask, float minDepth,
                                float maxDepth) const {
        struct Finder : b2QueryCallback {
            std::vector<ColliderEntry*> found;
            bool ReportFixture(b2Fixture* f) override {
                found.push_back(EntryOf(f));
                return true;
            }
        } finder;
        const_cast<b2World&>(world).QueryAABB(&finder, area);
        std::vector<Hit> hits;
        for (ColliderEntry* e : finder.found) {
            Collider2D* c = e->ref.get();
            if (!c) continue;
            if (!LayerMask::Contains(mask, e->layer)) continue;
            if (e->shape.trigger && !queriesHitTriggers) continue;
            float z = c->transform()->position().z;
            if (z < minDepth || z > maxDepth) continue;
            hits.push_back({e, z});
        }
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            return x.z != y.z ? x.z < y.z : x.e->seq < y.e->seq;
        });
        return hits;
    }

    std::vector<Collider2D*> Overlap(const b2Shape& probe, const b2Transform& xf, int mask,
                                     float minDepth, float maxDepth) {
        Sync();
        b2AABB area;
        probe.ComputeAABB(&area, xf, 0);
        std::vector<Collider2D*> out;
        for (const Hit& h : Candidates(area, mask, minDepth, maxDepth))
            if (b2TestOverlap(&probe, 0, &h.e->query(), 0, xf, h.e->on->body->GetTransform()))
                out.push_back(h.e->c);
        return out;
    }

    // The box around every fixture, for casting rays of unbounded length.
    b2AABB WorldBox() const {
        b2AABB box;
        bool any = false;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (any)
                    box.Combine(f->GetAABB(0));
                else
                    box = f->GetAABB(0);
                any = true;
            }
        if (!any) box.lowerBound = box.upperBound = b2Vec2(0, 0);
        return box;
    }
};

PhysicsWorld2D::PhysicsWorld2D(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
    // Before Start and Update, as the engine steps physics ahead of the frame's scripts.
    impl_->hook = runtime.AddFrameHook(FramePhase::FixedStep, [this] { impl_->OnFixedStep(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    impl_->runtime->RemoveFrameHook(impl_->hook);
}

PhysicsWorld2D& PhysicsWorld2D::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("2D physics needs a Runtime on this thread");
    return rt->Service<PhysicsWorld2D>();
}

PhysicsWorld2D* PhysicsWorld2D::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<PhysicsWorld2D>() : nullptr;
}

Vector2 PhysicsWorld2D::gravity() const {
    return impl_->gravity;
}
void PhysicsWorld2D::SetGravity(Vector2 g) {
    if (!IsSound(g, kMaxGravity)) return LogRefused("Physics2D", "gravity", g);
    if (g == impl_->gravity) return;
    impl_->gravity = g;
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
bool PhysicsWorld2D::autoSimulation() const {
    return impl_->autoSimulation;
}
void PhysicsWorld2D::SetAutoSimulation(bool v) {
    impl_->autoSimulation = v;
}
int PhysicsWorld2D::maxStepsPerFrame() const {
    return impl_->maxStepsPerFrame;
}
void PhysicsWorld2D::SetMaxStepsPerFrame(int n) {
    impl_->maxStepsPerFrame = std::max(n, 1);
}
int PhysicsWorld2D::maxSubSteps() const {
    return impl_->maxSubSteps;
}
void PhysicsWorld2D::SetMaxSubSteps(int n) {
    impl_->maxSubSteps = std::max(n, 1);
}
float PhysicsWorld2D::velocityThreshold() const {
    return impl_->velocityThreshold;
}
void PhysicsWorld2D::SetVelocityThreshold(float v) {
    if (!std::isfinite(v)) return LogRefused("Physics2D", "velocity threshold", v);
    impl_->velocityThreshold = std::max(v, 0.0f);
}
float PhysicsWorld2D::contactOffset() const {
    return 2 * b2_linearSlop;
}
bool PhysicsWorld2D::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld2D::SetQueriesHitTriggers(bool v) {
    impl_->queriesHitTriggers = v;
}
bool PhysicsWorld2D::queriesStartInColliders() const {
    return impl_->queriesStartInColliders;
}
void PhysicsWorld2D::SetQueriesStartInColliders(bool v) {
    impl_->queriesStartInColliders = v;
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw std::invalid_argument("layers must be in 0..31, got " + std::to_string(a) + " and " +
                                    std::to_string(b));
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->layerMasks[x] &= ~LayerMask::Bit(y);
        else
            impl_->layerMasks[x] |= LayerMask::Bit(y);
    };
    set(a, b);
    set(b, a);
    for (auto& e : impl_->colliders)
        if (e->fixture && (e->layer == a || e->layer == b)) e->fixture->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

int PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? impl_->layerMasks[layer] : 0;
}

void PhysicsWorld2D::SetLayerCollisionMask(int layer, int mask) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::invalid_argument("layer must be in 0..31, got " + std::to_string(layer));
    // Kept symmetric: the matrix row and column change together.
    for (int other = 0; other < kLayerCount; ++other)
        IgnoreLayerCollision(layer, other, !LayerMask::Contains(mask, other));
}

void PhysicsWorld2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    Key k = KeyOf(a, b);
    if (ignore)
        impl_->ignoredPairs.insert(k);
    else
        impl_->ignoredPairs.erase(k);
    for (const Collider2D* c : {&a, &b})
        if (auto it = impl_->colliderOf.find(c);
            it != impl_->colliderOf.end() && it->second->fixture)
            it->second->fixture->Refilter();
}

bool PhysicsWorld2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return impl_->ignoredPairs.count(KeyOf(a, b)) > 0;
}

bool PhysicsWorld2D::Simulate(float dt) {
    if (!(dt > 0) || impl_->stepping) return false;
    if (dt > kMaxStep) {
        LogRefused("Physics2D", "step", dt);
        return false;
    }
    impl_->Step(dt);
    return true;
}

long long PhysicsWorld2D::stepCount() const {
    return impl_->steps;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int mask, float minDepth,
                                                         float maxDepth) const {
    if (!IsSound(point)) return {};
    impl_->Sync();
    b2AABB area;
    area.lowerBound = area.upperBound = B(point);
    std::vector<Collider2D*> out;
    for (const Impl::Hit& h : impl_->Candidates(area, mask, minDepth, maxDepth))
        if (h.e->query().TestPoint(h.e->on->body->GetTransform(), B(point))) out.push_back(h.e->c);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, int mask,
                                                          float minDepth, float maxDepth) const {
    if (!(radius >= 0) || !IsSound(radius) || !IsSound(center)) return {};
    b2CircleShape probe;
    probe.m_p.SetZero();
    probe.m_radius = radius;
    b2Transform xf(B(center), b2Rot(0));
    return impl_->Overlap(probe, xf, mask, minDepth, maxDepth);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                       int mask, float minDepth,
                                                       float maxDepth) const {
    if (!IsSound(size) || !IsSound(angle) || !IsSound(center)) return {};
    b2PolygonShape probe;
    probe.SetAsBox(std::max(std::fabs(size.x) / 2, kMinCore),
                   std::max(std::fabs(size.y) / 2, kMinCore));
    probe.m_radius = 0;
    b2Transform xf(B(center), b2Rot(angle * Mathf::Deg2Rad));
    return impl_->Overlap(probe, xf, mask, minDepth, maxDepth);
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, int mask, float minDepth,
                                                     float maxDepth) const {
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.normalized();
    if (!IsSound(direction, kMaxForce) || dir.sqrMagnitude() == 0 || !(distance >= 0) ||
        !IsSound(origin))
        return hits;
    impl_->Sync();
    // An unbounded ray reaches just past the farthest collider.
    float length = distance;
    if (!std::isfinite(length)) {
        b2AABB box = impl_->WorldBox();
        float reach = 0;
        for (b2Vec2 corner :
             {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
              b2Vec2(box.upperBound.x, box.lowerBound.y)})
            reach = std::max(reach, (corner - B(origin)).Length());
        length = reach + 1;
    }
    b2Vec2 p1 = B(origin), p2 = B(origin + dir * length);
    b2AABB area;
    area.lowerBound = b2Min(p1, p2);
    area.upperBound = b2Max(p1, p2);
    struct Found {
        RaycastHit2D hit;
    };
    std::vector<Found> found;
    for (const Impl::Hit& h : impl_->Candidates(area, mask, minDepth, maxDepth)) {
        const b2Transform& xf = h.e->on->body->GetTransform();
        const b2Shape& shape = h.e->query();
        RaycastHit2D hit;
        if (shape.TestPoint(xf, p1)) {
            if (!impl_->queriesStartInColliders) continue;
            hit.point = origin;
            hit.normal = -dir;
            hit.distance = 0;
        } else {
            b2RayCastInput in{p1, p2, 1.0f};
            b2RayCastOutput out;
            if (!shape.RayCast(&out, in, xf, 0)) continue;
            hit.distance = out.fraction * length;
            hit.point = origin + dir * hit.distance;
            hit.normal = V(out.normal);
        }
        hit.collider = h.e->c;
        hit.fraction = std::isfinite(distance) && distance > 0 ? hit.distance / distance : 0.0f;
        found.push_back({hit});
    }
    // Candidates come in query order: a stable sort by distance keeps it as the tie-break.
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return x.hit.distance < y.hit.distance;
    });
    for (auto& f : found) hits.push_back(f.hit);
    return hits;
}

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    Key k = KeyOf(a, b);
    return impl_->contacts.count(k) > 0 || impl_->triggers.count(k) > 0;
}

size_t PhysicsWorld2D::colliderCount() const {
    size_t n = 0;
    for (auto& e : impl_->colliders) n += e->ref.get() != nullptr;
    return n;
}

size_t PhysicsWorld2D::bodyCount() const {
    size_t n = 0;
    for (auto& b : impl_->bodies) n += b->rb.get() != nullptr;
    return n;
}

void PhysicsWorld2D::Register(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    auto e = std::make_unique<Impl::ColliderEntry>();
    e->ref = &c;
    e->c = &c;
    e->id = c.GetInstanceID();
    e->seq = impl_->nextSeq++;
    impl_->colliderOf[&c] = e.get();
    impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
    if (!c.registered_) return;
    impl_->RemoveCollider(c, true);
}

void PhysicsWorld2D::Forget(Collider2D& c) {
    impl_->RemoveCollider(c, false);
}

void PhysicsWorld2D::Destroying(Collider2D& c) {
    if (impl_->owed.empty()) return;
    Impl::Delivering delivery(*impl_);
    impl_->Settle(c, impl_->runtime->application().isPlaying(), false);
}

void PhysicsWorld2D::Register(Rigidbody2D& b) {
    if (b.registered_) return;
    b.registered_ = true;
    auto e = std::make_unique<Impl::BodyEntry>();
    e->rb = &b;
    e->owner = &b;
    impl_->bodyOf[&b] = e.get();
    impl_->bodies.push_back(std::move(e));
}

void PhysicsWorld2D::Unregister(Rigidbody2D& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    auto it = impl_->bodyOf.find(&b);
    if (it == impl_->bodyOf.end()) return;
    Impl::BodyEntry* e = it->second;
    impl_->bodyOf.erase(it);
    impl_->DestroyBody(*e);
    std::erase_if(impl_->bodies,
                  [&](const std::unique_ptr<Impl::BodyEntry>& x) { return x.get() == e; });
}

}  // namespace eng::physics2d
