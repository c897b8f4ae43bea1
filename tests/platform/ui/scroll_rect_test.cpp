// ScrollRect: normalized position, movement types, inertia, scrollbars, and drags that
// arrive through the event system exactly as a finger's would.
#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/manual_clock_options.h"

namespace eng::ui {
namespace {

// One frame of simulated time. The inertia test integrates its expected motion with this same
// step, so its numbers hold just as long as Frame() ticks by it too.
constexpr float kScrollRectDt = 1.0f / 60;

// Notes where the finger was when the drag began.
class DragStartProbe : public Behaviour, public IBeginDragHandler {
  public:
    void OnBeginDrag(PointerEventData& e) override { start = e.position; }
    // Stays off screen at -1, -1 until a drag begins, so asserting a start above 450 also catches
    // a drag that never began.
    Vector2 start{-1, -1};
};

// A 400 x 300 view at the centre of a 1920 x 1080 screen (x 760..1160, y 390..690) with
// a content as wide as the view and `height` tall, its top at the view's top.
class ScrollRectTest : public ::testing::Test {
  protected:
    // runtime_ is a member, so it is already built when this body runs and the screen, event
    // system and canvas are set up inside a live runtime.
    ScrollRectTest() {
        input::Screen::Current().SetResolution(1920, 1080);
        EventSystem::current();
        canvas_ = GameObject::CreateUI("canvas");
        canvas_->AddComponent<Canvas>();
    }

    // With anchors and pivot at the top, the content's anchored y is the distance scrolled: 0
    // shows the top, and height - 300 shows the bottom. Horizontal scrolling is off, so a test
    // that wants it must turn it on.
    ScrollRect* MakeScroll(float height, ScrollRect::MovementType type) {
        GameObject* view = GameObject::CreateUI("view", canvas_->transform());
        view->rectTransform()->SetSizeDelta({400, 300});
        view->AddComponent<Image>();  // what the finger hits
        GameObject* content = GameObject::CreateUI("content", view->transform());
        RectTransform* c = content->rectTransform();
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({1, 1});
        c->SetPivot({0.5f, 1});
        // The anchors span the view's width, so a width delta of 0 means exactly as wide as the
        // view. Vertically the anchors coincide, so here the second number is the height itself.
        c->SetSizeDelta({0, height});
        c->SetAnchoredPosition({0, 0});
        auto* sr = view->AddComponent<ScrollRect>();
        sr->SetContent(c);
        sr->SetHorizontal(false);
        sr->SetMovementType(type);
        return sr;
    }
    static float Y(const ScrollRect* sr) { return sr->content()->anchoredPosition().y; }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(kScrollRectDt);
    }
    PointerDriver Finger() { return PointerDriver::ForCurrent(); }

    Runtime runtime_{::testing::ManualClockOptions()};
    GameObject* canvas_ = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
    ScrollRect* sr = MakeScroll(1200, ScrollRect::MovementType::Clamped);
    // Normalized position runs against y: 1 is the top and 0 the bottom. At 0.25 the content has
    // moved up (1 - 0.25) * 900 = 675.
    const float hidden = 1200 - 300;
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);  // at the top
    for (float v : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(v);
        sr->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(Y(sr), (1 - v) * hidden, 1e-3);
        EXPECT_NEAR(sr->verticalNormalizedPosition(), v, 1e-5);
    }
    // Horizontally, on a content twice the view's width.
    sr->SetHorizontal(true);
    // The content is re-anchored to the left edge because a stretched one would add its size delta
    // to the view's width. At 800 wide it hides 400, and 0.75 of that moves it 300 to the left,
    // hence the negative x.
    RectTransform* c = sr->content();
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({0, 1});
    c->SetPivot({0, 1});
    c->SetSizeDelta({800, 1200});
    c->SetAnchoredPosition({0, 0});
    sr->SetHorizontalNormalizedPosition(0.75f);
    EXPECT_NEAR(c->anchoredPosition().x, -300, 1e-3);
    EXPECT_NEAR(sr->normalizedPosition().x, 0.75f, 1e-5);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewDoesNotScroll) {
    ScrollRect* sr = MakeScroll(100, ScrollRect::MovementType::Elastic);
    Finger().Drag({960, 500}, {960, 650}, 5);
    DrainInput(runtime_);
    // One second for whatever the elastic pull did to spring back. Nothing is hidden, so the
    // resting place is y = 0 despite the 150 pixel drag.
    Frame(60);
    EXPECT_NEAR(Y(sr), 0, 0.5);
}

TEST_F(ScrollRectTest, ScriptedDragMovesTheContentWithTheFinger) {
    ScrollRect* sr = MakeScroll(1200, ScrollRect::MovementType::Elastic);
    // Without inertia the content stays where the finger left it, which both the exact position
    // below and the rest check at the end depend on.
    sr->SetInertia(false);
    auto* probe = sr->gameObject()->AddComponent<DragStartProbe>();
    std::vector<Vector2> seen;
    sr->onValueChanged().AddListener([&](Vector2 p) { seen.push_back(p); });

    Finger().Drag({960, 450}, {960, 650}, 10);  // upward: the content follows up
    DrainInput(runtime_);
    ASSERT_GT(probe->start.y, 450);  // the drag began past the threshold
    // Travel counts from where the drag began, not from the press at 450. Had it begun at 470, the
    // content would stand at 650 - 470 = 180.
    EXPECT_FLOAT_EQ(Y(sr), 650 - probe->start.y);
    ASSERT_FALSE(seen.empty());
    // The last reported value has to agree with the final position, so listeners are not left one
    // step behind. 900 is the hidden height, 1200 - 300.
    EXPECT_NEAR(seen.back().y, 1 - Y(sr) / 900, 1e-5);

    const float before = Y(sr);
    Finger().Drag({960, 600}, {960, 500}, 5);  // and back down
    DrainInput(runtime_);
    const float after = Y(sr);
    EXPECT_LT(after, before);
    Frame(30);
    EXPECT_EQ(Y(sr), after);  // at rest: no inertia
}

TEST_F(ScrollRectTest, FlingKeepsMovingAfterReleaseThenStops) {
    // 4700 units are hidden, which gives the fling room to die out by itself instead of being
    // stopped by the end of the content.
    ScrollRect* sr = MakeScroll(5000, ScrollRect::MovementType::Elastic);
    Finger().Drag({960, 420}, {960, 660}, 6);
    DrainInput(runtime_);
    const float released = Y(sr);
    ASSERT_GT(sr->velocity().y, 0);
    Frame(10);
    EXPECT_GT(Y(sr), released);
    // Ten seconds. The velocity is compared with exactly 0, so decay alone is not enough: it has
    // to be cut off at some point, and the position must then hold still.
    Frame(600);
    EXPECT_EQ(sr->velocity().y, 0);
    const float rest = Y(sr);
    Frame(5);
    EXPECT_EQ(Y(sr), rest);
}

TEST_F(ScrollRectTest, ClampedNeverPassesTheEnd) {
    ScrollRect* sr = MakeScroll(500, ScrollRect::MovementType::Clamped);  // 200 hidden
    float highest = 0;
    // Tracks the highest position at each report, so an overshoot that is corrected before the
    // drag ends still fails the test.
    sr->onValueChanged().AddListener([&](Vector2) { highest = std::max(highest, Y(sr)); });
    // The finger travels 600 pixels, three times what is hidden.
    Finger().Drag({960, 400}, {960, 1000}, 12);
    DrainInput(runtime_);
    EXPECT_NEAR(Y(sr), 200, 1e-3);
    EXPECT_LE(highest, 200 + 1e-3);
    Finger().Drag({960, 680}, {960, 60}, 12);  // pressed inside the view
    DrainInput(runtime_);
    Frame(30);
    EXPECT_NEAR(Y(sr), 0, 1e-3);
}

TEST_F(ScrollRectTest, ElasticStretchesWithResistanceAndSpringsBack) {
    ScrollRect* sr = MakeScroll(500, ScrollRect::MovementType::Elastic);  // 200 hidden
    auto* probe = sr->gameObject()->AddComponent<DragStartProbe>();
    // Driven step by step instead of with Drag(), because the stretch must be measured while the
    // finger is still down. The same driver later releases that press.
    PointerDriver finger = Finger();
    finger.Press({960, 400});
    for (int i = 1; i <= 12; ++i) finger.MoveTo({960, 400.0f + 50.0f * static_cast<float>(i)});
    DrainInput(runtime_);
    // The moves end at 1000. If the drag began at 450, the finger alone would give 550, and the
    // held position would have to lie between 200 and 450.
    const float pulled = 1000 - probe->start.y;  // where the finger alone would take it
    const float held = Y(sr);
    EXPECT_GT(held, 200);           // past the end...
    EXPECT_LT(held, pulled - 100);  // ...but well short of the finger
    finger.Release();
    DrainInput(runtime_);
    Frame(60);  // a second: ten times the elasticity
    EXPECT_NEAR(Y(sr), 200, 0.5);
}

TEST_F(ScrollRectTest, MouseWheelScrollsBySensitivity) {
    ScrollRect* sr = MakeScroll(1200, ScrollRect::MovementType::Clamped);
    sr->SetScrollSensitivity(10);
    input::Input::Current().SetMousePresent(true);  // a desktop host
    auto& queue = input::Input::Current().queue();
    // The move puts the pointer over the view, and the frame break keeps the wheel event out of
    // that same frame, so it finds the pointer already there.
    queue.PushMouseMove({960, 540});
    queue.PushFrameBreak();
    queue.PushScroll({0, -3});  // wheel toward the user: content moves up
    DrainInput(runtime_);
    Frame();
    EXPECT_NEAR(Y(sr), 30, 1e-3);
    // 100 * 10 asks for 1000 units down from a position of 30, so the clamp has to stop it at 0.
    queue.PushScroll({0, 100});  // far past the top: clamped
    DrainInput(runtime_);
    Frame();
    EXPECT_NEAR(Y(sr), 0, 1e-3);
}

// The content is a column that fits its rows; the ScrollRect reads it after the layout.
TEST_F(ScrollRectTest, FollowsALaidOutContentAsItGrowsAndShrinks) {
    // The height starts at 0 because the fitter will set it from the rows.
    ScrollRect* sr = MakeScroll(0, ScrollRect::MovementType::Clamped);
    RectTransform* content = sr->content();
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Rows keep their preferred height of 60 instead of sharing spare room, which is what makes 20
    // rows come to 1200.
    column->SetChildForceExpandHeight(false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(GameObject::CreateUI("row", content->transform()));
        rows.back()->AddComponent<LayoutElement>()->SetPreferredHeight(60);
    }
    Frame();
    EXPECT_FLOAT_EQ(content->rect().height, 1200);
    sr->SetVerticalNormalizedPosition(0);  // the bottom: 900 up
    EXPECT_NEAR(Y(sr), 900, 1e-3);
    // Inactive rows leave the layout, so 300 units stay hidden. The old position of 900 now lies
    // 600 past the end and must come back to 300.
    for (int i = 10; i < 20; ++i) rows[static_cast<size_t>(i)]->SetActive(false);
    Frame();  // 600 tall now: the clamp brings the bottom back into the view
    EXPECT_FLOAT_EQ(content->rect().height, 600);
    EXPECT_NEAR(Y(sr), 300, 1e-3);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-5);
}

struct InertiaCase {
    bool inertia;
    float timeScale;
};

// GoogleTest needs unique names made of letters, digits and underscores. The cast drops fractions,
// so time scales 0 and 0.5 with the same inertia setting would collide.
std::string InertiaCaseName(const InertiaCase& c) {
    return std::string(c.inertia ? "inertia" : "no_inertia") + "_time_scale_" +
           std::to_string(static_cast<int>(c.timeScale));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InertiaCase. Failures then print the case's name instead of its raw bytes.
void PrintTo(const InertiaCase& c, std::ostream* os) {
    *os << InertiaCaseName(c);
}

class ScrollRectInertiaTest : public ScrollRectTest,
                              public ::testing::WithParamInterface<InertiaCase> {};

TEST_P(ScrollRectInertiaTest, VelocityDecaysByTheDecelerationRate) {
    const InertiaCase c = GetParam();
    runtime_.time().SetTimeScale(c.timeScale);  // scrolling runs on unscaled time
    // At this rate a start of 600 travels about 600 / ln 2, or 866 units, in total, so the content
    // never nears its end and the spring stays out of the numbers.
    ScrollRect* sr = MakeScroll(100000, ScrollRect::MovementType::Elastic);
    sr->SetInertia(c.inertia);
    sr->SetDecelerationRate(0.5f);
    Frame();  // settle the first frame's bookkeeping
    sr->SetVelocity({0, 600});
    float y = Y(sr);
    float v = 600;
    for (int i = 0; i < 3; ++i) {
        Frame();
        // A velocity set by hand is dropped on the next frame, before it moves the content at all.
        if (!c.inertia) {
            EXPECT_EQ(sr->velocity().y, 0);
            EXPECT_EQ(Y(sr), y);
            continue;
        }
        // The order matters: velocity decays first, then moves the content. The first frame gives
        // 600 * 0.5^(1/60), about 593.1, and a step of about 9.89, not 10.
        v *= std::pow(0.5f, kScrollRectDt);
        y += v * kScrollRectDt;
        EXPECT_NEAR(sr->velocity().y, v, 1e-2);
        EXPECT_NEAR(Y(sr), y, 1e-2);
    }
    Frame(60 * 12);  // 600 * 0.5^12 < 1: stopped
    EXPECT_EQ(sr->velocity().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollRectInertiaTest,
                         ::testing::Values(InertiaCase{true, 1}, InertiaCase{true, 0},
                                           InertiaCase{false, 1}),
                         [](const ::testing::TestParamInfo<InertiaCase>& info) {
                             return InertiaCaseName(info.param);
                         });

TEST_F(ScrollRectTest, ScrollbarFollowsAndDrives) {
    ScrollRect* sr = MakeScroll(1200, ScrollRect::MovementType::Clamped);
    GameObject* barObject = GameObject::CreateUI("bar", canvas_->transform());
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    sr->SetVerticalScrollbar(bar);
    Frame();
    EXPECT_NEAR(bar->size(), 300.0f / 1200, 1e-5);
    EXPECT_NEAR(bar->value(), 1, 1e-5);
    // The bar moves the content at once, with no frame in between: half of the 900 hidden units.
    // In the other direction a frame runs before the bar is read.
    bar->SetValue(0.5f);
    EXPECT_NEAR(Y(sr), 450, 1e-3);
    sr->SetVerticalNormalizedPosition(0.25f);
    Frame();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5);
}

}  // namespace
}  // namespace eng::ui
