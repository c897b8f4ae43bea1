// The layout pass in the frame: what marks a layout dirty, when it is rebuilt (before
// LateUpdate, again before rendering, or at once on request), and ContentSizeFitter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/fields.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/manual_clock_options.h"

namespace eng::ui {
namespace {

// Runs a function in its LateUpdate.
class LateProbe : public Behaviour {
  public:
    // The tests pass lambdas that capture their locals by reference, so frames may run only while
    // the test body is still active.
    explicit LateProbe(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Called without a check, so the function must not be empty; an empty std::function would
    // throw here.
    void LateUpdate() override { fn_(); }

  private:
    std::function<void()> fn_;
};

class LayoutPassTest : public ::testing::Test {
  protected:
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(1.0f / 60);
    }
    // The rebuilder is a service of the Runtime, so this is the instance that the ticked frames
    // use.
    LayoutRebuilder& rebuilder() { return runtime_.Service<LayoutRebuilder>(); }

    // A column that grows to fit its rows: padding 5 top and bottom, spacing 10.
    GameObject* FittedColumn() {
        GameObject* col = GameObject::CreateUI("column");
        // The height starts at 0, so a height seen later was put there by the layout.
        col->rectTransform()->SetSizeDelta({200, 0});
        auto* group = col->AddComponent<VerticalLayoutGroup>();
        // With forced expansion off, the rows keep their preferred heights and the sums in the
        // tests hold.
        group->SetChildForceExpandHeight(false);
        group->SetSpacing(10);
        group->SetPadding({0, 0, 5, 5});
        col->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        return col;
    }
    static LayoutElement* Row(GameObject* parent, float height) {
        auto* e = GameObject::CreateUI("row", parent->transform())->AddComponent<LayoutElement>();
        e->SetPreferredHeight(height);
        // Half the preferred height, so a fit to the minimum gives a different total from a fit to
        // the preferred size.
        e->SetMinHeight(height / 2);
        return e;
    }

    Runtime runtime_{::testing::ManualClockOptions()};
};

TEST_F(LayoutPassTest, FitterFollowsChildrenAddedRemovedAndHidden) {
    GameObject* col = FittedColumn();
    float seenInLateUpdate = -1;
    // Starts from -1, so the check also fails if LateUpdate never ran. Only one frame runs before
    // the value is read, which means the 100 was already in place when that frame reached
    // LateUpdate.
    col->AddComponent<LateProbe>([&] { seenInLateUpdate = col->rectTransform()->rect().height; });
    Row(col, 40);
    Row(col, 40);
    Frame();
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 5 + 40 + 10 + 40 + 5);
    EXPECT_FLOAT_EQ(seenInLateUpdate, 100);  // laid out before LateUpdate

    // Adds the row and one more gap: 100 + 10 + 60 = 170.
    LayoutElement* third = Row(col, 60);  // no call: the group notices its new child
    Frame();
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 170);

    // A hidden row gives up its spacing as well as its height, so the column falls by 70 and not
    // by 60.
    third->gameObject()->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 100);

    // Removes the first 40 row. The 60 row is still a child but inactive, so one row counts: 5 +
    // 40 + 5 = 50.
    Object::Destroy(col->transform()->GetChild(0)->gameObject());
    Frame(2);  // destroyed at the end of the first frame, noticed in the second
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 50);
}

TEST_F(LayoutPassTest, MinSizeFit) {
    GameObject* col = FittedColumn();
    col->GetComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    Row(col, 40);
    Row(col, 60);
    Frame();
    // Row sets each minimum to half the preferred height, so 40 and 60 count as 20 and 30.
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 5 + 20 + 10 + 30 + 5);
}

TEST_F(LayoutPassTest, SteadyFramesDoNotRebuild) {
    GameObject* col = FittedColumn();
    for (int i = 0; i < 5; ++i) Row(col, 30);
    Frame();
    // Taken after the first frame has laid out the new column, so the five frames that follow must
    // add nothing to it.
    const int settled = rebuilder().rebuildCount();
    Frame(5);
    EXPECT_EQ(rebuilder().rebuildCount(), settled);
    // The rows are equally tall, so the column's height cannot reveal the move; the rebuild count
    // does.
    col->transform()->GetChild(2)->SetSiblingIndex(0);  // re-ordering is a change
    Frame();
    EXPECT_GT(rebuilder().rebuildCount(), settled);
}

TEST_F(LayoutPassTest, SetterMarksTheTopmostGroupAndAppliesNextPass) {
    GameObject* col = FittedColumn();
    GameObject* nested = GameObject::CreateUI("nested", col->transform());
    // The nested group has no fitter. Its height is set by the outer column from the preferred
    // height the inner group reports, so a change in the deep row has to travel up through both
    // groups.
    auto* inner = nested->AddComponent<VerticalLayoutGroup>();
    inner->SetChildForceExpandHeight(false);
    LayoutElement* deep = Row(nested, 20);
    LayoutElement* below = Row(col, 10);
    Frame();
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 5 + 20 + 10 + 10 + 5);

    // The setter only marks the layout dirty. The old height is still there on the next line, and
    // the new one arrives with the next frame.
    deep->SetPreferredHeight(70);
    EXPECT_FLOAT_EQ(deep->GetComponent<RectTransform>()->rect().height, 20);  // not yet
    Frame();
    EXPECT_FLOAT_EQ(deep->GetComponent<RectTransform>()->rect().height, 70);
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 100);
    // The row after the nested group moved down with it.
    auto* belowRect = below->GetComponent<RectTransform>();
    // Measures from the column's top down to the row's top: 5 of padding, 70 for the nested group
    // and 10 of spacing make 85.
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().yMax() -
                        (belowRect->localPosition().y + belowRect->rect().yMax()),
                    85);
}

TEST_F(LayoutPassTest, ChangeInLateUpdateIsLaidOutBeforeRendering) {
    GameObject* col = FittedColumn();
    LayoutElement* row = Row(col, 30);
    // Settles the column at the old height first, so the next frame has only the late change to
    // deal with.
    Frame();
    bool grow = false;
    col->AddComponent<LateProbe>([&] {
        if (grow) row->SetPreferredHeight(90);
    });
    float atRender = -1;
    // The hook reads the height in the Render phase. The change is made in LateUpdate, after that
    // frame's earlier pass, so 5 + 90 + 5 = 100 can be seen here only if a second pass ran in
    // between.
    runtime_.AddFrameHook(FramePhase::Render,
                          [&] { atRender = col->rectTransform()->rect().height; });
    grow = true;
    Frame();
    EXPECT_FLOAT_EQ(atRender, 100);
}

TEST_F(LayoutPassTest, ForceRebuildAppliesAtOnce) {
    GameObject* col = FittedColumn();
    Row(col, 40);
    LayoutRebuilder::ForceRebuildLayoutImmediate(col->rectTransform());
    // No frame has run, so the 5 + 40 + 5 comes from the forced call alone.
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 50);
}

TEST_F(LayoutPassTest, FitterSizesATextToItsPreferredSize) {
    GameObject* label = GameObject::CreateUI("label");
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    // With overflow the text stays on one line, so the width grows with the number of characters.
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    text->SetText("abcd");
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    // The expected width takes half the font size for each character: 4 * 0.5 * 20 = 40, and 80
    // once the text has eight.
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 4 * 0.5f * 20);
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().height,
                    TextGenerator::LineHeight(20, nullptr, 1));
    text->SetText("abcdefgh");  // the fitter notices the graphic changed
    Frame();
    EXPECT_FLOAT_EQ(label->rectTransform()->rect().width, 8 * 0.5f * 20);
}

// Templates name these components and set their fields from JSON.
TEST_F(LayoutPassTest, ComponentsAreMadeAndFilledByName) {
    // The types must be registered before Registry::Find can return them by name.
    LayoutRebuilder::RegisterTypes();
    LayoutRebuilder::RegisterTypes();  // idempotent
    GameObject* go = GameObject::CreateUI("grid");
    const reflect::TypeInfo* info = reflect::Registry::Find("GridLayoutGroup");
    ASSERT_NE(info, nullptr);
    Component* c = info->Create(*go);
    // Covers each shape of value in one call: an array for a vector, a name for an enum, a plain
    // number, and a nested object for the padding.
    reflect::SetFields(*c, {{"cellSize", {50, 60}},
                            {"constraint", "FixedColumnCount"},
                            {"constraintCount", 3},
                            {"childAlignment", "MiddleCenter"},
                            {"padding", {{"left", 4}, {"right", 5}, {"top", 6}, {"bottom", 7}}}});
    auto* grid = dynamic_cast<GridLayoutGroup*>(c);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cellSize(), (Vector2{50, 60}));
    EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount(), 3);
    EXPECT_EQ(grid->childAlignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(grid->padding(), (RectOffset{4, 5, 6, 7}));
    // Base fields come from the shared group base.
    Component* v =
        reflect::Registry::Find("VerticalLayoutGroup")->Create(*GameObject::CreateUI("v"));
    // Both fields are set through the derived type's name although the shared base declares them.
    reflect::SetFields(*v, {{"spacing", 12}, {"childForceExpandHeight", false}});
    EXPECT_FLOAT_EQ(dynamic_cast<VerticalLayoutGroup*>(v)->spacing(), 12);
    GameObject* list = GameObject::CreateUI("list");
    // The ScrollRect goes onto the object first, the same order in which the list tests build a
    // ListView.
    reflect::Registry::Find("ScrollRect")->Create(*list);
    Component* lv = reflect::Registry::Find("ListView")->Create(*list);
    reflect::SetFields(*lv,
                       {{"loop", true}, {"snapping", true}, {"scrollDirection", "Horizontal"}});
    EXPECT_TRUE(dynamic_cast<ListView*>(lv)->loop());
    EXPECT_EQ(dynamic_cast<ListView*>(lv)->scrollDirection(),
              ListView::ScrollDirection::Horizontal);
    // An enum name that is not known must throw instead of leaving the old value in place
    // silently.
    EXPECT_THROW(reflect::SetFields(*lv, {{"scrollDirection", "Diagonal"}}), std::exception);
}

// Without a Runtime nothing is queued, but an explicit rebuild still lays out.
TEST(LayoutWithoutRuntime, ForceRebuildStillWorks) {
    // Only a World is created here, so Find has no rebuilder to return, while the static rebuild
    // call still does its work.
    World world;
    GameObject* col = GameObject::CreateUI("column");
    auto* group = col->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    col->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    auto* e = GameObject::CreateUI("row", col->transform())->AddComponent<LayoutElement>();
    e->SetPreferredHeight(40);
    EXPECT_EQ(LayoutRebuilder::Find(), nullptr);
    LayoutRebuilder::ForceRebuildLayoutImmediate(col->rectTransform());
    // No padding or spacing is set, so the height is that of the single row.
    EXPECT_FLOAT_EQ(col->rectTransform()->rect().height, 40);
}

}  // namespace
}  // namespace eng::ui
