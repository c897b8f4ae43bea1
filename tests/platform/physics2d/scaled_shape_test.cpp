// The world keeps fixtures in step from each collider's scaled shape: it must give exactly
// the kind, half size and radius of the collider's world shape, whatever the scale, the
// rotation and the parents above it.
#include "physics_fixture.h"

namespace eng::physics2d::testing {
namespace {

class ScaledShapeTest : public PhysicsTest {};

void ExpectSizeOfWorldShape(const Collider2D& c, const std::string& what) {
    const Shape2D scaled = c.ScaledShape(), world = c.WorldShape();
    EXPECT_EQ(scaled.kind, world.kind) << what;
    EXPECT_EQ(scaled.halfSize, world.halfSize) << what;
    EXPECT_EQ(scaled.radius, world.radius) << what;
}

TEST_F(ScaledShapeTest, TheScaledShapeIsTheWorldShapesSize) {
    GameObject* parent = Make("parent", {3, -2, 0});
    GameObject* boxed = Make("boxed", {1, 1, 0});
    GameObject* round = Make("round", {-1, 2, 0});
    boxed->transform()->SetParent(parent->transform());
    round->transform()->SetParent(parent->transform());
    BoxCollider2D* box = Box(boxed, {1.5f, 0.7f});
    box->SetOffset({0.3f, -0.2f});
    CircleCollider2D* circle = Circle(round, 0.45f);
    struct Case {
        const char* what;
        Vector3 parentScale, ownScale;
        float parentAngle, ownAngle;
    };
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}, 0, 0},
        {"own scale", {1, 1, 1}, {2.5f, 0.3f, 1}, 0, 0},
        {"mirrored", {1, 1, 1}, {-1.7f, 2, 1}, 0, 0},
        {"parent scale", {0.37f, 3.1f, 1}, {1.3f, -0.9f, 1}, 0, 0},
        {"rotated", {1.1f, 0.8f, 1}, {0.6f, 1.9f, 1}, 33, -71},
        {"flat", {0, 1, 1}, {1, 1, 1}, 10, 0},
    };
    for (const Case& c : cases) {
        parent->transform()->SetLocalScale(c.parentScale);
        parent->transform()->SetLocalEulerAngles({0, 0, c.parentAngle});
        for (GameObject* go : {boxed, round}) {
            go->transform()->SetLocalScale(c.ownScale);
            go->transform()->SetLocalEulerAngles({0, 0, c.ownAngle});
        }
        ExpectSizeOfWorldShape(*box, std::string("box, ") + c.what);
        ExpectSizeOfWorldShape(*circle, std::string("circle, ") + c.what);
    }
}

}  // namespace
}  // namespace eng::physics2d::testing
