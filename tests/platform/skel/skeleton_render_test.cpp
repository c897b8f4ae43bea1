// A skeleton in the world draws through a MeshRenderer whose bounds follow the skeleton,
// and a box collider can be sized from it.
#include <gtest/gtest.h>

#include "platform/physics2d/box_collider_2d.h"
#include "platform/render/collider_fit.h"
#include "skel_test_support.h"

namespace eng::skel {
namespace {

using testing::SkelTest;

void ExpectBounds(const Bounds& b, const Rect& r) {
    EXPECT_NEAR(b.min().x, r.xMin(), 1e-3f);
    EXPECT_NEAR(b.min().y, r.yMin(), 1e-3f);
    EXPECT_NEAR(b.max().x, r.xMax(), 1e-3f);
    EXPECT_NEAR(b.max().y, r.yMax(), 1e-3f);
}

class SkeletonRenderTest : public SkelTest {};

TEST_F(SkeletonRenderTest, TheRenderersBoundsFollowTheSkeletonEveryStep) {
    auto* actor = Actor();
    actor->transform()->SetPosition({100, 50, 0});
    render::MeshRenderer* r = actor->meshRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(actor->GetComponent<render::MeshRenderer>(), r);
    r->SetSortingLayerName("Default");
    r->SetSortingOrder(7);
    EXPECT_EQ(r->sortingOrder(), 7);
    const Rect before = actor->GetWorldBounds();
    ExpectBounds(r->bounds(), before);

    // The attack's strike puts a large shield on the badge slot: the same step shows it.
    auto shield = std::make_shared<ui::Sprite>(ui::Sprite::Parse(
        R"({"name": "shield", "width": 400, "height": 300, "pixelsPerUnit": 1})"));
    auto c = actor->state()->onEvent().Subscribe([&](TrackEntry&, const Event& e) {
        if (e.name() == "strike") actor->AttachSprite("badge", shield);
    });
    actor->state()->SetAnimation(0, "attack", false);
    Tick(0.25f);
    ExpectBounds(r->bounds(), before);
    Tick(0.25f);  // 0.5: strike
    const Rect after = actor->GetWorldBounds();
    EXPECT_GT(after.width, before.width);
    ExpectBounds(r->bounds(), after);

    // Mirroring moves the box to the other side.
    actor->skeleton()->SetFlipX(true);
    Tick(0.1f);
    ExpectBounds(r->bounds(), actor->GetWorldBounds());
    EXPECT_NE(actor->GetWorldBounds().x, after.x);
}

TEST_F(SkeletonRenderTest, AColliderIsSizedToTheSkeletonsRenderer) {
    auto* actor = Actor();
    actor->transform()->SetPosition({100, 50, 0});
    actor->transform()->SetLocalScale({0.5f, 0.5f, 1});
    Tick(0.1f);
    auto* box = actor->gameObject()->AddComponent<physics2d::BoxCollider2D>();
    ASSERT_TRUE(render::FitBoxCollider2DToRenderer(*box, *actor->meshRenderer()));
    const Rect local = actor->skeleton()->GetBounds();  // skeleton space is the local space
    EXPECT_NEAR(box->size().x, local.width, 1e-3f);
    EXPECT_NEAR(box->size().y, local.height, 1e-3f);
    EXPECT_NEAR(box->offset().x, local.center().x, 1e-3f);
    EXPECT_NEAR(box->offset().y, local.center().y, 1e-3f);
}

TEST_F(SkeletonRenderTest, ACopyDrawsThroughItsOwnRenderer) {
    auto* actor = Actor();
    auto* copy = Object::Instantiate(actor->gameObject())->GetComponent<SkeletonAnimation>();
    ASSERT_NE(copy->meshRenderer(), nullptr);
    EXPECT_NE(copy->meshRenderer(), actor->meshRenderer());
    EXPECT_EQ(copy->gameObject()->GetComponents<render::MeshRenderer>().size(), 1u);
}

}  // namespace
}  // namespace eng::skel
