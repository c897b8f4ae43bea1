// Sprites clipped to part of their rectangle, and box colliders sized to what a renderer
// draws.
#include <gtest/gtest.h>

#include <limits>

#include "platform/physics2d/box_collider_2d.h"
#include "render_fixture.h"

namespace eng::render {
namespace {

using testing::RenderTest;

// Within eng::render, the name testing means eng::render::testing, where the shared fixture lives;
// gtest's namespace needs a leading ::.
class ClippedSpriteTest : public RenderTest {};

TEST_F(ClippedSpriteTest, TheClipRectangleKeepsPartOfTheSpriteBeforeFlips) {
    struct Case {
        const char* what;
        // Fractions of the sprite, measured from its lower left corner. The inner quarter keeps x
        // 0.25 to 0.75 and y 0.5 to 1, which gives 9.75 to 10.25 and 20 to 20.5.
        Rect clip;
        bool flipX;
        Vector2 min, max;  // a 1 x 1 sprite centred on (10, 20)
        bool draws;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Clipping comes first, then the flip about the pivot: the 30 % bar covers 9.5 to 9.8 and
    // mirrors about x = 10 to 10.2 to 10.5. A width of -0.5 from 0.5 spans 0 to 0.5, and -1 to 2
    // is cut back to 0 to 1.
    const Case cases[] = {
        {"whole", {0, 0, 1, 1}, false, {9.5f, 19.5f}, {10.5f, 20.5f}, true},
        {"a bar at 30 %", {0, 0, 0.3f, 1}, false, {9.5f, 19.5f}, {9.8f, 20.5f}, true},
        {"flipped bar", {0, 0, 0.3f, 1}, true, {10.2f, 19.5f}, {10.5f, 20.5f}, true},
        {"inner quarter", {0.25f, 0.5f, 0.5f, 0.5f}, false, {9.75f, 20}, {10.25f, 20.5f}, true},
        {"clamped to the sprite", {-1, 0, 3, 1}, false, {9.5f, 19.5f}, {10.5f, 20.5f}, true},
        {"negative width", {0.5f, 0, -0.5f, 1}, false, {9.5f, 19.5f}, {10, 20.5f}, true},
        {"empty", {0, 0, 0, 1}, false, {9.5f, 19.5f}, {9.5f, 20.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* r = MakeSprite("bar", {10, 20, 0});
        r->SetFlipX(c.flipX);
        r->SetClipRect(c.clip);
        const Bounds b = r->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-4f);
        EXPECT_NEAR(b.min().y, c.min.y, 1e-4f);
        EXPECT_NEAR(b.max().x, c.max.x, 1e-4f);
        EXPECT_NEAR(b.max().y, c.max.y, 1e-4f);
        // An empty clip still has bounds, collapsed onto the left edge at 9.5, so whether anything
        // is drawn has to be asked separately.
        EXPECT_EQ(r->drawsSomething(), c.draws);
        // A rectangle that is not a number is refused: the last one stays.
        const Rect before = r->clipRect();
        // Just x is bad, but the width of 1 must not be stored either: for the 30 % bar it stays
        // 0.3.
        r->SetClipRect({nan, 0, 1, 1});
        EXPECT_EQ(r->clipRect().width, before.width);
        EXPECT_EQ(r->clipRect().x, before.x);
    }
}

TEST_F(ClippedSpriteTest, ABoxColliderIsSizedToTheRenderersBounds) {
    struct Case {
        const char* what;
        Vector3 scale;
        Rect clip;
        Vector2 size, offset;
    };
    // Collider size and offset are in local units. Clipped and scaled by 2, the sprite covers x 9
    // to 10 and y 19 to 21. Its size of 1 x 2 becomes 0.5 x 1, and its centre, 0.5 left of the
    // object, becomes -0.25. Mirrored, the centre lies 0.25 to the right, and dividing by -1 gives
    // -0.25 again while the size stays positive.
    const Case cases[] = {
        {"plain", {1, 1, 1}, {0, 0, 1, 1}, {1, 1}, {0, 0}},
        {"scaled twice", {2, 2, 1}, {0, 0, 1, 1}, {1, 1}, {0, 0}},
        {"clipped and scaled", {2, 2, 1}, {0, 0, 0.5f, 1}, {0.5f, 1}, {-0.25f, 0}},
        {"mirrored", {-1, 1, 1}, {0, 0, 0.5f, 1}, {0.5f, 1}, {-0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* r = MakeSprite("actor", {10, 20, 0});
        r->transform()->SetLocalScale(c.scale);
        r->SetClipRect(c.clip);
        auto* box = r->gameObject()->AddComponent<physics2d::BoxCollider2D>();
        ASSERT_TRUE(FitBoxCollider2DToRenderer(*box, *r));
        EXPECT_NEAR(box->size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(box->size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(box->offset().x, c.offset.x, 1e-4f);
        EXPECT_NEAR(box->offset().y, c.offset.y, 1e-4f);
    }
    // Nothing drawn: the collider keeps its box.
    SpriteRenderer* empty = MakeSprite("ghost", {});
    empty->SetSprite(nullptr);
    auto* box = empty->gameObject()->AddComponent<physics2d::BoxCollider2D>();
    // A size that no fit of a one-unit sprite would give, so finding it afterwards proves the box
    // was left alone.
    box->SetSize({3, 4});
    EXPECT_FALSE(FitBoxCollider2DToRenderer(*box, *empty));
    EXPECT_EQ(box->size().x, 3.0f);
}

}  // namespace
}  // namespace eng::render
