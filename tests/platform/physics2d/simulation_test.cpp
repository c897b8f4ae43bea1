// The fixed-step simulation: gravity, forces and impulses, body types, resting and
// bouncing contacts, friction, and how the frame loop drives the steps.
#include <cmath>

#include "physics_fixture.h"

namespace eng::physics2d::testing {
namespace {

class PhysicsSimulationTest : public PhysicsTest {};

TEST_F(PhysicsSimulationTest, FreeFallFollowsGravityTimesScale) {
    for (float scale : {1.0f, 0.5f, 100.0f}) {
        SCOPED_TRACE(scale);
        GameObject* go = Make("ball", {0, 0, 3});
        Rigidbody2D* rb = Body(go);
        rb->SetGravityScale(scale);
        // The body has no collider, so nothing but gravity can act on it.
        Steps(50);  // one second
        float g = 9.81f * scale;
        // Tolerances are relative because the final speed runs from about 4.9 to 981 across the
        // scales.
        EXPECT_NEAR(rb->velocity().y, -g, g * 1e-4f);
        // Semi-implicit Euler: the fall is g t^2 / 2 plus up to half a step's worth (less
        // when a fast body is sub-stepped).
        float exact = g / 2, upTo = exact + g * 0.02f / 2;
        // At scale 1 the bounds are 4.905 and 5.0031. Fifty whole steps add up to 9.81 * 0.02 *
        // 0.02 * (1 + 2 + ... + 50) = 5.0031, which is the upper bound.
        float fall = -go->transform()->position().y;
        EXPECT_GE(fall, exact * (1 - 1e-4f));
        EXPECT_LE(fall, upTo * (1 + 1e-4f));
        EXPECT_FLOAT_EQ(go->transform()->position().z, 3);  // z is kept
        // Removed at once, not at the end of a frame, so the next scale starts with an empty
        // world.
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsSimulationTest, ImpulseChangesVelocityByImpulseOverMassAtOnce) {
    struct Case {
        float mass;
        Vector2 impulse;
    };
    for (Case c : {Case{1, {0, 500}}, Case{2, {30, -10}}, Case{0.25f, {-1, 1}}}) {
        SCOPED_TRACE(c.mass);
        GameObject* go = Make("coin", {});
        Rigidbody2D* rb = Body(go);
        rb->SetMass(c.mass);
        rb->SetVelocity({1, 1});
        // No step runs before the checks, so gravity cannot blur the result. For mass 2 the
        // impulse (30, -10) adds (15, -5) to the starting (1, 1), giving (16, -4).
        rb->AddForce(c.impulse, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(rb->velocity().x, 1 + c.impulse.x / c.mass);
        EXPECT_FLOAT_EQ(rb->velocity().y, 1 + c.impulse.y / c.mass);
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsSimulationTest, ForceActsOverOneStepThenIsSpent) {
    Physics2D::SetGravity({0, 0});
    GameObject* go = Make("box", {});
    Rigidbody2D* rb = Body(go);
    rb->SetMass(2);
    // Without a mode the force is held until the next step, unlike an impulse, which changes the
    // velocity during the call.
    rb->AddForce({10, 0});
    EXPECT_FLOAT_EQ(rb->velocity().x, 0);  // not yet
    Steps(1);
    EXPECT_FLOAT_EQ(rb->velocity().x, 10.0f / 2 * 0.02f);
    Steps(1);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.1f);  // no further acceleration
}

TEST_F(PhysicsSimulationTest, DragSlowsAndTorqueSpins) {
    Physics2D::SetGravity({0, 0});
    GameObject* go = Make("puck", {});
    Circle(go, 0.5f);
    Rigidbody2D* rb = Body(go);
    rb->SetDrag(1);
    rb->SetVelocity({10, 0});
    rb->SetAngularDrag(0);
    // An angular impulse changes the spin by impulse / inertia in radians, while angularVelocity()
    // reads in degrees, hence Deg2Rad. The collider is added first so that the inertia read here
    // belongs to the circle.
    rb->AddTorque(rb->inertia() * 90 * Mathf::Deg2Rad, ForceMode2D::Impulse);  // 90 deg/s
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
    Steps(50);
    // Drag divides the speed by 1 + drag * step = 1.02 at every step, leaving about 3.715 after
    // fifty. The continuous formula 10 * e^-1 gives 3.679 and would miss this tolerance.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / 1.02f, 50), 1e-3f);
    EXPECT_NEAR(rb->rotation(), 90, 0.01f);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 0.01f);
}

TEST_F(PhysicsSimulationTest, KinematicAndStaticBodiesIgnoreGravityAndForces) {
    GameObject* k = Make("kinematic", {0, 0, 0});
    Rigidbody2D* kb = Body(k, RigidbodyType2D::Kinematic);
    kb->SetVelocity({1, 0});
    // Both force modes are tried, since one acts at once and the other waits for a step.
    kb->AddForce({0, 100}, ForceMode2D::Impulse);
    kb->AddForce({0, 100});
    GameObject* s = Make("static", {0, 5, 0});
    Rigidbody2D* sb = Body(s, RigidbodyType2D::Static);
    sb->SetVelocity({1, 1});
    Steps(50);
    EXPECT_FLOAT_EQ(kb->velocity().y, 0);
    EXPECT_NEAR(k->transform()->position().x, 1, 1e-4f);
    EXPECT_NEAR(k->transform()->position().y, 0, 1e-6f);
    EXPECT_EQ(s->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(sb->velocity(), Vector2(0, 0));

    // Becoming dynamic brings gravity back.
    kb->SetBodyType(RigidbodyType2D::Dynamic);
    // This also shows that the earlier force was dropped, not stored: 100 over one step at mass 1
    // would add +2, outweighing gravity's -0.196.
    Steps(1);
    EXPECT_LT(kb->velocity().y, 0);
}

TEST_F(PhysicsSimulationTest, NotSimulatedOrDisabledBodiesStandStill) {
    GameObject* a = Make("a", {});
    Rigidbody2D* ra = Body(a);
    ra->SetSimulated(false);
    GameObject* b = Make("b", {});
    Rigidbody2D* rb = Body(b);
    rb->SetEnabled(false);
    Steps(10);
    // Exact equality is meant here: a body that is left out of the step must not move even by a
    // rounding error.
    EXPECT_EQ(a->transform()->position(), Vector3());
    EXPECT_EQ(b->transform()->position(), Vector3());
    ra->SetSimulated(true);
    Steps(1);
    EXPECT_LT(a->transform()->position().y, 0);
}

// Drops until the body rests; returns its final height.
struct DropCase {
    const char* what;
    bool box;    // else a circle
    float size;  // radius or half side
    float floorThickness;
    float height;  // of the body's bottom above the floor
    float gravityScale;
    Vector2 throwVelocity;
};

TEST_F(PhysicsSimulationTest, DroppedBodyComesToRestOnAStaticBoxWithoutTunnelling) {
    const DropCase cases[] = {
        {"circle from 5", false, 0.5f, 1.0f, 5, 1, {}},
        {"box from 5", true, 0.5f, 1.0f, 5, 1, {}},
        {"small coin, strong gravity", false, 0.15f, 1.0f, 3, 100, {}},
        {"thin floor", false, 0.25f, 0.05f, 5, 1, {}},
        {"thrown down hard on a thin floor", false, 0.25f, 0.1f, 4, 1, {0, -300}},
        {"thrown sideways", true, 0.25f, 0.5f, 2, 1, {6, 0}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider2D* floor = Floor(0, c.floorThickness);
        // The height is measured to the bottom of the body, so its centre starts one size higher:
        // 5.5 for the first case.
        GameObject* go = Make("body", {0, c.size + c.height, 0});
        if (c.box)
            Box(go, {c.size * 2, c.size * 2});
        else
            Circle(go, c.size);
        Rigidbody2D* rb = Body(go);
        rb->SetGravityScale(c.gravityScale);
        // Without rotation, position minus size stays the true bottom, even for the box that is
        // thrown sideways.
        rb->SetFreezeRotation(true);
        // At -300 the body covers 6 units in one step, sixty times the thickness of its 0.1 floor,
        // so testing for overlap at the ends of steps alone would miss the floor.
        rb->SetVelocity(c.throwVelocity);
        Steps(250);  // five seconds
        float bottom = go->transform()->position().y - c.size;
        // A resting body may settle slightly off the surface, by up to the world's own contact
        // offset, so the tolerance follows that setting.
        EXPECT_NEAR(bottom, 0, World().contactOffset()) << "rests on top of the floor";
        EXPECT_NEAR(rb->velocity().y, 0, 1e-3f);
        EXPECT_TRUE(rb->IsTouching(*floor));
        Object::DestroyImmediate(go);
        // The floor goes too, because the next case builds one of another thickness in the same
        // place.
        Object::DestroyImmediate(floor->gameObject());
    }
}

TEST_F(PhysicsSimulationTest, BouncinessSetsTheReboundSpeed) {
    for (float bounciness : {0.0f, 0.5f, 0.8f}) {
        SCOPED_TRACE(bounciness);
        Floor(0);
        // The ball's bottom starts 5 above the floor, so it should land at sqrt(2 * 9.81 * 5),
        // about 9.9.
        GameObject* go = Make("ball", {0, 5.5f, 0});
        CircleCollider2D* c = Circle(go, 0.5f);
        c->SetSharedMaterial(
            std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"rubber", 0.4f, bounciness}));
        Rigidbody2D* rb = Body(go);
        float impact = 0, rebound = 0;
        float peakAfter = 0;
        bool hit = false;
        // Three seconds cover the fall of about one second and, at bounciness 0.8, a rise of
        // another 0.8 seconds to the peak.
        for (int i = 0; i < 150; ++i) {
            float before = rb->velocity().y;
            Steps(1);
            float after = rb->velocity().y;
            // The impact is the first step that begins with a clear fall and ends with almost
            // none. The slack of -0.05 lets a ball that does not bounce count as well.
            if (!hit && before < -1 && after >= -0.05f) {
                hit = true;
                impact = -before;
                rebound = after;
            }
            // Tracking starts at the impact; otherwise the drop height of 5 would be taken for the
            // peak.
            if (hit) peakAfter = std::max(peakAfter, go->transform()->position().y - 0.5f);
        }
        ASSERT_TRUE(hit);
        // The speed is sampled before the impact step, so it can lack up to one step of gravity,
        // about 0.2.
        EXPECT_NEAR(impact, std::sqrt(2 * 9.81f * 5), 0.3f);
        // Gravity over the impact step takes a little off the rebound.
        EXPECT_NEAR(rebound, bounciness * impact, 0.05f * impact + 0.2f);
        // Rebound height goes with the square of the bounciness.
        EXPECT_NEAR(peakAfter, 5 * bounciness * bounciness, 0.3f);
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(GameObject::Find("floor"));
    }
}

TEST_F(PhysicsSimulationTest, FrictionStopsASlidingBoxWhereCoulombSays) {
    struct Case {
        float friction;
        float expectedDistance;  // v^2 / (2 mu g), or unbounded
    };
    // At friction 0.4 the box should stop after 25 / 7.848 = 3.19 units. The -1 marks the case
    // that never stops and selects the other branch below.
    for (Case c : {Case{0.4f, 25.0f / (2 * 0.4f * 9.81f)}, Case{0.0f, -1}}) {
        SCOPED_TRACE(c.friction);
        auto material = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"m", c.friction, 0});
        // The floor reaches 100 to either side, so the frictionless box is still on it after
        // sliding 15 units.
        BoxCollider2D* floor = Floor(0, 1, 200);
        floor->SetSharedMaterial(material);
        GameObject* go = Make("crate", {0, 0.5f, 0});
        // Both surfaces share the material, so neither brings a different friction into the pair.
        Box(go, {1, 1})->SetSharedMaterial(material);
        Rigidbody2D* rb = Body(go);
        rb->SetFreezeRotation(true);
        rb->SetVelocity({5, 0});
        // Three seconds are ample, as braking from 5 at 0.4 * 9.81 takes about 1.27 seconds.
        Steps(150);
        float x = go->transform()->position().x;
        if (c.expectedDistance > 0) {
            EXPECT_NEAR(x, c.expectedDistance, c.expectedDistance * 0.05f);
            EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
        } else {
            EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
            EXPECT_NEAR(x, 15, 0.05f);
        }
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(floor->gameObject());
    }
}

TEST_F(PhysicsSimulationTest, DynamicBodiesStackAndKinematicBodiesPush) {
    Floor(0);
    GameObject* lower = Make("lower", {0, 0.5f, 0});
    Box(lower, {1, 1});
    Body(lower)->SetFreezeRotation(true);
    // The upper box starts with a gap of 1 above the lower one, so it has to land on a moving body
    // and settle, not merely stay where it was put.
    GameObject* upper = Make("upper", {0, 2.5f, 0});
    Box(upper, {1, 1});
    Body(upper)->SetFreezeRotation(true);
    Steps(200);
    EXPECT_NEAR(lower->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(upper->transform()->position().y, 1.5f, 0.03f);

    GameObject* pusher = Make("pusher", {-2, 0.5f, 0});
    // At 0.8 high and centred on 0.5, the pusher spans y = 0.1 to 0.9 and clears the floor.
    Box(pusher, {1, 0.8f});
    Rigidbody2D* kb = Body(pusher, RigidbodyType2D::Kinematic);
    kb->SetVelocity({2, 0});
    Steps(50);  // the pusher moves 2: it would end inside the lower box
    EXPECT_NEAR(pusher->transform()->position().x, 0, 1e-3f);
    // The pusher's right face ends at x = 0.5, so the lower box, half a unit wide on each side,
    // must have its centre at 1 or beyond.
    EXPECT_GE(lower->transform()->position().x, 1 - 0.02f) << "pushed ahead of the kinematic body";
}

TEST_F(PhysicsSimulationTest, LayerMatrixLetsABodyFallThroughTheFloor) {
    BoxCollider2D* floor = Floor(0);
    GameObject* go = Make("ghost", {0, 1, 0});
    Circle(go, 0.5f);
    Body(go);
    go->SetLayer(9);
    // Set before the first step, so no contact with the floor on layer 0 has formed yet. Two
    // seconds of free fall then cover nearly 20 units, well past -5.
    Physics2D::IgnoreLayerCollision(9, 0);
    Steps(100);
    EXPECT_LT(go->transform()->position().y, -5);
    EXPECT_FALSE(go->GetComponent<Collider2D>()->IsTouching(*floor));
}

TEST_F(PhysicsSimulationTest, CollisionCallBacksFollowTheContact) {
    std::vector<std::string> log;
    BoxCollider2D* floor = Floor(0);
    floor->gameObject()->AddComponent<Journal>(&log);
    GameObject* go = Make("ball", {0, 1.5f, 0});
    Circle(go, 0.5f);
    Rigidbody2D* rb = Body(go);
    auto* journal = go->AddComponent<Journal>(&log);
    // The ball falls 1 unit in about 23 steps, which leaves over 70 for touch entries.
    Steps(100);
    EXPECT_EQ(Count(log, "ball:hit:floor"), 1);
    EXPECT_EQ(Count(log, "floor:hit:ball"), 1);
    EXPECT_GT(Count(log, "ball:touch:floor"), 50);
    // From the ball's side the normal points from the floor towards the ball, and the
    // floor comes up at it.
    EXPECT_NEAR(journal->lastNormal.y, 1, 1e-4f);
    // A fall of 1 unit lands at about 4.4, comfortably above the limit of 3.
    EXPECT_GT(journal->lastRelative.y, 3);

    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 5});
    // Ten steps at speed 5 lift the ball a full unit, and the end of the contact must be told once
    // per side, whether the type change or the lift ends it.
    Steps(10);
    EXPECT_EQ(Count(log, "ball:leave:floor"), 1);
    EXPECT_EQ(Count(log, "floor:leave:ball"), 1);
}

TEST_F(PhysicsSimulationTest, TimeScaleZeroStopsTheSimulation) {
    GameObject* go = Make("ball", {0, 0, 0});
    Rigidbody2D* rb = Body(go);
    Steps(5);
    long long steps = World().stepCount();
    Vector3 at = go->transform()->position();
    runtime_.time().SetTimeScale(0);
    Steps(20);
    EXPECT_EQ(World().stepCount(), steps);
    EXPECT_EQ(go->transform()->position(), at);
    runtime_.time().SetTimeScale(1);
    Steps(1);
    // Exactly one more step: time that passed while paused is not caught up afterwards.
    EXPECT_EQ(World().stepCount(), steps + 1);
    EXPECT_LT(rb->velocity().y, -0.1f);
}

TEST(PhysicsFixedStepTest, FrameTimeIsSplitIntoFixedSteps) {
    struct Case {
        const char* what;
        float frame;
        int frames;
        float timeScale;
        long long expected;
    };
    // Expected steps are frame * frames * timeScale / 0.02 unless the cap applies; double speed
    // gives 0.02 * 25 * 2 = 1 second, or 50 steps.
    const Case cases[] = {
        {"60 fps for a second", 1.0f / 60, 60, 1, 50},
        {"30 fps for a second", 1.0f / 30, 30, 1, 50},
        {"half speed", 0.02f, 100, 0.5f, 50},
        {"double speed", 0.02f, 25, 2, 50},
        // 1/3 s (the longest frame) is 16 steps; 8 a frame at most, the rest dropped.
        {"long frames", 1.0f, 3, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run per case starts the step count at zero and carries over no leftover frame
        // time.
        Runtime rt(PhysicsTest::Options());
        auto& w = PhysicsWorld2D::Current();
        rt.time().SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) rt.Tick(c.frame);
        // One step of slack, because frames such as 1/60 do not add up exactly to whole steps and
        // a remainder may still be waiting.
        EXPECT_NEAR(static_cast<double>(w.stepCount()), static_cast<double>(c.expected), 1.0);
    }
}

TEST_F(PhysicsSimulationTest, AutoSimulationOffLeavesSteppingToSimulate) {
    GameObject* go = Make("ball", {});
    Rigidbody2D* rb = Body(go);
    Physics2D::SetAutoSimulation(false);
    // Frames still run here, but with automatic stepping off they leave the body untouched,
    // gravity included.
    Steps(10);
    EXPECT_EQ(rb->velocity(), Vector2());
    EXPECT_TRUE(Physics2D::Simulate(0.1f));
    EXPECT_NEAR(rb->velocity().y, -0.981f, 1e-4f);
    EXPECT_FALSE(Physics2D::Simulate(0));
    EXPECT_FALSE(Physics2D::Simulate(-1));
}

TEST_F(PhysicsSimulationTest, MovePositionCarriesAKinematicBodyThereInOneStep) {
    GameObject* go = Make("lift", {0, 0, 0});
    Rigidbody2D* rb = Body(go, RigidbodyType2D::Kinematic);
    rb->MovePosition({3, 4});
    rb->MoveRotation(30);
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 3, 1e-4f);
    EXPECT_NEAR(go->transform()->position().y, 4, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    Steps(1);
    // The target is spent once reached. Had the speed needed for the move been kept, this step
    // would carry the lift on to x = 6.
    EXPECT_NEAR(go->transform()->position().x, 3, 1e-4f);  // a move, not a velocity
}

TEST_F(PhysicsSimulationTest, PooledBodyComesBackAtRest) {
    GameObject* coin = Make("coin", {});
    Circle(coin, 0.1f);
    Rigidbody2D* rb = Body(coin);
    rb->AddForce({0, 500}, ForceMode2D::Impulse);
    Steps(3);
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // flying to the counter keeps its speed
    // The impulse gives 500 at mass 1, and three steps of gravity take off only about 0.6.
    EXPECT_GT(rb->velocity().y, 400);
    coin->SetActive(false);  // put back in the pool
    coin->SetActive(true);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->AddForce({0, 500}, ForceMode2D::Impulse);
    // Exactly 500 shows that deactivating cleared the old motion; otherwise the two launches would
    // add up to nearly 1000.
    EXPECT_FLOAT_EQ(rb->velocity().y, 500);
}

TEST_F(PhysicsSimulationTest, SettingsRejectNonsense) {
    GameObject* go = Make("b", {});
    Rigidbody2D* rb = Body(go);
    rb->SetMass(0);
    // Mass is a divisor when impulses are applied, so zero, negative and NaN input must all leave
    // a usable value.
    EXPECT_GT(rb->mass(), 0);
    rb->SetMass(-5);
    EXPECT_GT(rb->mass(), 0);
    rb->SetMass(std::nanf(""));
    EXPECT_TRUE(std::isfinite(rb->mass()));
    rb->SetVelocity({std::nanf(""), 0});
    // One NaN component rejects the whole vector, so the body keeps its zero velocity.
    EXPECT_EQ(rb->velocity(), Vector2());
    rb->SetDrag(-1);
    EXPECT_EQ(rb->drag(), 0);
    // Layers run from 0 to 31, so 32 is the first index out of range.
    EXPECT_THROW(Physics2D::IgnoreLayerCollision(0, 32), std::invalid_argument);
}

TEST_F(PhysicsSimulationTest, ClonedBodyCopiesSettingsNotMotion) {
    GameObject* go = Make("coin", {});
    Circle(go, 0.2f);
    Rigidbody2D* rb = Body(go);
    rb->SetGravityScale(200);
    rb->SetMass(3);
    rb->SetVelocity({4, 4});
    GameObject* copy = Object::Instantiate(go);
    auto* crb = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(crb, nullptr);
    EXPECT_EQ(crb->gravityScale(), 200);
    EXPECT_EQ(crb->mass(), 3);
    EXPECT_EQ(crb->velocity(), Vector2());
    EXPECT_EQ(copy->GetComponent<CircleCollider2D>()->radius(), 0.2f);
    // No step has run yet, so the copy's body and collider are counted by the world without one.
    EXPECT_EQ(World().bodyCount(), 2u);
    EXPECT_EQ(World().colliderCount(), 2u);
}

}  // namespace
}  // namespace eng::physics2d::testing
