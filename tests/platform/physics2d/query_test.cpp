// Picking and casting: OverlapPoint/Circle/Box and Raycast find the right colliders,
// honour layer masks, depth ranges and triggers, and order results by z.
#include <algorithm>
#include <cmath>
#include <thread>

#include "physics_fixture.h"

namespace eng::physics2d::testing {
namespace {

class PhysicsQueryTest : public PhysicsTest {
  protected:
    // Two boxes side by side, a rotated box, a scaled circle with an offset, a trigger,
    // and two overlapping boxes at different depths.
    void Scene() {
        Box(Make("left", {-1, 0, 0}), {2, 2});
        Box(Make("right", {1, 0, 0}), {2, 2});
        GameObject* diamond = Make("diamond", {10, 0, 0});
        diamond->transform()->SetEulerAngles({0, 0, 45});
        Box(diamond, {2, 2});
        GameObject* coin = Make("coin", {0, 10, 0});
        coin->transform()->SetLocalScale({2, 0.5f, 1});
        Circle(coin, 1)->SetOffset({1, 0});  // centre at (2, 10) after scaling, radius 2
        Circle(Make("sensor", {-10, 0, 0}), 1, true);
        Box(Make("back", {0, -10, 5}), {4, 4});
        Box(Make("front", {0, -10, -5}), {2, 2});
        GameObject* hidden = Make("hidden", {0, 20, 0});
        Box(hidden, {2, 2});
        hidden->SetLayer(2);  // Ignore Raycast
        GameObject* off = Make("off", {0, 30, 0});
        Box(off, {2, 2})->SetEnabled(false);
    }
    static std::string NameAt(Vector2 p, int mask = Physics2D::DefaultRaycastLayers) {
        Collider2D* c = Physics2D::OverlapPoint(p, mask);
        return c ? c->name() : "-";
    }
};

TEST_F(PhysicsQueryTest, OverlapPointPicksTheColliderUnderThePoint) {
    Scene();
    struct Case {
        Vector2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{-1.5f, 0.5f}, "left"}, {{1.5f, -0.5f}, "right"}, {{-2.1f, 0}, "-"},
        {{0, 1.2f}, "-"},        {{10, 1.4f}, "diamond"},  // inside the corner that 45 degrees puts
                                                           // at y = 1.41
        {{10.9f, 0.9f}, "-"},  // inside the unrotated square, outside the diamond
        {{3.9f, 10}, "coin"},    {{0.1f, 10}, "coin"},     {{-0.1f, 10}, "-"},
        {{2, 11.9f}, "coin"},    {{-10, 0.5f}, "sensor"},  // triggers count by default
        {{1.5f, -10}, "back"},                             // only the back box reaches here
        {{0, -10}, "front"},  // both: the lowest z (nearest the camera) comes first
        {{0, 20}, "-"},       // the Ignore Raycast layer is left out by default
        {{0, 30}, "-"},       // disabled
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameAt(c.point), c.expected) << c.point.x << "," << c.point.y;

    auto all = Physics2D::OverlapPointAll({0, -10});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "front");
    EXPECT_EQ(all[1]->name(), "back");
}

TEST_F(PhysicsQueryTest, MasksDepthsAndTriggerSettingFilter) {
    Scene();
    EXPECT_EQ(NameAt({0, 20}, Physics2D::AllLayers), "hidden");
    EXPECT_EQ(NameAt({-1, 0}, LayerMask::GetMask({"UI"})), "-");
    EXPECT_EQ(NameAt({-1, 0}, LayerMask::GetMask({"Default"})), "left");
    Collider2D* c = Physics2D::OverlapPoint({0, -10}, Physics2D::DefaultRaycastLayers, 0, 10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "back");
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(NameAt({-10, 0}), "-");
}

TEST_F(PhysicsQueryTest, ColliderOnAnInactiveOrNotSimulatedBodyIsNotFound) {
    GameObject* go = Make("ghost", {});
    Box(go, {1, 1});
    Rigidbody2D* rb = Body(go, RigidbodyType2D::Kinematic);
    EXPECT_EQ(NameAt({}), "ghost");
    rb->SetSimulated(false);
    EXPECT_EQ(NameAt({}), "-");
    rb->SetSimulated(true);
    go->SetActive(false);
    EXPECT_EQ(NameAt({}), "-");
}

TEST_F(PhysicsQueryTest, OverlapCircleAndBoxTouchTheRightShapes) {
    Scene();
    auto names = [](const std::vector<Collider2D*>& list) {
        std::vector<std::string> out;
        for (auto* c : list) out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 0.5f)),
              (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({-2.4f, 0}, 0.5f)),
              (std::vector<std::string>{"left"}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({-2.6f, 0}, 0.5f).empty());
    // A circle just off the diamond's flat side, then just touching it.
    // (0.9, 0.9) from its centre is 0.27 off the diamond's flat side.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({10 + 0.9f, 0.9f}, 0.25f).empty());
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({10 + 0.9f, 0.9f}, 0.3f)),
              (std::vector<std::string>{"diamond"}));
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({0, -10}, {0.5f, 0.5f}, 0)),
              (std::vector<std::string>{"back", "front"}));
    EXPECT_EQ(names(Physics2D::OverlapBoxAll({10, 1.6f}, {0.3f, 0.3f}, 45)),
              (std::vector<std::string>{"diamond"}));
    EXPECT_TRUE(Physics2D::OverlapBoxAll({10, 1.8f}, {0.3f, 0.3f}, 45).empty());
}

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestHitWithPointAndNormal) {
    Scene();
    RaycastHit2D hit = Physics2D::Raycast({-5, 0.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "left");
    EXPECT_NEAR(hit.point.x, -2, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 3, 1e-4f);

    auto all = Physics2D::RaycastAll({-5, 0.5f}, {1, 0}, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider->name(), "right");
    EXPECT_EQ(all[2].collider->name(), "diamond");
    EXPECT_NEAR(all[2].distance, 15 - (std::sqrt(2.0f) - 0.5f), 1e-3f);
    EXPECT_NEAR(all[2].normal.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(all[2].normal.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(all[2].fraction, all[2].distance / 100, 1e-5f);

    // Down onto the coin's circle.
    hit = Physics2D::Raycast({2, 20}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "coin");
    EXPECT_NEAR(hit.point.y, 12, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

    EXPECT_FALSE(Physics2D::Raycast({-5, 0.5f}, {1, 0}, 2.9f));  // too short
    EXPECT_FALSE(Physics2D::Raycast({-5, 0.5f}, {0, 0}));        // no direction
    EXPECT_FALSE(Physics2D::Raycast({-5, 0.5f}, {1, 0}, 100, LayerMask::GetMask({"Water"})));
    EXPECT_FALSE(Physics2D::Linecast({-5, 3}, {5, 3}));
    hit = Physics2D::Linecast({5, 0}, {-5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "right");
    EXPECT_NEAR(hit.fraction, 0.3f, 1e-4f);
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderHitsItAtOnceUnlessToldNot) {
    Scene();
    RaycastHit2D hit = Physics2D::Raycast({-1, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "left");
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
    Physics2D::SetQueriesStartInColliders(false);
    hit = Physics2D::Raycast({-1.5f, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "right");
}

TEST_F(PhysicsQueryTest, ColliderBoundsFollowTheTransform) {
    GameObject* go = Make("b", {3, 4, 2});
    go->transform()->SetLocalScale({2, 3, 1});
    BoxCollider2D* box = Box(go, {1, 1});
    box->SetOffset({0, 0.5f});
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5f);
    EXPECT_NEAR(b.center.y, 5.5f, 1e-5f);
    EXPECT_NEAR(b.size.x, 2, 1e-5f);
    EXPECT_NEAR(b.size.y, 3, 1e-5f);
    EXPECT_EQ(b.center.z, 2);
    go->transform()->SetEulerAngles({0, 0, 90});
    b = box->bounds();
    EXPECT_NEAR(b.size.x, 3, 1e-4f);
    EXPECT_NEAR(b.size.y, 2, 1e-4f);
    EXPECT_NEAR(b.center.x, 3 - 1.5f, 1e-4f);  // the offset turned with the object
}

TEST_F(PhysicsQueryTest, LayerNamesResolveThroughTheRun) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Character"), -1);
    runtime_.Service<LayerNames>().SetName(8, "Character");
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 8);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Character", "Nope"}), 1 | (1 << 8));
    EXPECT_EQ(LayerMask::LayerToName(8), "Character");
    EXPECT_THROW(runtime_.Service<LayerNames>().SetName(5, "X"), std::invalid_argument);
    EXPECT_THROW(runtime_.Service<LayerNames>().SetName(9, "Character"), std::invalid_argument);
    EXPECT_THROW(runtime_.Service<LayerNames>().SetName(32, "Y"), std::invalid_argument);
    // Names are per run: another run (here on its own thread) has only the built-in ones.
    std::thread other([] {
        EXPECT_EQ(LayerMask::NameToLayer("Character"), -1);
        Runtime fresh(PhysicsTest::Options());
        EXPECT_EQ(LayerMask::NameToLayer("Character"), -1);
        EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    });
    other.join();
}

TEST_F(PhysicsQueryTest, NoRuntimeMeansAClearError) {
    // Queries need the run's world; building it needs a Runtime on this thread.
    std::thread t([] { EXPECT_THROW(Physics2D::OverlapPoint({}), std::logic_error); });
    t.join();
}

}  // namespace
}  // namespace eng::physics2d::testing
