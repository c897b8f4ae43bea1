/*
 * Checks rect layout against numbers worked out by hand, going in through anchors, pivot, offsets,
 * scale or local position and reading the result back in canvas or world space. Each test hangs
 * its rects under one 800 by 600 canvas that the fixture makes before the test body runs. Canvas
 * space starts at the canvas pivot, here its centre, so the canvas reaches from -400 to 400 and
 * from -300 to 300, and the expected values build on that.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"

namespace {

using eng::GameObject;
using eng::Rect;
using eng::RectTransform;
using eng::Vector2;
using eng::World;

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

class RectLayout : public ::testing::Test {
  protected:
    World world;
    RectTransform* canvas = nullptr;
    void SetUp() override {
        canvas = GameObject::CreateUI("canvas")->rectTransform();
        canvas->SetSizeDelta({800, 600});
        canvas->SetLocalPosition({1000, 500, 0});  // the canvas' own placement does not matter
    }
};

TEST_F(RectLayout, CanvasRectFollowsAnchorsPivotPositionAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // in canvas space, origin at the canvas pivot
    };
    // Each expected corner is canvas corner + anchor share + anchoredPosition - pivot * size. For
    // the top bar the anchor point is (0, 300), the offset makes it (0, 290), the size is 800 + 0
    // by 0 + 80, and the pivot (0.5, 1) puts the corner at (-400, 210).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-390, -280, 100, 50}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {345, 245, 50, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-390, -280, 780, 560}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {-400, 210, 800, 80}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {40, 0},
         {80, 40},
         {20, -30, 80, 40}},
    };
    for (const Case& c : cases) {
        auto* rt = GameObject::CreateUI(c.name, canvas)->rectTransform();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectRect(rt->GetCanvasRect(), c.expected, c.name);
        EXPECT_EQ(rt->canvasRoot(), canvas) << c.name;
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f) << c.name;
    }
}

TEST_F(RectLayout, OffsetsMoveTheEdgesAndKeepTheOtherValuesConsistent) {
    auto* rt = GameObject::CreateUI("panel", canvas)->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->GetCanvasRect(), {-390, -280, 760, 540}, "inset");
    // Both offsets live on in the other two values: sizeDelta is max - min, -30 - 10 = -40 in x,
    // and anchoredPosition is min + pivot * sizeDelta, 10 - 20 = -10. Setting one edge must
    // therefore change both values to leave the opposite edge alone.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-40, -60}));
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-10, -10}));
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

TEST_F(RectLayout, NestedScaledPanelsAndParentResizes) {
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetSizeDelta({200, 200});
    // Scale does not change the size that children lay out against: fill is still 200 by 200 in
    // its own space, and only its canvas rect shrinks to 100 by 100.
    panel->SetLocalScale({0.5f, 0.5f, 1});
    auto* fill = GameObject::CreateUI("fill", panel)->rectTransform();
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    ExpectRect(fill->GetCanvasRect(), {-50, -50, 100, 100}, "scaled");

    // Children follow a parent that grows.
    panel->SetSizeDelta({400, 200});
    ExpectRect(fill->GetCanvasRect(), {-100, -50, 200, 100}, "resized");

    auto corners = fill->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 1000 - 100, 1e-3f);  // bottom-left, in world space
    EXPECT_NEAR(corners[2].y, 500 + 50, 1e-3f);    // top-right
}

TEST_F(RectLayout, LocalPositionAndAnchoredPositionAgree) {
    auto* rt = GameObject::CreateUI("corner", canvas)->rectTransform();
    rt->SetAnchorMin({1, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetAnchoredPosition({-10, 10});
    EXPECT_EQ(rt->localPosition(), (eng::Vector3{390, -290, 0}));
    // The anchor point is the canvas' bottom-right corner (400, -300), so a local position of (0,
    // 0) has to turn into the anchored position (-400, 300).
    rt->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-400, 300}));
    EXPECT_EQ(rt->localPosition().z, 5);

    // Re-parented with its world position kept, it lands at the same place.
    auto* other = GameObject::CreateUI("other", canvas)->rectTransform();
    other->SetAnchoredPosition({100, 100});
    auto before = rt->position();
    // The anchor now refers to a corner of other instead of the canvas, so anchoredPosition has to
    // be worked out anew for the world position to hold.
    rt->SetParent(other, true);
    EXPECT_NEAR(rt->position().x, before.x, 1e-3f);
    EXPECT_NEAR(rt->position().y, before.y, 1e-3f);
}

}  // namespace
