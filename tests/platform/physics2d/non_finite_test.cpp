// Numbers that Box2D must never see: a NaN or infinite (or absurdly large) position,
// angle, velocity, force, size or offset, however it arrives, is refused with one log
// line, and the body keeps its last good state. Box2D itself aborts the process on some
// of them and silently breaks the body on others.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "physics_fixture.h"
#include "platform/log/log.h"

namespace eng::physics2d::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The comparison adds 0 or 1 per record, so lines from other loggers, or below Warn, do not
// disturb the count.
size_t PhysicsLines(const log::TestSink& sink) {
    size_t n = 0;
    for (const auto& r : sink.Records())
        n += r.logger == "Physics2D" && r.level >= log::Level::Warn;
    return n;
}

// A ball falling onto a floor, a kinematic box sliding along and a static box on its own.
class PhysicsNonFiniteTest : public PhysicsTest {
  public:
    // Called once per case instead of from a set-up hook, because every case destroys its objects
    // and needs a new scene.
    void Build() {
        Floor(0);
        ball = Make("ball", {0, 3, 0});
        ballShape = Circle(ball, 0.5f);
        ballBody = Body(ball);
        slider = Make("slider", {5, 2, 0});
        sliderShape = Box(slider, {1, 1});
        sliderBody = Body(slider, RigidbodyType2D::Kinematic);
        sliderBody->SetVelocity({1, 0});
        // The post gets a collider but no body, so no simulated body writes its transform back.
        post = Make("post", {-5, 2, 0});
        postShape = Box(post, {1, 1});
    }

    // These pointers are valid only between Build() and the clean-up at the end of the same case.
    GameObject* ball = nullptr;
    CircleCollider2D* ballShape = nullptr;
    Rigidbody2D* ballBody = nullptr;
    GameObject* slider = nullptr;
    BoxCollider2D* sliderShape = nullptr;
    Rigidbody2D* sliderBody = nullptr;
    GameObject* post = nullptr;
    BoxCollider2D* postShape = nullptr;
};

TEST_F(PhysicsNonFiniteTest, EveryRoadInIsRefusedOnceAndTheBodyKeepsItsLastGoodState) {
    using Fixture = PhysicsNonFiniteTest;
    struct Case {
        const char* what;
        std::function<void(Fixture&)> poison;
        // Objects whose transform was set by hand and is not the simulation's to mend.
        bool postTransformStaysBad = false;
    };
    // Each case feeds in one bad value through one setter or transform, because the loop expects
    // exactly one log line per case.
    const Case cases[] = {
        {"velocity NaN",
         [](Fixture& f) {
             f.ballBody->SetVelocity({kNaN, 0});
         }},
        {"velocity infinite",
         [](Fixture& f) {
             f.sliderBody->SetVelocity({0, -kInf});
         }},
        {"velocity beyond any sense",
         [](Fixture& f) {
             // 1e30 is a finite float, so a check for NaN and infinity alone would let it through;
             // a size limit has to catch it.
             f.ballBody->SetVelocity({1e30f, 0});
         }},
        {"angular velocity NaN", [](Fixture& f) { f.ballBody->SetAngularVelocity(kNaN); }},
        {"force NaN",
         [](Fixture& f) {
             f.ballBody->AddForce({0, kNaN});
         }},
        {"impulse infinite",
         [](Fixture& f) {
             f.ballBody->AddForce({kInf, 0}, ForceMode2D::Impulse);
         }},
        {"impulse that overflows the velocity",
         [](Fixture& f) {
             // Both numbers are finite and valid alone. Only their result overflows: 3e38 / 0.0001
             // is 3e42, beyond the float maximum of about 3.4e38, so checking the argument is not
             // enough.
             f.ballBody->SetMass(0.0001f);
             f.ballBody->AddForce({3e38f, 0}, ForceMode2D::Impulse);
         }},
        {"force that overflows within the step",
         [](Fixture& f) {
             f.ballBody->SetMass(0.0001f);
             // A plain force acts over the step, so the overflow appears only there. With a step
             // of 0.02 s, for example, the velocity change would still be 6e40.
             f.ballBody->AddForce({3e38f, 0});
         }},
        {"torque NaN", [](Fixture& f) { f.ballBody->AddTorque(kNaN); }},
        {"torque impulse infinite",
         [](Fixture& f) { f.ballBody->AddTorque(-kInf, ForceMode2D::Impulse); }},
        {"force at a NaN point",
         [](Fixture& f) {
             // The force is sound and only the point is bad, so both arguments need checking.
             f.ballBody->AddForceAtPosition({1, 0}, {kNaN, 0});
         }},
        {"position NaN",
         [](Fixture& f) {
             f.ballBody->SetPosition({kNaN, 1});
         }},
        {"position far out",
         [](Fixture& f) {
             f.ballBody->SetPosition({1e30f, 1});
         }},
        {"rotation infinite", [](Fixture& f) { f.ballBody->SetRotation(kInf); }},
        {"move to NaN",
         [](Fixture& f) {
             f.sliderBody->MovePosition({kNaN, 0});
         }},
        {"turn to infinity", [](Fixture& f) { f.sliderBody->MoveRotation(kInf); }},
        {"gravity scale NaN", [](Fixture& f) { f.ballBody->SetGravityScale(kNaN); }},
        {"mass NaN", [](Fixture& f) { f.ballBody->SetMass(kNaN); }},
        {"drag infinite", [](Fixture& f) { f.ballBody->SetDrag(kInf); }},
        {"inertia NaN", [](Fixture& f) { f.ballBody->SetInertia(kNaN); }},
        {"body moved to NaN by hand",
         [](Fixture& f) {
             // This goes through the transform, not the body, so the value is met only when
             // physics picks the transform up. The ball's transform must then be finite again,
             // restored from the body.
             f.ball->transform()->SetPosition({kNaN, 2, 0});
         }},
        {"body turned to NaN by hand",
         [](Fixture& f) {
             f.slider->transform()->SetEulerAngles({0, 0, kNaN});
         }},
        {"static collider moved to infinity by hand",
         [](Fixture& f) {
             // With no body behind it, the post's transform keeps the infinity, hence the flag.
             // The collider must still be found at its old place.
             f.post->transform()->SetPosition({kInf, 2, 0});
         },
         true},
        {"box size NaN",
         [](Fixture& f) {
             f.postShape->SetSize({kNaN, 1});
         }},
        {"box size infinite",
         [](Fixture& f) {
             f.sliderShape->SetSize({1, kInf});
         }},
        {"radius NaN", [](Fixture& f) { f.ballShape->SetRadius(kNaN); }},
        {"radius infinite", [](Fixture& f) { f.ballShape->SetRadius(kInf); }},
        {"offset NaN",
         [](Fixture& f) {
             f.ballShape->SetOffset({kNaN, 0});
         }},
        {"offset far out",
         [](Fixture& f) {
             f.postShape->SetOffset({0, -1e30f});
         }},
        {"scale NaN",
         [](Fixture& f) {
             f.ball->transform()->SetLocalScale({kNaN, 1, 1});
         }},
        {"gravity NaN",
         [](Fixture&) {
             // Gravity belongs to the whole world, not to one object; if this value were kept, it
             // would spoil the later cases too.
             Physics2D::SetGravity({0, kNaN});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // Stepping first gives the bodies a good state in motion to fall back on.
        Steps(10);
        // Read before the bad value arrives, since one case leaves the post's own transform
        // infinite.
        const Vector3 postAt = post->transform()->position();
        const Vector2 sliderVelocity = sliderBody->velocity();
        // Created after the scene is built and stepped, so only lines caused by the bad value are
        // counted.
        log::TestSink sink;
        c.poison(*this);
        // Long enough for the ball to come to rest, and for a refusal repeated at every step to
        // push the count above one.
        Steps(60);
        EXPECT_EQ(PhysicsLines(sink), 1u) << "one line for one refused value";
        for (GameObject* go : {ball, slider}) {
            EXPECT_TRUE(Finite(go->transform()->position())) << go->name();
            // A NaN angle would spread into the quaternion, so testing w is enough to notice it.
            EXPECT_TRUE(std::isfinite(go->transform()->rotation().w)) << go->name();
        }
        EXPECT_TRUE(Finite(ballBody->velocity()));
        EXPECT_TRUE(std::isfinite(ballBody->angularVelocity()));
        // The ball fell and rests on the floor, the slider kept sliding, the post stands.
        EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
        EXPECT_NEAR(ball->transform()->position().x, 0, 1e-3f);
        // Asks the physics world itself, because a sound transform alone would not prove that the
        // shape is still in place. The ball's centre rests one radius, 0.5, above the floor at 0.
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}), ballShape);
        EXPECT_EQ(sliderBody->velocity(), sliderVelocity);
        EXPECT_NEAR(slider->transform()->position().y, 2, 1e-4f);
        EXPECT_EQ(Physics2D::OverlapPoint({postAt.x, postAt.y}), postShape);
        if (!c.postTransformStaysBad) {
            EXPECT_TRUE(Finite(post->transform()->position()));
        }
        // And it goes on stepping as before.
        Steps(5);
        // The post's transform may still be infinite here, and meeting it again must not log a
        // second line.
        EXPECT_EQ(PhysicsLines(sink), 1u);
        Object::DestroyImmediate(ball);
        Object::DestroyImmediate(slider);
        Object::DestroyImmediate(post);
        // The fixture keeps no pointer to the floor, so it is looked up by name; left behind, it
        // would pile up with each case.
        Object::DestroyImmediate(GameObject::Find("floor"));
        runtime_.Tick(0);
    }
}

// A body made where no number can say: nothing reaches Box2D until its transform is
// sound again, and the refusal is said once, not at every step.
TEST_F(PhysicsNonFiniteTest, BodyMadeAtANaNPositionWaitsForASoundOne) {
    // Must exist before the objects do, so that a refusal during creation is counted as well.
    log::TestSink sink;
    GameObject* go = Make("lost", {kNaN, 0, 0});
    Circle(go, 0.5f);
    Rigidbody2D* rb = Body(go);
    // Without gravity the body stays where it is put later, instead of falling out of the zone.
    rb->SetGravityScale(0);
    GameObject* zone = Make("zone", {3, 0, 0});
    Box(zone, {1, 1}, true);
    Steps(10);
    EXPECT_EQ(PhysicsLines(sink), 1u);
    // A NaN position must not quietly turn into the origin: a circle of radius 0.5 there would be
    // found. The zone spans x from 2.5 to 3.5 and cannot be hit by this query.
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
    // One sound position is enough to recover: after a single step the body exists in the world
    // and touches the zone, with no further log line.
    go->transform()->SetPosition({3, 0, 0});
    Steps(1);
    EXPECT_EQ(PhysicsLines(sink), 1u);
    EXPECT_TRUE(zone->GetComponent<BoxCollider2D>()->IsTouching(*go->GetComponent<Collider2D>()));
}

}  // namespace
}  // namespace eng::physics2d::testing
