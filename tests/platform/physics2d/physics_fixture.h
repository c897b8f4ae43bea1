/*
 * Gives physics tests a fresh run whose time moves only when a test ticks it, and the means to
 * fill its world and read back what happened. Helpers place objects directly in the current run,
 * so the run held by the fixture has to exist first. Stepping then drives whole frames through
 * that run, and collision or trigger call-backs raised on the way are written as strings to a list
 * owned by the test. The search functions at the end read that list for counts and order.
 */
#pragma once
// A run with a manual clock whose frames are exactly one fixed step long, and helpers to
// build bodies and colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics2d/physics2d.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace eng::physics2d::testing {

class PhysicsTest : public ::testing::Test {
  public:
    // Public and static so that tests can also start a separate Runtime without the fixture. A new
    // clock is made per call, so two runs do not share time.
    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }

  protected:
    PhysicsTest() : runtime_(Options()) {}

    static GameObject* Make(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
    static BoxCollider2D* Box(GameObject* go, Vector2 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static CircleCollider2D* Circle(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    // A wide static floor whose top is at y = top.
    static BoxCollider2D* Floor(float top, float thickness = 1.0f, float width = 40.0f) {
        // Floor(0, 0.05f) centres the box at y = -0.025, so it spans -0.05 to 0.
        return Box(Make("floor", {0, top - thickness / 2, 0}), {width, thickness});
    }

    // Frames of exactly one fixed step each.
    void Steps(int n) {
        // At time scale 1 this gives one step per frame; at scale 0 the frames pass without
        // stepping.
        for (int i = 0; i < n; ++i) runtime_.Tick(runtime_.time().fixedDeltaTime());
    }
    PhysicsWorld2D& World() { return PhysicsWorld2D::Current(); }

    Runtime runtime_;
};

// Records call-backs as "<own name>:<kind>:<other name>".
class Journal : public Behaviour, public TriggerReceiver2D, public CollisionReceiver2D {
  public:
    explicit Journal(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other.name()); }
    void OnTriggerStay2D(Collider2D& other) override { Add("stay", other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other.name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("hit", c.collider->name());
        // A hit without contacts leaves a zero normal, and a later hit overwrites both values.
        lastNormal = c.contacts.empty() ? Vector2{} : c.contacts.front().normal;
        lastRelative = c.relativeVelocity;
    }
    void OnCollisionStay2D(const Collision2D& c) override { Add("touch", c.collider->name()); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("leave", c.collider->name()); }

    Vector2 lastNormal;
    Vector2 lastRelative;

  private:
    void Add(const std::string& kind, const std::string& other) {
        log_->push_back(name() + ":" + kind + ":" + other);
    }
    // Not owned. Several Journals may share one list, which keeps the order of entries across
    // objects.
    std::vector<std::string>* log_;
};

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (auto& e : log) n += e == entry;
    return n;
}

inline int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry) return static_cast<int>(i);
    // -1 is lower than any real index, so confirm with Count that an entry exists before comparing
    // positions.
    return -1;
}

}  // namespace eng::physics2d::testing
