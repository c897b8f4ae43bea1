// Gauges: the bar for a value, eased changes and the level-up fill of GaugeView, also when
// something else changes the value or destroys the gauge meanwhile.
#include <vector>

#include "foundation/ui/gauge_view.h"
#include "platform/task/task.h"
#include "platform/tween/dotween.h"
#include "platform/ui/widget_fixture.h"

namespace Brevik::Utility {
namespace {

using eng::GameObject;
using namespace eng::ui;

// A 200-pixel container with a bar; changes take 0.25 s, linear.
class GaugeTest : public eng::ui::testing::UiTest {
  protected:
    // Wires a gauge and a level text to one view, with the bar starting 0 wide in its 200-pixel
    // container. Linear easing over 0.25 seconds makes mid-change values predictable. Neither the
    // gauge nor the view is initialised here, so each test sets its own range and start value, and
    // one test relies on the gauge never having had a range.
    GaugeTest() {
        canvas_ = MakeCanvas("canvas");
        container_ = MakeRect("gauge", canvas_, {}, {200, 20});
        bar_ = MakeImage("bar", container_, {}, {0, 20});
        gauge_ = container_->AddComponent<Gauge>();
        gauge_->SetEase(eng::tween::Ease::Linear, 0.25f);
        gauge_->SetParts(container_->rectTransform(), bar_->gameObject()->rectTransform());
        text_ = MakeRect("level", canvas_, {0, 50}, {100, 30})->AddComponent<Text>();
        view_ = container_->AddComponent<GaugeView>();
        view_->SetParts(gauge_, text_);
        sub_ = view_->OnLevelUp().Subscribe([this](const unsigned& l) { levels_.push_back(l); });
    }
    // A test that destroys the canvas itself sets the pointer to null, and then there is nothing
    // left to do here.
    void TearDown() override {
        if (canvas_) eng::Object::DestroyImmediate(canvas_);
    }
    // The right edge of the bar, from 0 when empty to 200 when full.
    float BarX() const { return bar_->gameObject()->rectTransform()->offsetMax().x; }
    // Twenty frames outlast one 0.25 second change.
    void Ease() { Frame(20); }

    GameObject* canvas_;
    GameObject* container_;
    Image* bar_;
    Gauge* gauge_;
    Text* text_;
    GaugeView* view_;
    eng::rx::Subscription sub_;
    std::vector<unsigned> levels_;
};

TEST_F(GaugeTest, ANeverInitialisedGaugeIsEmptyForEveryValue) {
    for (float v : {0.0f, 0.5f, 1.0f, 7.0f}) {
        gauge_->SetImmediateValue(v);
        EXPECT_FLOAT_EQ(BarX(), 0) << v;
    }
}

TEST_F(GaugeTest, TheBarSpansTheContainerInsideASlicedBarsBorders) {
    bar_->SetSprite(
        std::make_shared<Sprite>("bar", eng::Vector2{40, 20}, eng::Vector4{10, 0, 10, 0}));
    bar_->SetType(Image::Type::Sliced);
    // The parts are handed over again now that the bar has a sliced sprite, so the gauge works
    // with its borders.
    gauge_->SetParts(container_->rectTransform(), bar_->gameObject()->rectTransform());
    gauge_->Initialize(0, 1, 0);
    struct Case {
        float value, x;
    };
    // The borders take 10 + 10 pixels and the value fills the remaining 180: 0.5 gives 20 + 0.5 *
    // 180 = 110. A value of 0 gives 0, not the 20 of the bare borders. Values outside the range
    // are held to its ends, so -1 acts as 0 and 3 as 1.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0.5f, 110}, Case{1, 200}, Case{3, 200}}) {
        gauge_->SetImmediateValue(c.value);
        EXPECT_FLOAT_EQ(BarX(), c.x) << c.value;
    }
}

TEST_F(GaugeTest, AValueEasesAndCompletesOnce) {
    gauge_->Initialize(0, 1, 0);
    int completed = 0;
    auto s = gauge_->OnComplete().Subscribe([&](const eng::rx::Unit&) { ++completed; });
    gauge_->SetValue(0.5f);
    Frame(8);
    // Wide bounds: the value must have left 0 without yet reaching 0.5, so the next SetValue
    // surely interrupts a running change.
    EXPECT_GT(gauge_->Value(), 0.1f);
    EXPECT_LT(gauge_->Value(), 0.45f);
    gauge_->SetValue(1);  // kills the first change: it never completes
    Ease();
    EXPECT_FLOAT_EQ(gauge_->Value(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(BarX(), 200);
}

TEST_F(GaugeTest, TargetAtOrBelowTheLevelEasesWithoutLevelUps) {
    // Level 4 of at most 10, bar at 0.2. The target level 3 is lower, so the level text stays at 4
    // and the bar alone moves.
    view_->Initialize(4, 10, 0.2f);
    auto task = view_->UpdateGaugeAsync(3, 0.7f);
    Ease();
    ASSERT_EQ(task.status(), eng::TaskStatus::Succeeded);
    EXPECT_TRUE(levels_.empty());
    EXPECT_FLOAT_EQ(gauge_->Value(), 0.7f);
    EXPECT_EQ(text_->text(), "4");
    ASSERT_NE(gauge_->focus(), nullptr);
    EXPECT_FALSE(gauge_->focus()->gameObject()->activeSelf()) << "the marker goes at the end";
}

TEST_F(GaugeTest, LevelUpsPastTheMaximumKeepTheBarFull) {
    view_->Initialize(1, 3, 0.2f);
    std::vector<float> afterLevelUp;
    // Reads the gauge inside the event, so it also fixes the order: the bar has been emptied by
    // the time listeners hear of the new level.
    auto s = view_->OnLevelUp().Subscribe(
        [&](const unsigned&) { afterLevelUp.push_back(gauge_->Value()); });
    auto task = view_->UpdateGaugeAsync(4, 0.5f);
    Frame(120);
    ASSERT_EQ(task.status(), eng::TaskStatus::Succeeded);
    // From level 1 with a maximum of 3, a target of 4 still reports every step. Reaching 2 empties
    // the bar for the next fill; at 3 and 4 it stays at 1.
    EXPECT_EQ(levels_, (std::vector<unsigned>{2, 3, 4}));
    EXPECT_EQ(afterLevelUp, (std::vector<float>{0, 1, 1})) << "empties below the maximum only";
    EXPECT_EQ(text_->text(), "4");
    EXPECT_FLOAT_EQ(gauge_->Value(), 0.5f) << "eases down from full at the end";
}

TEST_F(GaugeTest, AnOutsideValueMidUpdateIsWhatTheTaskWaitsFor) {
    view_->Initialize(1, 10, 0);
    auto task = view_->UpdateGaugeAsync(1, 0.8f);
    Frame(5);
    // Replaces the change the task had started. The task does not fail or restore 0.8; it ends
    // with the newer change, at 0.3.
    gauge_->SetValue(0.3f);
    Ease();
    ASSERT_EQ(task.status(), eng::TaskStatus::Succeeded);
    EXPECT_FLOAT_EQ(gauge_->Value(), 0.3f);
}

TEST_F(GaugeTest, DestroyedMidUpdateEndsTheTaskCancelled) {
    // The first round destroys the gauge alone, with the view still alive; the second takes the
    // whole canvas. The order matters, because nothing is left to rebuild after the second.
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        view_->Initialize(1, 10, 0);
        auto task = view_->UpdateGaugeAsync(3, 0.5f);
        Frame(5);
        if (whole) {
            eng::Object::Destroy(canvas_);
            canvas_ = nullptr;
        } else {
            eng::Object::Destroy(gauge_);
        }
        Frame(30);
        EXPECT_EQ(task.status(), eng::TaskStatus::Canceled);
        if (!whole) {
            // A fresh gauge for the next round.
            gauge_ = container_->AddComponent<Gauge>();
            gauge_->SetEase(eng::tween::Ease::Linear, 0.25f);
            gauge_->SetParts(container_->rectTransform(), bar_->gameObject()->rectTransform());
            // The view still refers to the destroyed gauge until it is given the new one.
            view_->SetParts(gauge_, text_);
        }
    }
}

}  // namespace
}  // namespace Brevik::Utility
