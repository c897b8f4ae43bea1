#include "platform/physics2d/physics_world_2d.h"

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
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/trigger_receiver_2d.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d {

namespace {

auto Log() {
    return log::Get("Physics2D");
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

using Key = std::pair<int, int>;

Key KeyOf(const Collider2D& a, const Collider2D& b) {
    int x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? Key{x, y} : Key{y, x};
}

// Position-correction passes per sub-step: enough for a few stacked bodies.
constexpr int kIterations = 4;

bool Gone(const Object* o) {
    return !o || o->isBeingDestroyed();
}

}  // namespace

struct PhysicsWorld2D::Impl {
    Runtime* runtime = nullptr;
    int hook = 0;

    Vector2 gravity{0, -9.81f};
    bool autoSimulation = true;
    int maxStepsPerFrame = 8;
    int maxSubSteps = 32;
    float velocityThreshold = 1.0f;
    float contactOffset = 0.01f;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::array<int, kLayerCount> layerMasks{};
    std::set<Key> ignoredPairs;

    double accumulator = 0;
    long long stepFrame = -1;
    int stepsThisFrame = 0;
    long long steps = 0;
    bool stepping = false;

    std::vector<Ref<Collider2D>> colliders;  // in enable order
    std::vector<Ref<Rigidbody2D>> bodies;

    // A live contact or trigger overlap; `a` has the lower instance id. Each side hears
    // Exit only if it heard Enter.
    struct Pair {
        Ref<Collider2D> a, b;
        bool enteredA = false, enteredB = false;
        Separation2D separation;   // from a towards b, at the last step
        Vector2 relativeVelocity;  // b's velocity minus a's when the contact was found
    };
    struct Touch {
        Separation2D separation;
        Vector2 relativeVelocity;
    };
    std::map<Key, Pair> triggers;
    std::map<Key, Pair> contacts;

    // Per-step state.
    struct Body {
        Rigidbody2D* rb = nullptr;
        bool dynamic = false;
        bool moves = false;
        float invMass = 0;
        float invInertia = 0;
        Vector2 pos;
        float angle = 0;
        float z = 0;
        Vector2 vel;     // the body's velocity (dynamic: changes with contacts)
        float w = 0;     // degrees per second
        Vector2 motion;  // what it moves by this step (velocity or MovePosition)
        float motionW = 0;
        bool moved = false;  // by MovePosition or MoveRotation this step
        float gravityLength = 0;
        std::vector<int> entries;
    };
    struct Entry {
        Collider2D* c = nullptr;
        int body = -1;  // -1: static collider without a body
        Shape2D shape;
        int layer = 0;
        bool trigger = false;
        Vector2 lo, hi;
    };
    std::vector<Body> stepBodies;
    std::vector<Entry> entries;

    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Key key;
        Pair pair;  // exits: the pair as it was
    };

    explicit Impl(Runtime& rt) : runtime(&rt) { layerMasks.fill(~0); }

    // ---- bookkeeping -------------------------------------------------------------

    template <class T>
    static void Compact(std::vector<Ref<T>>& list) {
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
    }

    // Whether a collider takes part: enabled and active, on a simulating body if any.
    static bool Live(const Collider2D& c) {
        if (!c.isActiveAndEnabled() || c.isBeingDestroyed()) return false;
        Rigidbody2D* rb = c.attachedRigidbody();
        return !rb || rb->isSimulating();
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
        return (layerMasks[a] & LayerMask::Bit(b)) != 0;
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

    void Build() {
        Compact(colliders);
        Compact(bodies);
        stepBodies.clear();
        entries.clear();
        std::unordered_map<const Rigidbody2D*, int> index;
        for (auto& ref : bodies) {
            Rigidbody2D* rb = ref.get();
            if (!rb->isSimulating() || rb->isBeingDestroyed()) continue;
            Body b;
            b.rb = rb;
            b.dynamic = rb->bodyType_ == RigidbodyType2D::Dynamic;
            b.moves = rb->bodyType_ != RigidbodyType2D::Static;
            Vector3 p = rb->transform()->position();
            b.pos = {p.x, p.y};
            b.z = p.z;
            b.angle = rb->rotation();
            b.vel = rb->velocity_;
            b.w = rb->angularVelocity_;
            index[rb] = static_cast<int>(stepBodies.size());
            stepBodies.push_back(std::move(b));
        }
        for (auto& ref : colliders) {
            Collider2D* c = ref.get();
            if (!Live(*c)) continue;
            Entry e;
            e.c = c;
            if (Rigidbody2D* rb = c->attachedRigidbody()) {
                auto it = index.find(rb);
                if (it == index.end()) continue;  // its body is not simulating
                e.body = it->second;
                stepBodies[e.body].entries.push_back(static_cast<int>(entries.size()));
            }
            e.layer = c->gameObject()->layer();
            e.trigger = c->isTrigger();
            Refresh(e);
            entries.push_back(e);
        }
        // Inertia needs the shapes: only dynamic bodies that rotate ask for it.
        for (auto& b : stepBodies) {
            b.invMass = b.dynamic ? 1.0f / b.rb->mass_ : 0.0f;
            if (b.dynamic && !b.rb->freezeRotation_) b.invInertia = 1.0f / b.rb->inertia();
        }
    }

    Vector2 MotionOf(int body) const { return body >= 0 ? stepBodies[body].motion : Vector2{}; }

    static void Refresh(Entry& e) {
        e.shape = e.c->WorldShape();
        e.lo = e.shape.Min();
        e.hi = e.shape.Max();
    }

    void WriteBack(Body& b) {
        Transform* t = b.rb->transform();
        t->SetPosition({b.pos.x, b.pos.y, b.z});
        if (b.motionW != 0 || b.moved) {
            Vector3 e = t->eulerAngles();
            t->SetEulerAngles({e.x, e.y, b.angle});
        }
        for (int i : b.entries) Refresh(entries[i]);
    }

    bool Moving(const Entry& e) const { return e.body >= 0 && stepBodies[e.body].moves; }
    bool Dynamic(const Entry& e) const { return e.body >= 0 && stepBodies[e.body].dynamic; }

    bool CanPair(const Entry& a, const Entry& b) const {
        if (a.c == b.c) return false;
        if (a.body >= 0 && a.body == b.body) return false;
        if (!Moving(a) && !Moving(b)) return false;
        if (!LayersCollide(a.layer, b.layer)) return false;
        return !ignoredPairs.count(KeyOf(*a.c, *b.c));
    }

    // Candidate pairs by overlapping extents (grown by `margin`), sweeping along x. The
    // list is made before `fn` runs, as resolving moves shapes.
    template <class Accept, class Fn>
    void ForEachCandidate(float margin, Accept&& accept, Fn&& fn) {
        std::vector<int> order(entries.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(),
                  [&](int x, int y) { return entries[x].lo.x < entries[y].lo.x; });
        std::vector<std::pair<int, int>> pairs;
        for (size_t i = 0; i < order.size(); ++i) {
            const Entry& a = entries[order[i]];
            for (size_t j = i + 1; j < order.size(); ++j) {
                const Entry& b = entries[order[j]];
                if (b.lo.x > a.hi.x + margin) break;
                if (b.lo.y > a.hi.y + margin || a.lo.y > b.hi.y + margin) continue;
                if (!accept(a, b) || !CanPair(a, b)) continue;
                pairs.emplace_back(order[i], order[j]);
            }
        }
        for (auto [i, j] : pairs) fn(i, j);
    }

    // Pushes the pair apart and exchanges impulses. The normal points from i to j.
    void Resolve(int i, int j, const Separation2D& s, bool applyImpulse) {
        Entry& ea = entries[i];
        Entry& eb = entries[j];
        Body* a = ea.body >= 0 ? &stepBodies[ea.body] : nullptr;
        Body* b = eb.body >= 0 ? &stepBodies[eb.body] : nullptr;
        float invA = a ? a->invMass : 0, invB = b ? b->invMass : 0;
        float invSum = invA + invB;
        if (invSum <= 0) return;
        Vector2 n = s.normal;
        if (applyImpulse) {
            Vector2 va = a ? a->motion : Vector2{}, vb = b ? b->motion : Vector2{};
            Vector2 vr = vb - va;
            float vn = Dot(vr, n);
            if (vn < 0) {
                // Slower than the threshold, or than what gravity adds in two steps,
                // is resting: no bounce, at any unit scale.
                float threshold = velocityThreshold;
                if (a && a->dynamic) threshold = std::max(threshold, a->gravityLength);
                if (b && b->dynamic) threshold = std::max(threshold, b->gravityLength);
                float e = -vn > threshold ? std::max(ea.c->bounciness(), eb.c->bounciness()) : 0.0f;
                float jn = -(1 + e) * vn / invSum;
                ApplyImpulse(a, b, n * jn, invA, invB);
                // Friction, bounded by the normal impulse.
                va = a ? a->motion : Vector2{};
                vb = b ? b->motion : Vector2{};
                vr = vb - va;
                Vector2 tangent = vr - n * Dot(vr, n);
                float tl = tangent.magnitude();
                if (tl > 1e-6f) {
                    tangent = tangent / tl;
                    float mu = std::sqrt(std::max(ea.c->friction(), 0.0f) *
                                         std::max(eb.c->friction(), 0.0f));
                    float jt = std::clamp(-Dot(vr, tangent) / invSum, -mu * jn, mu * jn);
                    ApplyImpulse(a, b, tangent * jt, invA, invB);
                }
            }
        }
        float slop = contactOffset * 0.5f;
        float pen = -s.distance - slop;
        if (pen > 0) {
            Vector2 corr = n * (pen / invSum);
            if (a && invA > 0) {
                a->pos -= corr * invA;
                WriteBack(*a);
            }
            if (b && invB > 0) {
                b->pos += corr * invB;
                WriteBack(*b);
            }
        }
    }

    static void ApplyImpulse(Body* a, Body* b, Vector2 impulse, float invA, float invB) {
        if (a && invA > 0) {
            a->vel -= impulse * invA;
            a->motion -= impulse * invA;
        }
        if (b && invB > 0) {
            b->vel += impulse * invB;
            b->motion += impulse * invB;
        }
    }

    void Step(float dt) {
        stepping = true;
        ++steps;
        Build();

        for (auto& b : stepBodies) {
            Rigidbody2D& rb = *b.rb;
            if (b.dynamic) {
                Vector2 g = gravity * rb.gravityScale_;
                b.vel += (g + rb.force_ * b.invMass) * dt;
                if (rb.drag_ > 0) b.vel *= 1.0f / (1.0f + rb.drag_ * dt);
                if (!rb.freezeRotation_) {
                    b.w += rb.torque_ * b.invInertia * Mathf::Rad2Deg * dt;
                    if (rb.angularDrag_ > 0) b.w *= 1.0f / (1.0f + rb.angularDrag_ * dt);
                } else {
                    b.w = 0;
                }
                b.gravityLength = g.magnitude() * dt * 2;
            }
            rb.force_ = {};
            rb.torque_ = 0;
            b.motion = b.moves ? b.vel : Vector2{};
            b.motionW = b.moves ? b.w : 0;
            if (b.moves && rb.movePosition_) {
                b.motion = (*rb.movePosition_ - b.pos) / dt;
                b.moved = true;
            }
            if (b.moves && rb.moveRotation_) {
                b.motionW = (*rb.moveRotation_ - b.angle) / dt;
                b.moved = true;
            }
            rb.movePosition_.reset();
            rb.moveRotation_.reset();
        }

        // Sub-steps: nothing moves more than half its thinnest shape at once.
        int n = 1;
        for (auto& b : stepBodies) {
            if (!b.moves || b.entries.empty()) continue;
            float thin = std::numeric_limits<float>::infinity();
            for (int i : b.entries) thin = std::min(thin, entries[i].shape.MinHalfExtent());
            float travel = b.motion.magnitude() * dt;
            if (thin > 0 && std::isfinite(travel))
                n = std::max(n, static_cast<int>(std::ceil(travel / (0.5f * thin))));
        }
        n = std::clamp(n, 1, maxSubSteps);
        float h = dt / static_cast<float>(n);

        std::map<Key, Touch> touching;
        std::set<Key> overlapping;
        auto solid = [](const Entry& a, const Entry& b) { return !a.trigger && !b.trigger; };
        auto sensor = [](const Entry& a, const Entry& b) { return a.trigger || b.trigger; };
        for (int s = 0; s < n; ++s) {
            for (auto& b : stepBodies) {
                if (!b.moves) continue;
                b.pos += b.motion * h;
                b.angle += b.motionW * h;
                WriteBack(b);
            }
            for (int iter = 0; iter < kIterations; ++iter) {
                bool any = false;
                ForEachCandidate(contactOffset, solid, [&](int i, int j) {
                    const Entry& a = entries[i];
                    const Entry& b = entries[j];
                    if (!Dynamic(a) && !Dynamic(b)) return;
                    // Keep the pair's order fixed (lower id first) so normals are stable.
                    if (a.c->GetInstanceID() > b.c->GetInstanceID()) std::swap(i, j);
                    Separation2D sep = Separate(entries[i].shape, entries[j].shape);
                    if (sep.distance >= contactOffset) return;
                    any = true;
                    Key key = KeyOf(*entries[i].c, *entries[j].c);
                    if (!touching.count(key))
                        touching[key] = {sep,
                                         MotionOf(entries[j].body) - MotionOf(entries[i].body)};
                    else
                        touching[key].separation = sep;
                    Resolve(i, j, sep, iter == 0);
                });
                if (!any) break;
            }
            ForEachCandidate(0.0f, sensor, [&](int i, int j) {
                if (Separate(entries[i].shape, entries[j].shape).distance < 0)
                    overlapping.insert(KeyOf(*entries[i].c, *entries[j].c));
            });
        }

        for (auto& b : stepBodies) {
            if (!b.dynamic) continue;
            b.rb->velocity_ = b.vel;
            b.rb->angularVelocity_ = b.rb->freezeRotation_ ? 0.0f : b.w;
        }
        std::unordered_map<int, Collider2D*> byId;
        for (auto& e : entries) byId[e.c->GetInstanceID()] = e.c;
        stepBodies.clear();
        entries.clear();

        std::vector<Event> events;
        Diff(triggers, overlapping, byId, true, events);
        std::set<Key> touchKeys;
        for (auto& [k, touch] : touching) touchKeys.insert(k);
        Diff(contacts, touchKeys, byId, false, events);
        for (auto& [k, touch] : touching)
            if (auto it = contacts.find(k); it != contacts.end()) {
                it->second.separation = touch.separation;
                it->second.relativeVelocity = touch.relativeVelocity;
            }
        // No call-backs while the run shuts down: the game is no longer playing.
        if (!runtime->application().isPlaying()) events.clear();
        for (auto& e : events) Deliver(e);
        stepping = false;
    }

    void Diff(std::map<Key, Pair>& live, const std::set<Key>& now,
              const std::unordered_map<int, Collider2D*>& byId, bool trigger,
              std::vector<Event>& events) {
        for (auto it = live.begin(); it != live.end();) {
            if (now.count(it->first)) {
                ++it;
                continue;
            }
            events.push_back({Kind::Exit, trigger, it->first, it->second});
            it = live.erase(it);
        }
        for (const Key& k : now) {
            if (live.count(k)) {
                events.push_back({Kind::Stay, trigger, k, {}});
                continue;
            }
            Pair p;
            p.a = byId.at(k.first);
            p.b = byId.at(k.second);
            live.emplace(k, std::move(p));
            events.push_back({Kind::Enter, trigger, k, {}});
        }
    }

    // ---- call-backs ----------------------------------------------------------------

    template <class R>
    static std::vector<Ref<Component>> ReceiversOf(const Collider2D& self) {
        std::vector<Ref<Component>> out;
        auto collect = [&](GameObject* go) {
            for (int i = 0; i < go->componentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                if (dynamic_cast<R*>(c)) out.emplace_back(c);
            }
        };
        GameObject* own = self.gameObject();
        collect(own);
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && rb->gameObject() != own)
            collect(rb->gameObject());
        return out;
    }

    static const char* Name(Kind k, bool trigger) {
        if (trigger)
            return k == Kind::Enter  ? "OnTriggerEnter2D"
                   : k == Kind::Stay ? "OnTriggerStay2D"
                                     : "OnTriggerExit2D";
        return k == Kind::Enter  ? "OnCollisionEnter2D"
               : k == Kind::Stay ? "OnCollisionStay2D"
                                 : "OnCollisionExit2D";
    }

    // Tells `self`'s side about `other`. `normal` points from self towards other.
    static void Send(Kind kind, bool trigger, Collider2D& self, Collider2D& other,
                     const Separation2D& sep, Vector2 normal, Vector2 relativeVelocity) {
        Ref<Collider2D> selfRef(&self), otherRef(&other);
        if (trigger) {
            for (auto& r : ReceiversOf<TriggerReceiver2D>(self)) {
                Component* c = r.get();
                if (!c || !selfRef || !otherRef) continue;
                auto* rec = dynamic_cast<TriggerReceiver2D*>(c);
                try {
                    if (kind == Kind::Enter)
                        rec->OnTriggerEnter2D(*otherRef);
                    else if (kind == Kind::Stay)
                        rec->OnTriggerStay2D(*otherRef);
                    else
                        rec->OnTriggerExit2D(*otherRef);
                } catch (const std::exception& e) {
                    Log()->error("{} of '{}' threw: {}", Name(kind, true), c->name(), e.what());
                }
            }
            return;
        }
        Collision2D col;
        col.collider = otherRef;
        col.otherCollider = selfRef;
        col.rigidbody = other.attachedRigidbody();
        col.otherRigidbody = self.attachedRigidbody();
        col.relativeVelocity = relativeVelocity;
        if (kind != Kind::Exit) col.contacts.push_back({sep.point, -normal, sep.distance});
        for (auto& r : ReceiversOf<CollisionReceiver2D>(self)) {
            Component* c = r.get();
            if (!c || !selfRef || !otherRef) continue;
            auto* rec = dynamic_cast<CollisionReceiver2D*>(c);
            try {
                if (kind == Kind::Enter)
                    rec->OnCollisionEnter2D(col);
                else if (kind == Kind::Stay)
                    rec->OnCollisionStay2D(col);
                else
                    rec->OnCollisionExit2D(col);
            } catch (const std::exception& e) {
                Log()->error("{} of '{}' threw: {}", Name(kind, false), c->name(), e.what());
            }
        }
    }

    void Deliver(const Event& ev) {
        auto& live = ev.trigger ? triggers : contacts;
        if (ev.kind == Kind::Exit) {
            SendExit(ev.trigger, ev.pair, true, true);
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
            Separation2D sep = p.separation;
            Vector2 rel = p.relativeVelocity;
            if (side == 0)
                Send(ev.kind, ev.trigger, *a, *b, sep, sep.normal, rel);
            else
                Send(ev.kind, ev.trigger, *b, *a, sep, -sep.normal, -rel);
        }
    }

    void SendExit(bool trigger, const Pair& p, bool toA, bool toB) {
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        if (!a || !b) return;
        if (toA && p.enteredA)
            Send(Kind::Exit, trigger, *a, *b, p.separation, p.separation.normal,
                 p.relativeVelocity);
        a = p.a.get();
        b = p.b.get();
        if (!a || !b) return;
        if (toB && p.enteredB)
            Send(Kind::Exit, trigger, *b, *a, p.separation, -p.separation.normal,
                 -p.relativeVelocity);
    }

    // A collider leaves: its pairs end now. Its own side hears Exit only while its object
    // stays active (it was disabled, not deactivated or destroyed).
    void EndPairsOf(const Collider2D& c, bool notify) {
        std::vector<std::pair<bool, Pair>> ended;
        for (bool trigger : {true, false}) {
            auto& live = trigger ? triggers : contacts;
            for (auto it = live.begin(); it != live.end();) {
                if (it->second.a.get() == &c || it->second.b.get() == &c) {
                    ended.emplace_back(trigger, it->second);
                    it = live.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (!notify || !runtime->application().isPlaying()) return;
        bool selfHears = !Gone(&c) && c.gameObject() && c.gameObject()->activeInHierarchy() &&
                         !Gone(c.gameObject());
        for (auto& [trigger, p] : ended) {
            Collider2D* other = p.a.get() == &c ? p.b.get() : p.a.get();
            bool otherHears = other && !Gone(other) && !Gone(other->gameObject());
            bool cIsA = p.a.get() == &c;
            SendExit(trigger, p, cIsA ? selfHears : otherHears, cIsA ? otherHears : selfHears);
        }
    }

    // ---- queries ---------------------------------------------------------------------

    template <class Test>
    std::vector<Collider2D*> Query(int mask, float minDepth, float maxDepth, Test&& test) const {
        struct Hit {
            Collider2D* c;
            float z;
        };
        std::vector<Hit> hits;
        for (auto& ref : colliders) {
            Collider2D* c = ref.get();
            if (!c || !Live(*c)) continue;
            if (!LayerMask::Contains(mask, c->gameObject()->layer())) continue;
            if (c->isTrigger() && !queriesHitTriggers) continue;
            float z = c->transform()->position().z;
            if (z < minDepth || z > maxDepth) continue;
            if (test(*c)) hits.push_back({c, z});
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Hit& x, const Hit& y) { return x.z < y.z; });
        std::vector<Collider2D*> out;
        out.reserve(hits.size());
        for (auto& h : hits) out.push_back(h.c);
        return out;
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
    if (std::isfinite(g.x) && std::isfinite(g.y)) impl_->gravity = g;
}
bool PhysicsWorld2D::autoSimulation() const {
    return impl_->autoSimulation;
}
void PhysicsWorld2D::SetAutoSimulation(bool v) {
    impl_->autoSimulation = v;
    impl_->accumulator = 0;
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
    if (std::isfinite(v)) impl_->velocityThreshold = std::max(v, 0.0f);
}
float PhysicsWorld2D::contactOffset() const {
    return impl_->contactOffset;
}
void PhysicsWorld2D::SetContactOffset(float v) {
    if (std::isfinite(v)) impl_->contactOffset = std::max(v, 0.0001f);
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
}

bool PhysicsWorld2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return impl_->ignoredPairs.count(KeyOf(a, b)) > 0;
}

bool PhysicsWorld2D::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || impl_->stepping) return false;
    impl_->Step(dt);
    return true;
}

long long PhysicsWorld2D::stepCount() const {
    return impl_->steps;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, int mask, float minDepth,
                                                         float maxDepth) const {
    return impl_->Query(mask, minDepth, maxDepth,
                        [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, int mask,
                                                          float minDepth, float maxDepth) const {
    Shape2D probe = Shape2D::Circle(center, radius);
    return impl_->Query(mask, minDepth, maxDepth, [&](const Collider2D& c) {
        return Separate(probe, c.WorldShape()).distance <= 0;
    });
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                       int mask, float minDepth,
                                                       float maxDepth) const {
    Shape2D probe = Shape2D::Box(center, size, angle);
    return impl_->Query(mask, minDepth, maxDepth, [&](const Collider2D& c) {
        return Separate(probe, c.WorldShape()).distance <= 0;
    });
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, int mask, float minDepth,
                                                     float maxDepth) const {
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(distance >= 0)) return hits;
    std::vector<std::pair<RaycastHit2D, int>> found;
    int order = 0;
    for (Collider2D* c :
         impl_->Query(mask, minDepth, maxDepth, [](const Collider2D&) { return true; })) {
        Shape2D s = c->WorldShape();
        if (!impl_->queriesStartInColliders && s.Contains(origin)) continue;
        auto hit = CastRay(s, origin, dir, distance);
        if (!hit) continue;
        RaycastHit2D h;
        h.collider = c;
        h.point = hit->point;
        h.normal = hit->normal;
        h.distance = hit->distance;
        h.fraction = std::isfinite(distance) && distance > 0 ? hit->distance / distance : 0.0f;
        found.emplace_back(h, order++);
    }
    // Query order is by z: a stable sort by distance keeps z as the tie-break.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first.distance < y.first.distance;
    });
    for (auto& f : found) hits.push_back(f.first);
    return hits;
}

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    Key k = KeyOf(a, b);
    return impl_->contacts.count(k) > 0 || impl_->triggers.count(k) > 0;
}

size_t PhysicsWorld2D::colliderCount() const {
    size_t n = 0;
    for (auto& r : impl_->colliders) n += r.get() != nullptr;
    return n;
}

size_t PhysicsWorld2D::bodyCount() const {
    size_t n = 0;
    for (auto& r : impl_->bodies) n += r.get() != nullptr;
    return n;
}

void PhysicsWorld2D::Register(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    impl_->colliders.emplace_back(&c);
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    std::erase_if(impl_->colliders, [&](const Ref<Collider2D>& r) { return r.get() == &c || !r; });
    impl_->EndPairsOf(c, true);
}

void PhysicsWorld2D::Forget(Collider2D& c) {
    c.registered_ = false;
    std::erase_if(impl_->colliders, [&](const Ref<Collider2D>& r) { return r.get() == &c || !r; });
    impl_->EndPairsOf(c, false);
}

void PhysicsWorld2D::Register(Rigidbody2D& b) {
    if (b.registered_) return;
    b.registered_ = true;
    impl_->bodies.emplace_back(&b);
}

void PhysicsWorld2D::Unregister(Rigidbody2D& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    std::erase_if(impl_->bodies, [&](const Ref<Rigidbody2D>& r) { return r.get() == &b || !r; });
}

}  // namespace eng::physics2d
