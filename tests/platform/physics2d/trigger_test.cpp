// Trigger overlaps: Enter and Exit exactly once per overlap on both sides, Stay in
// between, whoever ends the overlap and however.
#include <cmath>

#include "physics_fixture.h"
#include "platform/log/log.h"

namespace eng::physics2d::testing {
namespace {

class PhysicsTriggerTest : public PhysicsTest {
  protected:
    // A static trigger gate at the origin and a kinematic ball coming from the left.
    void Gate() {
        gate = Make("gate", {0, 0, 0});
        gateCollider = Box(gate, {1, 1}, true);
        gate->AddComponent<Journal>(&events);
        ball = Make("ball", {-3, 0, 0});
        ballCollider = Circle(ball, 0.25f);
        ballBody = Body(ball, RigidbodyType2D::Kinematic);
        ballBody->SetVelocity({5, 0});
        ball->AddComponent<Journal>(&events);
    }

    std::vector<std::string> events;
    GameObject* gate = nullptr;
    GameObject* ball = nullptr;
    BoxCollider2D* gateCollider = nullptr;
    CircleCollider2D* ballCollider = nullptr;
    Rigidbody2D* ballBody = nullptr;
};

TEST_F(PhysicsTriggerTest, BodyPassingThroughReportsEnterAndExitOnceOnEachSide) {
    Gate();
    // 0.1 per step: the ball overlaps the gate from x = -0.75 to 0.75 (about 15 steps).
    Steps(60);
    for (const char* entry :
         {"gate:enter:ball", "ball:enter:gate", "gate:exit:ball", "ball:exit:gate"})
        EXPECT_EQ(Count(events, entry), 1) << entry;
    int stays = Count(events, "gate:stay:ball");
    EXPECT_GE(stays, 12);
    EXPECT_LE(stays, 16);
    EXPECT_EQ(Count(events, "ball:stay:gate"), stays);
    EXPECT_LT(IndexOf(events, "gate:enter:ball"), IndexOf(events, "gate:stay:ball"));
    EXPECT_GT(IndexOf(events, "gate:exit:ball"), static_cast<int>(events.size()) - 3);
    // The trigger never pushed: the ball went straight on.
    EXPECT_NEAR(ball->transform()->position().x, -3 + 60 * 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 0);
}

TEST_F(PhysicsTriggerTest, EnterComesOnTheStepTheShapesFirstOverlap) {
    Gate();
    Steps(22);  // x = -0.8: still short of the gate
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(gateCollider->IsTouching(*ballCollider));
    Steps(1);  // x = -0.7: overlapping by 0.05
    EXPECT_EQ(events, (std::vector<std::string>{"gate:enter:ball", "ball:enter:gate"}));
    EXPECT_TRUE(gateCollider->IsTouching(*ballCollider));
}

TEST_F(PhysicsTriggerTest, FastBodyDoesNotSkipAThinTrigger) {
    Gate();
    gateCollider->SetSize({0.05f, 1});
    ballBody->SetVelocity({200, 0});  // 4 units a step, far more than the gate is wide
    Steps(3);
    EXPECT_EQ(Count(events, "gate:enter:ball"), 1);
    EXPECT_EQ(Count(events, "gate:exit:ball"), 1);
}

// A step that is cut into sub-steps sees the ball inside the gate at some of them: the
// crossing is still one Enter and one Exit per side, at any speed and on either road
// (Box2D's contacts for dynamic bodies, the world's own overlap scan for kinematic ones).
TEST_F(PhysicsTriggerTest, EachCrossingIsOneEnterAndOneExitWhateverTheSpeed) {
    struct Case {
        const char* what;
        RigidbodyType2D type;
        float speed;
        bool reshapeGate;  // the gate's shape changes at every step (its fixture is remade)
    };
    const Case cases[] = {
        {"kinematic, one sub-step a step", RigidbodyType2D::Kinematic, 5, false},
        {"kinematic, two sub-steps", RigidbodyType2D::Kinematic, 10, false},
        {"kinematic, several sub-steps", RigidbodyType2D::Kinematic, 40, false},
        {"kinematic, inside for one step", RigidbodyType2D::Kinematic, 75, false},
        {"kinematic, across within one step", RigidbodyType2D::Kinematic, 400, false},
        {"dynamic, two sub-steps", RigidbodyType2D::Dynamic, 10, false},
        {"dynamic, gate remade every step", RigidbodyType2D::Dynamic, 10, true},
        {"dynamic, fast, gate remade every step", RigidbodyType2D::Dynamic, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Gate();
        ballBody->SetBodyType(c.type);
        ballBody->SetGravityScale(0);
        ballBody->SetVelocity({c.speed, 0});
        const int steps = static_cast<int>(std::ceil(8 / (c.speed * 0.02f))) + 2;
        for (int i = 0; i < steps; ++i) {
            if (c.reshapeGate) gateCollider->SetSize({i % 2 ? 1.0f : 1.01f, 1});
            Steps(1);
        }
        ASSERT_GT(ball->transform()->position().x, 3) << "the ball went all the way through";
        for (const char* entry :
             {"gate:enter:ball", "ball:enter:gate", "gate:exit:ball", "ball:exit:gate"})
            EXPECT_EQ(Count(events, entry), 1) << entry;
        EXPECT_LT(IndexOf(events, "gate:enter:ball"), IndexOf(events, "gate:exit:ball"));
        Object::DestroyImmediate(gate);
        Object::DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTriggerTest, DisablingEitherColliderEndsTheOverlapOnce) {
    struct Case {
        const char* what;
        bool disableGate;
    };
    for (Case c : {Case{"gate disabled", true}, Case{"ball disabled", false}}) {
        SCOPED_TRACE(c.what);
        events.clear();
        Gate();
        Steps(30);  // inside
        ASSERT_EQ(Count(events, "gate:enter:ball"), 1);
        Collider2D* off = c.disableGate ? static_cast<Collider2D*>(gateCollider) : ballCollider;
        off->SetEnabled(false);
        EXPECT_EQ(Count(events, "gate:exit:ball"), 1);
        EXPECT_EQ(Count(events, "ball:exit:gate"), 1);
        size_t before = events.size();
        Steps(5);
        EXPECT_EQ(events.size(), before) << "nothing more while disabled";
        off->SetEnabled(true);  // still overlapping: a new overlap begins
        Steps(1);
        EXPECT_EQ(Count(events, "gate:enter:ball"), 2);
        Object::DestroyImmediate(gate);
        Object::DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTriggerTest, DestroyedOrDeactivatedObjectLeavesTheOtherSideAnExit) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        events.clear();
        Gate();
        Steps(30);
        if (destroy) {
            Object::Destroy(ball);
            Steps(1);  // destroyed at the end of the frame
        } else {
            ball->SetActive(false);
        }
        EXPECT_EQ(Count(events, "gate:exit:ball"), 1);
        // An object that is gone or inactive hears nothing.
        EXPECT_EQ(Count(events, "ball:exit:gate"), 0);
        size_t before = events.size();
        Steps(3);
        EXPECT_EQ(events.size(), before);
        Object::DestroyImmediate(gate);
        if (!destroy) Object::DestroyImmediate(ball);
    }
}

// Ends the overlap from inside its own Enter call-back.
class Remover : public Behaviour, public TriggerReceiver2D {
  public:
    void OnTriggerEnter2D(Collider2D& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsTriggerTest, OverlapEndedFromAnEnterCallBackStaysBalanced) {
    Gate();
    gate->AddComponent<Remover>();
    Steps(30);
    // The gate heard Enter and then Exit; the ball, disabled before its turn, heard
    // neither, and no Stay followed.
    EXPECT_EQ(events, (std::vector<std::string>{"gate:enter:ball", "gate:exit:ball"}));
}

TEST_F(PhysicsTriggerTest, TwoTriggersOverlappingEachOtherReportWhenOneMoves) {
    struct Case {
        const char* what;
        std::optional<RigidbodyType2D> aBody;
        bool expectEvents;
    };
    const Case cases[] = {
        {"kinematic trigger into static trigger", RigidbodyType2D::Kinematic, true},
        {"dynamic trigger into static trigger", RigidbodyType2D::Dynamic, true},
        {"two static triggers", std::nullopt, false},
        {"static-body trigger on a static trigger", RigidbodyType2D::Static, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        GameObject* a = Make("a", {0.5f, 0, 0});
        Box(a, {1, 1}, true);
        a->AddComponent<Journal>(&events);
        if (c.aBody) {
            Rigidbody2D* rb = Body(a, *c.aBody);
            rb->SetGravityScale(0);
        }
        GameObject* b = Make("b", {0, 0, 0});
        Circle(b, 0.5f, true);
        b->AddComponent<Journal>(&events);
        Steps(2);
        if (c.expectEvents) {
            EXPECT_EQ(Count(events, "a:enter:b"), 1);
            EXPECT_EQ(Count(events, "b:enter:a"), 1);
            EXPECT_EQ(Count(events, "a:stay:b"), 1);
            a->transform()->SetPosition({5, 0, 0});  // moved away by hand
            Steps(2);
            EXPECT_EQ(Count(events, "a:exit:b"), 1);
            EXPECT_EQ(Count(events, "b:exit:a"), 1);
        } else {
            EXPECT_TRUE(events.empty());
        }
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
    }
}

TEST_F(PhysicsTriggerTest, CallBacksReachTheBodyObjectOfAChildCollider) {
    Gate();
    Object::DestroyImmediate(ball);
    GameObject* car = Make("car", {-3, 0, 0});
    car->AddComponent<Journal>(&events);
    Rigidbody2D* rb = Body(car, RigidbodyType2D::Kinematic);
    rb->SetVelocity({5, 0});
    GameObject* bumper = GameObject::Create("bumper", car->transform());
    bumper->transform()->SetLocalPosition({0.5f, 0, 0});
    Circle(bumper, 0.1f);
    Steps(60);
    // The collider's own object has no receiver; the body's object hears it, named by
    // the collider it concerns.
    EXPECT_EQ(Count(events, "car:enter:gate"), 1);
    EXPECT_EQ(Count(events, "car:exit:gate"), 1);
    EXPECT_EQ(Count(events, "gate:enter:bumper"), 1);
    EXPECT_EQ(Count(events, "gate:exit:bumper"), 1);
}

TEST_F(PhysicsTriggerTest, LayerMatrixAndPairIgnoresSilenceTriggers) {
    Gate();
    ball->SetLayer(8);
    World().IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 0));
    Steps(60);
    EXPECT_TRUE(events.empty());

    World().IgnoreLayerCollision(0, 8, false);
    Physics2D::IgnoreCollision(*gateCollider, *ballCollider);
    ball->transform()->SetPosition({-3, 0, 0});
    Steps(60);
    EXPECT_TRUE(events.empty());
    Physics2D::IgnoreCollision(*gateCollider, *ballCollider, false);
    ball->transform()->SetPosition({-3, 0, 0});
    Steps(60);
    EXPECT_EQ(Count(events, "gate:enter:ball"), 1);
}

// Disabled behaviours still hear triggers (so they can enable themselves).
TEST_F(PhysicsTriggerTest, DisabledReceiverStillHearsTheTrigger) {
    Gate();
    gate->GetComponent<Journal>()->SetEnabled(false);
    Steps(30);
    EXPECT_EQ(Count(events, "gate:enter:ball"), 1);
}

class Thrower : public Behaviour, public TriggerReceiver2D {
  public:
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTriggerTest, ThrowingReceiverDoesNotStopTheOthers) {
    log::TestSink sink;
    Gate();
    gate->AddComponent<Thrower>();
    Steps(60);
    EXPECT_TRUE(sink.Contains("OnTriggerEnter2D of 'gate' threw: boom"));
    EXPECT_EQ(Count(events, "ball:enter:gate"), 1);
    EXPECT_EQ(Count(events, "gate:exit:ball"), 1);
}

}  // namespace
}  // namespace eng::physics2d::testing
