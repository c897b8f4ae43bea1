// The kit's components can be built by name and configured from JSON, as templates do.
#include "physics_fixture.h"
#include "platform/reflect/reflect.h"

namespace eng::physics2d::testing {
namespace {

class PhysicsTypesTest : public PhysicsTest {};

TEST_F(PhysicsTypesTest, ComponentsAreMadeAndSetByName) {
    RegisterTypes();
    RegisterTypes();  // idempotent
    GameObject* go = Make("coin", {});
    auto* info = reflect::Registry::Find("Rigidbody2D");
    ASSERT_NE(info, nullptr);
    Component* c = info->Create(*go);
    ASSERT_NE(c, nullptr);
    // Create hands back the Component base, so the cast is what proves that the name led to a real
    // Rigidbody2D.
    auto* rb = dynamic_cast<Rigidbody2D*>(c);
    ASSERT_NE(rb, nullptr);
    auto body = reflect::FieldOf(*c, "bodyType");
    ASSERT_TRUE(body);
    // Read goes from JSON into the component, so the result is checked through the typed getter.
    // The enum travels as its name, not as a number.
    body->Read(nlohmann::json("Kinematic"));
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    auto gravity = reflect::FieldOf(*c, "gravityScale");
    ASSERT_TRUE(gravity);
    // A whole JSON number has to land here too. It is checked only after the failed Read below,
    // which also shows that the failure left this field alone.
    gravity->Read(nlohmann::json(100));
    EXPECT_THROW(reflect::FieldOf(*c, "bodyType")->Read(nlohmann::json("Floating")),
                 reflect::FieldError);
    EXPECT_EQ(rb->gravityScale(), 100);

    auto* circleInfo = reflect::Registry::Find("CircleCollider2D");
    ASSERT_NE(circleInfo, nullptr);
    Component* cc = circleInfo->Create(*go);
    auto radius = reflect::FieldOf(*cc, "radius");
    ASSERT_TRUE(radius);
    // JSON holds 0.3 as a double, so the check compares at float precision.
    radius->Read(nlohmann::json(0.3));
    EXPECT_FLOAT_EQ(dynamic_cast<CircleCollider2D*>(cc)->radius(), 0.3f);
    auto trigger = reflect::FieldOf(*cc, "isTrigger");  // from the base
    ASSERT_TRUE(trigger);
    trigger->Read(nlohmann::json(true));
    EXPECT_TRUE(dynamic_cast<CircleCollider2D*>(cc)->isTrigger());
}

}  // namespace
}  // namespace eng::physics2d::testing
