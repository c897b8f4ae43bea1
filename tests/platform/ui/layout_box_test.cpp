// Vertical and horizontal layout groups: sizes from min/preferred/flexible, child force
// expand, control of the child size, alignment, padding, spacing and order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/manual_clock_options.h"

namespace eng::ui {
namespace {

// Local positions are taken from the pivots with y pointing up, so y is flipped against the
// parent's top edge. With centred pivots in a 200 x 400 parent, an 80 x 50 child at (-50, 155)
// gives x = -50 - 40 + 100 = 10 and y = 200 - (155 + 25) = 20.
Rect FromTopLeft(const RectTransform& child) {
    // The child must have a parent, and that parent must be a RectTransform: the cast does not
    // check.
    auto* parent = static_cast<const RectTransform*>(child.parent());
    Rect pr = parent->rect();
    Rect cr = child.rect();
    Vector3 lp = child.localPosition();
    return {lp.x + cr.x - pr.x, pr.yMax() - (lp.y + cr.yMax()), cr.width, cr.height};
}

struct ChildSetup {
    // -1 stands for a value that is not given.
    float minH = -1, prefH = -1, flexH = -1;
    Vector2 ownSize{80, 40};  // sizeDelta, used when the group does not control the size
};

struct VerticalCase {
    std::string name;
    float height;
    bool controlHeight, expandHeight, controlWidth, expandWidth;
    TextAnchor alignment;
    std::vector<ChildSetup> children;
    std::vector<Rect> expected;  // from the top-left
};

void PrintTo(const VerticalCase& c, std::ostream* os) {
    *os << c.name;
}

// Parent 200 wide; padding left 10, right 10, top 20, bottom 20; spacing 5. Children
// prefer 80 wide unless stated.
std::vector<VerticalCase> Cases() {
    // 400 less 40 of padding, 10 of spacing and 180 of preferred heights leaves 170.
    const float third = 170.0f / 3;  // surplus of the 400-high cases shared by three
    // Each y is the previous y plus that child's height plus 5. With one flexible child the whole
    // surplus goes to it: 100 + 170 = 270, and the next child starts at 75 + 270 + 5 = 350.
    // Aligned to the bottom, the column is 180 + 10 = 190 high and ends at 380, so it starts at
    // 190; across, (180 - 80) / 2 + 10 = 60.
    return {
        {"preferred_heights_stacked",
         400,
         true,
         false,
         true,
         false,
         TextAnchor::UpperLeft,
         {{-1, 50}, {-1, 100}, {-1, 30}},
         {{10, 20, 80, 50}, {10, 75, 80, 100}, {10, 180, 80, 30}}},
        {"force_expand_shares_the_surplus",
         400,
         true,
         true,
         true,
         true,
         TextAnchor::UpperLeft,
         {{-1, 50}, {-1, 100}, {-1, 30}},
         {{10, 20, 180, 50 + third},
          {10, 75 + third, 180, 100 + third},
          {10, 180 + 2 * third, 180, 30 + third}}},
        {"expanded_cells_without_size_control",
         400,
         false,
         true,
         false,
         false,
         TextAnchor::UpperLeft,
         {{-1, -1, -1, {80, 50}}, {-1, -1, -1, {60, 100}}, {-1, -1, -1, {40, 30}}},
         {{10, 20, 80, 50}, {10, 75 + third, 60, 100}, {10, 180 + 2 * third, 40, 30}}},
        {"flexible_child_takes_the_surplus",
         400,
         true,
         false,
         true,
         false,
         TextAnchor::UpperLeft,
         {{-1, 50}, {-1, 100, 1}, {-1, 30}},
         {{10, 20, 80, 50}, {10, 75, 80, 270}, {10, 350, 80, 30}}},
        // Short of space, every child shrinks a third of the way from preferred to min:
        // (150 - 110) / (230 - 110).
        {"shrinks_toward_min",
         150,
         true,
         false,
         true,
         false,
         TextAnchor::UpperLeft,
         {{20, 50}, {20, 100}, {20, 30}},
         {{10, 20, 80, 30},
          {10, 55, 80, 20 + 80.0f / 3},
          {10, 80 + 80.0f / 3, 80, 20 + 10.0f / 3}}},
        // The column sits at the bottom, each child centred across.
        {"aligned_lower_center",
         400,
         true,
         false,
         true,
         false,
         TextAnchor::LowerCenter,
         {{-1, 50}, {-1, 100}, {-1, 30}},
         {{60, 190, 80, 50}, {60, 245, 80, 100}, {60, 350, 80, 30}}},
    };
}

class VerticalLayoutTest : public ::testing::TestWithParam<VerticalCase> {
  protected:
    // As a member the runtime is up before the test body creates its first object, and every test
    // gets a new one.
    Runtime runtime_{::testing::ManualClockOptions()};
};

TEST_P(VerticalLayoutTest, ComputesChildRectangles) {
    const VerticalCase& c = GetParam();
    GameObject* root = GameObject::CreateUI("column");
    // The root has no parent, so its size delta is its size.
    root->rectTransform()->SetSizeDelta({200, c.height});
    auto* group = root->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom.
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    group->SetChildControlHeight(c.controlHeight);
    group->SetChildForceExpandHeight(c.expandHeight);
    group->SetChildControlWidth(c.controlWidth);
    group->SetChildForceExpandWidth(c.expandWidth);
    group->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> kids;
    for (const ChildSetup& s : c.children) {
        GameObject* k = GameObject::CreateUI("k", root->transform());
        // Counts only along an axis the group does not control; otherwise the layout overwrites
        // it.
        k->rectTransform()->SetSizeDelta(s.ownSize);
        auto* e = k->AddComponent<LayoutElement>();
        e->SetMinHeight(s.minH);
        e->SetPreferredHeight(s.prefH);
        e->SetFlexibleHeight(s.flexH);
        // The same for every child, and of no effect where the width is not controlled: there the
        // expected widths are those of ownSize.
        e->SetPreferredWidth(80);
        kids.push_back(k->rectTransform());
    }
    // Lays the tree out on the spot, so the rectangles can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    for (size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        Rect r = FromTopLeft(*kids[i]);
        // The tolerance is for the thirds, which have no exact float value.
        EXPECT_NEAR(r.x, c.expected[i].x, 1e-3);
        EXPECT_NEAR(r.y, c.expected[i].y, 1e-3);
        EXPECT_NEAR(r.width, c.expected[i].width, 1e-3);
        EXPECT_NEAR(r.height, c.expected[i].height, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VerticalLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

class BoxLayoutTest : public ::testing::Test {
  protected:
    Runtime runtime_{::testing::ManualClockOptions()};

    static RectTransform* Child(GameObject* parent, float prefW, float prefH) {
        GameObject* k = GameObject::CreateUI("k", parent->transform());
        auto* e = k->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        return k->rectTransform();
    }
};

TEST_F(BoxLayoutTest, HorizontalRowInReverseSkippingIgnoredAndInactive) {
    GameObject* root = GameObject::CreateUI("row");
    root->rectTransform()->SetSizeDelta({500, 100});
    auto* row = root->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({4, 6, 10, 10});
    row->SetSpacing(2);
    // With expansion off the children keep their preferred widths and the spare room stays empty
    // at the end of the row.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetReverseArrangement(true);
    RectTransform* a = Child(root, 100, 30);
    RectTransform* hidden = Child(root, 100, 30);
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored = Child(root, 100, 30);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // An odd size that the layout would overwrite if it treated this child like the others; it is
    // checked to be unchanged below.
    ignored->SetSizeDelta({11, 11});
    RectTransform* b = Child(root, 50, 90);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    // Reversed: b first, then a.
    EXPECT_EQ(FromTopLeft(*b), (Rect{4, 10, 50, 80}));  // 90 clamped to the inner height
    // x is the left padding, b's width and one spacing: 4 + 50 + 2 = 56. The two skipped children
    // add neither width nor spacing.
    EXPECT_EQ(FromTopLeft(*a), (Rect{56, 10, 100, 30}));
    EXPECT_EQ(ignored->sizeDelta(), (Vector2{11, 11}));
    // As a layout element the row asks for its children plus padding and spacing.
    EXPECT_FLOAT_EQ(row->preferredWidth(), 4 + 100 + 2 + 50 + 6);
    // The tallest child sets the height, and the wish is not cut to the 100 the row really has.
    EXPECT_FLOAT_EQ(row->preferredHeight(), 20 + 90);
}

TEST_F(BoxLayoutTest, NestedGroupsFeedTheirTotalsUpward) {
    GameObject* root = GameObject::CreateUI("outer");
    root->rectTransform()->SetSizeDelta({300, 600});
    auto* outer = root->AddComponent<VerticalLayoutGroup>();
    outer->SetChildForceExpandHeight(false);
    outer->SetSpacing(10);
    GameObject* inner = GameObject::CreateUI("inner", root->transform());
    // This group is a child to the outer one and a parent to x and y, so its own total has to be
    // known before the outer group can place anything.
    auto* innerGroup = inner->AddComponent<VerticalLayoutGroup>();
    innerGroup->SetChildForceExpandHeight(false);
    innerGroup->SetPadding({0, 0, 5, 5});
    RectTransform* x = Child(inner, 10, 40);
    RectTransform* y = Child(inner, 10, 60);
    RectTransform* after = Child(root, 10, 25);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    // The height comes from the inner children and padding: 5 + 40 + 60 + 5 = 110. The width is
    // the full 300, as forced width expansion was left on.
    EXPECT_EQ(FromTopLeft(*inner->rectTransform()), (Rect{0, 0, 300, 110}));
    EXPECT_EQ(FromTopLeft(*x), (Rect{0, 5, 300, 40}));
    EXPECT_EQ(FromTopLeft(*y), (Rect{0, 45, 300, 60}));
    // 110 of the inner group and 10 of spacing put this child at 120.
    EXPECT_EQ(FromTopLeft(*after), (Rect{0, 120, 300, 25}));
}

TEST_F(BoxLayoutTest, HighestPriorityElementWins) {
    GameObject* root = GameObject::CreateUI("column");
    root->rectTransform()->SetSizeDelta({100, 300});
    auto* group = root->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* k = Child(root, 10, 40);
    // A second layout element on the same object, which already has one from Child that prefers
    // 40.
    auto* strong = k->gameObject()->AddComponent<LayoutElement>();
    strong->SetLayoutPriority(5);
    strong->SetPreferredHeight(70);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    EXPECT_FLOAT_EQ(k->rect().height, 70);
    // A disabled element has no say, so the next rebuild falls back to the 40 of the first one.
    strong->SetEnabled(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    EXPECT_FLOAT_EQ(k->rect().height, 40);
}

}  // namespace
}  // namespace eng::ui
