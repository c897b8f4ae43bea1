// The world under load and under hostile call-backs: fast bodies against thin walls,
// call-backs that destroy or move what they are told about, transforms moved by hand,
// many bodies settling, and the same run twice giving the same poses bit for bit.
#include <cmath>
#include <cstring>
#include <functional>

#include "physics_fixture.h"

namespace eng::physics2d::testing {
namespace {

class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, FastCircleDoesNotPassThroughAThinWall) {
    struct Case {
        const char* what;
        float speed;  // towards the wall, units per second
        float wall;   // thickness
        float radius;
        float gravityScale;
    };
    const Case cases[] = {
        {"quick ball, thin wall", 80, 0.05f, 0.1f, 0},
        {"far past Box2D's travel limit", 600, 0.02f, 0.05f, 0},
        {"coin-sized, thrown hard under strong gravity", 500, 0.1f, 0.15f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A wall standing at x = 5 (its near face at 5 - wall / 2).
        GameObject* wall = Make("wall", {5, 0, 0});
        Box(wall, {c.wall, 400});
        GameObject* ball = Make("ball", {0, 0, 0});
        Circle(ball, c.radius);
        Rigidbody2D* rb = Body(ball);
        rb->SetGravityScale(c.gravityScale);
        rb->SetVelocity({c.speed, 0});
        float maxX = -1e9f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            maxX = std::max(maxX, ball->transform()->position().x);
        }
        EXPECT_LE(maxX, 5 - c.wall / 2 - c.radius + World().contactOffset())
            << "the ball's centre went past the wall's face";
        Object::DestroyImmediate(ball);
        Object::DestroyImmediate(wall);
    }
}

// Runs `act` from the first trigger Enter it hears.
class OnEnter : public Behaviour, public TriggerReceiver2D {
  public:
    std::function<void(OnEnter&, Collider2D&)> act;
    void OnTriggerEnter2D(Collider2D& other) override {
        if (act) act(*this, other);
    }
};

TEST_F(PhysicsWorldTest, TriggerDestroyedByACallBackMidDeliveryEndsCleanly) {
    // Three kinematic balls enter one trigger on the same step. The first ball's Enter
    // destroys the trigger at once: the later balls hear nothing of it, nor does anything
    // touch the destroyed object.
    std::vector<std::string> events;
    GameObject* zone = Make("zone", {0, 0, 0});
    Box(zone, {2, 2}, true);
    zone->AddComponent<Journal>(&events);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = Make("ball" + std::to_string(i), {-1.4f, 0.5f * i - 0.5f, 0});
        Circle(ball, 0.25f);
        Body(ball, RigidbodyType2D::Kinematic)->SetVelocity({10, 0});
        ball->AddComponent<Journal>(&events);
        balls.push_back(ball);
    }
    auto* killer = balls[0]->AddComponent<OnEnter>();
    killer->act = [](OnEnter&, Collider2D& other) { Object::DestroyImmediate(other.gameObject()); };
    Steps(1);  // the balls' fronts reach x = -0.95: inside the zone's face at -1
    EXPECT_EQ(Count(events, "ball0:enter:zone"), 1);
    EXPECT_EQ(Count(events, "ball1:enter:zone"), 0);
    EXPECT_EQ(Count(events, "ball2:enter:zone"), 0);
    // Delivery runs by instance id: the zone (made first) heard ball0 before ball0 acted.
    EXPECT_EQ(IndexOf(events, "zone:enter:ball0"), 0);
    EXPECT_EQ(Count(events, "zone:enter:ball1"), 0);
    EXPECT_EQ(GameObject::Find("zone"), nullptr);
    // ball0 heard Enter, so it hears the Exit the destruction brought; the others never
    // entered and hear nothing, then or later.
    Steps(5);
    EXPECT_EQ(Count(events, "ball0:exit:zone"), 1);
    EXPECT_EQ(events.size(), 3u) << "zone:enter:ball0, ball0:enter:zone, ball0:exit:zone";
}

// Destroys its own object at once from its Exit call-back.
class GoneOnExit : public Behaviour, public TriggerReceiver2D, public CollisionReceiver2D {
  public:
    void OnTriggerExit2D(Collider2D&) override { Object::DestroyImmediate(gameObject()); }
    void OnCollisionExit2D(const Collision2D&) override { Object::DestroyImmediate(gameObject()); }
};

// An ended contact owes an Exit to each side that heard Enter; a side that destroys
// itself while hearing its own Exit does not cancel the other side's.
TEST_F(PhysicsWorldTest, SideThatSurvivesHearsItsExitWhenTheOtherGoesDuringExit) {
    struct Case {
        const char* what;
        bool trigger;
        bool moverFirst;  // the moving side has the lower id, so it hears first
        bool switchOff;   // the contact ends by disabling the still side's collider
    };
    const Case cases[] = {
        {"zone leaves itself in its Exit", true, false, false},
        {"ball leaves itself in its Exit", true, true, false},
        {"zone switched off, then leaves in its Exit", true, false, true},
        {"floor leaves itself in its Exit", false, false, false},
        {"ball leaves itself in its collision Exit", false, true, false},
        {"floor switched off, then leaves in its Exit", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> events;
        GameObject* still = nullptr;
        GameObject* mover = nullptr;
        auto makeStill = [&] {
            still = Make("still", {0, c.trigger ? 0.0f : -0.5f, 0});
            Box(still, c.trigger ? Vector2{1, 1} : Vector2{10, 1}, c.trigger);
            still->AddComponent<Journal>(&events);
        };
        auto makeMover = [&] {
            mover = Make("mover", c.trigger ? Vector3{-2, 0, 0} : Vector3{0, 0.3f, 0});
            Circle(mover, 0.25f);
            Rigidbody2D* rb =
                Body(mover, c.trigger ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
            if (c.trigger) rb->SetVelocity({5, 0});
            mover->AddComponent<Journal>(&events);
        };
        if (c.moverFirst) {
            makeMover();
            makeStill();
        } else {
            makeStill();
            makeMover();
        }
        GameObject* leaving = c.moverFirst ? mover : still;
        leaving->AddComponent<GoneOnExit>();
        Ref<GameObject> stillRef(still), moverRef(mover);
        const char* enter = c.trigger ? "enter" : "hit";
        const char* exit = c.trigger ? "exit" : "leave";
        Steps(20);  // overlapping, or resting on the floor
        ASSERT_EQ(Count(events, std::string("still:") + enter + ":mover"), 1);
        ASSERT_EQ(Count(events, std::string("mover:") + enter + ":still"), 1);
        if (c.switchOff)
            still->GetComponent<Collider2D>()->SetEnabled(false);
        else if (c.trigger)
            Steps(40);  // through and out
        else
            mover->transform()->SetPosition({0, 5, 0});  // lifted off by hand
        Steps(3);
        EXPECT_FALSE(leaving == still ? stillRef : moverRef) << "it went in its Exit";
        EXPECT_EQ(Count(events, std::string("still:") + exit + ":mover"), 1);
        EXPECT_EQ(Count(events, std::string("mover:") + exit + ":still"), 1);
        if (stillRef) Object::DestroyImmediate(stillRef.get());
        if (moverRef) Object::DestroyImmediate(moverRef.get());
    }
}

TEST_F(PhysicsWorldTest, CallBackThatMovesOrDestroysTheBodyIsSafe) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (Case c : {Case{"moved away", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> events;
        BoxCollider2D* floor = Floor(0);
        floor->gameObject()->AddComponent<Journal>(&events);
        GameObject* ball = Make("ball", {0, 0.6f, 0});
        Circle(ball, 0.5f);
        Rigidbody2D* rb = Body(ball);
        auto* zone = Make("zone", {0, 0.5f, 0});
        Box(zone, {4, 1}, true);
        auto* act = zone->AddComponent<OnEnter>();
        bool destroy = c.destroy;
        act->act = [destroy](OnEnter&, Collider2D& other) {
            GameObject* go = other.attachedRigidbody()->gameObject();
            if (destroy)
                Object::DestroyImmediate(go);
            else
                go->transform()->SetPosition({20, 30, 0});
        };
        Steps(1);
        if (destroy) {
            EXPECT_EQ(GameObject::Find("ball"), nullptr);
        } else {
            // The move stands: the next step starts from there, not from where Box2D was.
            Steps(1);
            EXPECT_NEAR(ball->transform()->position().x, 20, 1e-4f);
            EXPECT_GT(ball->transform()->position().y, 29);
            EXPECT_LT(rb->velocity().y, 0);
        }
        Steps(3);
        // Whatever the floor heard, it heard it balanced.
        EXPECT_EQ(Count(events, "floor:hit:ball"), Count(events, "floor:leave:ball"));
        if (!destroy) Object::DestroyImmediate(ball);
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(floor->gameObject());
    }
}

TEST_F(PhysicsWorldTest, MovingATransformByHandTeleportsItsBody) {
    struct Case {
        const char* what;
        std::optional<RigidbodyType2D> type;  // none: a collider without a body
    };
    const Case cases[] = {
        {"static collider", std::nullopt},
        {"static body", RigidbodyType2D::Static},
        {"kinematic body", RigidbodyType2D::Kinematic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A shelf with a box asleep on it; the shelf is moved away by hand.
        GameObject* shelf = Make("shelf", {0, -0.5f, 0});
        Box(shelf, {4, 1});
        if (c.type) Body(shelf, *c.type);
        GameObject* box = Make("box", {0, 0.5f, 0});
        Box(box, {1, 1});
        Body(box)->SetFreezeRotation(true);
        Steps(100);  // long enough to fall asleep
        EXPECT_NEAR(box->transform()->position().y, 0.5f, World().contactOffset());
        shelf->transform()->SetPosition({10, -0.5f, 0});
        EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}), nullptr) << "queries see the move";
        EXPECT_NE(Physics2D::OverlapPoint({10, -0.5f}), nullptr);
        Steps(25);
        EXPECT_LT(box->transform()->position().y, -0.5f) << "the box fell once the shelf went";
        EXPECT_FLOAT_EQ(shelf->transform()->position().x, 10);
        Object::DestroyImmediate(box);
        Object::DestroyImmediate(shelf);
    }
}

// Bodies in a grid above a walled floor, circles and boxes in turn.
void DropPile(int count) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    for (float x : {-20.5f, 20.5f}) {
        GameObject* wall = GameObject::Create("wall");
        wall->transform()->SetPosition({x, 20, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({1, 40});
    }
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("body");
        go->transform()->SetPosition(
            {-15.0f + (i % 25) * 1.2f + (i / 25 % 2) * 0.3f, 1.0f + (i / 25) * 0.8f, 0});
        if (i % 2)
            go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        else
            go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        go->AddComponent<Rigidbody2D>();
    }
}

TEST_F(PhysicsWorldTest, FiveHundredBodiesFallingOntoAFloorComeToRest) {
    DropPile(500);
    auto bodies = GameObject::FindObjectsOfType<Rigidbody2D>();
    ASSERT_EQ(bodies.size(), 500u);
    Steps(600);  // twelve seconds
    float fastest = 0, lowest = 1e9f;
    for (Rigidbody2D* rb : bodies) {
        fastest = std::max(fastest, rb->velocity().magnitude());
        lowest = std::min(lowest, rb->position().y);
    }
    EXPECT_LT(fastest, 0.05f) << "the pile has settled";
    EXPECT_GT(lowest, 0.25f - 0.02f) << "nothing sank into or fell through the floor";
}

// Every body's pose after a run, as raw bits.
std::vector<uint32_t> RunPile() {
    Runtime rt(PhysicsTest::Options());
    DropPile(200);
    // A kick, a spin and a kinematic sweeper so that every path of the step is exercised.
    auto bodies = GameObject::FindObjectsOfType<Rigidbody2D>();
    bodies[7]->AddForce({30, 40}, ForceMode2D::Impulse);
    bodies[11]->AddTorque(5, ForceMode2D::Impulse);
    GameObject* sweeper = GameObject::Create("sweeper");
    sweeper->transform()->SetPosition({-19, 2, 0});
    sweeper->AddComponent<BoxCollider2D>()->SetSize({0.5f, 3});
    sweeper->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    sweeper->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    for (int i = 0; i < 300; ++i) rt.Tick(rt.time().fixedDeltaTime());
    std::vector<uint32_t> bits;
    auto put = [&](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        bits.push_back(u);
    };
    for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>()) {
        Vector3 p = rb->transform()->position();
        put(p.x);
        put(p.y);
        put(rb->rotation());
        put(rb->velocity().x);
        put(rb->velocity().y);
        put(rb->angularVelocity());
    }
    return bits;
}

TEST(PhysicsDeterminismTest, TheSameSceneTwiceGivesTheSamePosesBitForBit) {
    std::vector<uint32_t> first = RunPile();
    std::vector<uint32_t> second = RunPile();
    ASSERT_EQ(first.size(), 201u * 6);
    EXPECT_TRUE(first == second);
    // Not trivially so: the bodies moved and some of them turned.
    std::vector<uint32_t> start;
    int turned = 0;
    for (size_t i = 2; i < first.size(); i += 6) {
        float r;
        std::memcpy(&r, &first[i], sizeof r);
        turned += std::fabs(r) > 1;
    }
    EXPECT_GT(turned, 0);
}

}  // namespace
}  // namespace eng::physics2d::testing
