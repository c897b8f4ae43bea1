/*
 * Checks the battle camera's geometry, dragging, zooming and following on a screen of 1600 x 900.
 * The visible width is the orthographic size times 1600 / 450, and most expected positions derive
 * from that. Ends places the two ends of the lane and calls InitCamera, which sets the field that
 * later moves are held in. Drags and zooms act at once, while following the lead needs frames and
 * reads its goal from a BattleCameraTarget.
 */
#include "battle/battle_camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/camera.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/runtime.h"

namespace {

using Brevik::BattleCamera;

// Stands in for the battle: it reports a fixed lead, or none, and counts the calls to StopElastic,
// which show whether the camera is following.
class FixedLead final : public Brevik::BattleCameraTarget {
  public:
    bool TryGetLeadingMonsterCenter(eng::Vector3& center) const override {
        if (!present) return false;
        center = lead;
        return true;
    }
    void StopElastic() override { ++elasticStops; }
    eng::Vector3 lead{500.0f, 30.0f, 0.0f};
    bool present = true;
    int elasticStops = 0;
};

struct BattleCameraTest : ::testing::Test {
    // The members below are already initialised when this body runs, so the runtime exists before
    // the first object is created.
    BattleCameraTest() {
        // 1600 x 900: the screen factor is 1600 / 450.
        eng::input::Screen::Current().SetResolution(1600, 900);
        auto* go = eng::GameObject::Create("battle_camera");
        cam = go->AddComponent<eng::camera::Camera>();
        camera = go->AddComponent<BattleCamera>();
        auto* mask = eng::GameObject::Create("mask", go->transform());
        maskRenderer = mask->AddComponent<eng::render::SpriteRenderer>();
        // Starts inactive, so that the mask test can see SetColorMask switch it on.
        mask->SetActive(false);
        left = eng::GameObject::Create("left")->transform();
        right = eng::GameObject::Create("right")->transform();
        root = eng::GameObject::Create("world_root")->transform();
    }

    // The positions are set before InitCamera, which computes the field from them.
    void Ends(float l, float r) {
        left->SetPosition({l, -40.0f, 0.0f});
        right->SetPosition({r, -40.0f, 0.0f});
        camera->InitCamera(*left, *right);
    }
    float X() const { return camera->transform()->position().x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(1.0f / 60.0f);
    }

    // Must stay above the runtime, whose initialiser uses it; members are initialised in the order
    // of their declaration.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime{eng::RuntimeOptions{.clock = clock}};
    eng::camera::Camera* cam = nullptr;
    BattleCamera* camera = nullptr;
    eng::render::SpriteRenderer* maskRenderer = nullptr;
    eng::Transform* left = nullptr;
    eng::Transform* right = nullptr;
    eng::Transform* root = nullptr;
    const float factor = 1600.0f / 450.0f;
};

TEST_F(BattleCameraTest, FieldIsTheLanePlusAMarginAndTheViewStartsAtItsLeftEdge) {
    Ends(-1000.0f, 1000.0f);
    // The lane of 2000 gets a margin of 200 at each end, so the field runs from -1200 to 1200.
    EXPECT_FLOAT_EQ(camera->fieldWidth(), 2400.0f);
    EXPECT_FLOAT_EQ(camera->halfFieldWidth(), 1200.0f);
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), 265.0f);
    // The view's left edge on the field's left edge.
    EXPECT_FLOAT_EQ(X() - 265.0f * factor * 0.5f, -1200.0f);
    // The largest size is the one whose view fills the field: 2400 / (1600 / 450) = 675.
    EXPECT_FLOAT_EQ(camera->GetOrthgraphicMaxSize(), 2400.0f / factor);
    EXPECT_TRUE(camera->hooked());
}

TEST_F(BattleCameraTest, SizesBelowTheMinimumAreRaised) {
    Ends(-1000.0f, 1000.0f);
    struct Case {
        float requested, expected;
    };
    for (const Case c :
         {Case{150.0f, 200.0f}, Case{199.9f, 200.0f}, Case{-5.0f, 200.0f}, Case{320.0f, 320.0f}}) {
        camera->SetOrthgraphicSize(c.requested);
        EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), c.expected) << c.requested;
    }
}

TEST_F(BattleCameraTest, AViewWiderThanTheFieldShrinksToItAndCentres) {
    Ends(-100.0f, 100.0f);  // a field of 600, narrower than 265 x factor
    // 600 / (1600 / 450) = 168.75, which is below the usual minimum of 200: fitting the field
    // takes precedence over the minimum.
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthgraphicSize(), 600.0f / factor);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // The view fills the field exactly, so a drag has no room to move it.
    camera->OnDrag({-300.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(BattleCameraTest, DragsMoveByScreenDistanceAndStayInTheField) {
    Ends(-1000.0f, 1000.0f);
    camera->SetOrthgraphicSize(284.0f);  // half the reference size
    const float start = X();
    camera->OnDrag({-100.0f, 50.0f, 0.0f});
    // The view moves against the finger, scaled by size over reference size: 100 * 284 / 568 = 50.
    EXPECT_FLOAT_EQ(X(), start + 50.0f);
    camera->OnDrag({-100000.0f, 0.0f, 0.0f});
    // A huge drag stops where the view's right edge meets the field's, with the centre near 695.
    // The next one mirrors this on the left.
    EXPECT_FLOAT_EQ(X() + 284.0f * factor * 0.5f, 1200.0f);
    camera->OnDrag({100000.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(X() - 284.0f * factor * 0.5f, -1200.0f);
}

TEST_F(BattleCameraTest, HeightKeepsTheGroundLineWhileZooming) {
    root->SetPosition({0.0f, -200.0f, 0.0f});
    camera->SetWorldRoot(root);
    Ends(-1000.0f, 1000.0f);
    camera->SetOrthgraphicSize(284.0f);
    // At half the reference size this is -((0.5 - 1) * -200) = -100. At 568 the bracket becomes 0
    // and so does the height.
    EXPECT_FLOAT_EQ(camera->transform()->position().y, -((284.0f / 568.0f - 1.0f) * -200.0f));
    camera->SetOrthgraphicSize(568.0f);
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 0.0f);
}

TEST_F(BattleCameraTest, FollowsTheLeadOnlyAfterFourIdleSeconds) {
    FixedLead lead;
    camera->SetTarget(&lead);
    Ends(-1000.0f, 1000.0f);
    // The drag starts the idle time anew, so the frames below count from here.
    camera->OnDrag({-60.0f, 0.0f, 0.0f});
    const float start = X();
    Frames(239);  // just under 4 s
    EXPECT_FLOAT_EQ(X(), start);
    EXPECT_EQ(lead.elasticStops, 0);
    // 241 frames in total pass the 4 s mark, while 239 were about 3.98 s.
    Frames(2);
    EXPECT_GT(X(), start);
    EXPECT_GT(lead.elasticStops, 0);
    // Each frame takes 1.5 x frame time of the remaining distance.
    const float before = X();
    Frames(1);
    // One frame covers 1.5 / 60 = 2.5 % of the way left, so the camera slows as it nears the lead.
    // The goal of 500 is far enough from the field's edge for the limits not to interfere.
    EXPECT_NEAR(X(), before + (500.0f - before) * 1.5f / 60.0f, 1e-3f);
    // A zoom restarts the wait.
    camera->Zoom(10.0f);
    // Read after the zoom, which may itself shift the view. The 200 frames that follow are about
    // 3.3 s, still within the wait.
    const float afterZoom = X();
    Frames(200);
    EXPECT_FLOAT_EQ(X(), afterZoom);
}

TEST_F(BattleCameraTest, NoLeadingMonsterLeavesTheViewAlone) {
    FixedLead lead;
    lead.present = false;
    camera->SetTarget(&lead);
    Ends(-1000.0f, 1000.0f);
    const float start = X();
    // 300 frames are 5 s, past the idle time, so the view stays put for lack of a lead and not
    // because of the wait.
    Frames(300);
    EXPECT_FLOAT_EQ(X(), start);
    EXPECT_EQ(lead.elasticStops, 0);
}

TEST_F(BattleCameraTest, ColourMaskTakesItsOwnAlpha) {
    Ends(-1000.0f, 1000.0f);
    camera->SetColorMask(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_TRUE(maskRenderer->gameObject()->activeSelf());
    const eng::Color c = maskRenderer->color();
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    // The alpha of 1.0 passed in is not used; the mask gets 0.225, while the colour channels are
    // taken as given.
    EXPECT_FLOAT_EQ(c.a, 0.225f);
    camera->ClearColorMask();
    EXPECT_FALSE(maskRenderer->gameObject()->activeSelf());
}

}  // namespace
