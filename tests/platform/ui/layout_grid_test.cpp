// The grid layout places children in cells from its start corner along its start axis,
// inside the padding, with the block of used cells placed by the child alignment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "support/manual_clock_options.h"

namespace eng::ui {
namespace {

// A child's rectangle measured from its parent's top-left corner, y downward.
Rect GridFromTopLeft(const RectTransform& child) {
    // The child must have a RectTransform as its parent: the cast is unchecked and the result is
    // used at once.
    auto* parent = static_cast<const RectTransform*>(child.parent());
    Rect pr = parent->rect();
    Rect cr = child.rect();
    Vector3 lp = child.localPosition();
    // Local y points up while the expected tables count down from the top, so x subtracts the
    // parent's left edge and y is taken from its top. With a parent rect whose left is -200 and
    // top is 150, a child at local (-165, 130) whose own rect has x -30 and yMax 10 comes out at
    // (5, 10).
    return {lp.x + cr.x - pr.x, pr.yMax() - (lp.y + cr.yMax()), cr.width, cr.height};
}

// One grid setup and the cell positions it must give. The test passes these settings straight to
// the setters of the same names, so a new case needs no new code. The constraint count is set for
// Flexible cases too, where the expected positions do not follow it: the first case has 2 here but
// three columns.
struct GridCase {
    std::string name;
    Vector2 area;
    Vector2 cell;
    Vector2 spacing;
    // In the order left, right, top, bottom.
    RectOffset padding;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int constraintCount;
    TextAnchor alignment;
    int children;
    // Needs at least as many entries as there are children, because the test indexes it by child
    // number without checking.
    std::vector<Vector2> expected;  // top-left of each child, in child order
};

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of
// GridCase.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

using C = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
using K = GridLayoutGroup::Constraint;

// The start corner changes the order of cells inside the block, not where the block stands; that
// is the alignment's work. In two_columns_from_upper_right the block is 2 * 100 + 10 = 210 wide
// and still begins at the left padding of 5, so the first child goes to the right-hand column at 5
// + 110 = 115.
std::vector<GridCase> GridCases() {
    // Aligned cases place the used block in what the padding leaves. For centred_block two rows
    // take 200 of 300, so y starts at 50. For block_aligned_lower_right the block is 110 by 90,
    // giving x = 300 - 20 - 110 = 170 and y = 200 - 30 - 90 = 80.
    return {
        // 400 wide: (400 - 10 + 10) / 110 = 3 columns; rows go down from the padding.
        {"flexible_rows_from_upper_left",
         {400, 300},
         {100, 50},
         {10, 5},
         {5, 5, 10, 10},
         C::UpperLeft,
         A::Horizontal,
         K::Flexible,
         2,
         TextAnchor::UpperLeft,
         7,
         {{5, 10}, {115, 10}, {225, 10}, {5, 65}, {115, 65}, {225, 65}, {5, 120}}},
        // Two columns filled right to left.
        {"two_columns_from_upper_right",
         {400, 300},
         {100, 50},
         {10, 5},
         {5, 5, 10, 10},
         C::UpperRight,
         A::Horizontal,
         K::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         5,
         {{115, 10}, {5, 10}, {115, 65}, {5, 65}, {115, 120}}},
        // Two rows filled upward, column after column.
        {"two_rows_vertical_from_lower_left",
         {400, 300},
         {100, 50},
         {10, 5},
         {5, 5, 10, 10},
         C::LowerLeft,
         A::Vertical,
         K::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         5,
         {{5, 65}, {5, 10}, {115, 65}, {115, 10}, {225, 65}}},
        // Four columns by two used rows, centred in 400 x 300.
        {"centred_block",
         {400, 300},
         {100, 100},
         {0, 0},
         {0, 0, 0, 0},
         C::UpperLeft,
         A::Horizontal,
         K::Flexible,
         2,
         TextAnchor::MiddleCenter,
         5,
         {{0, 50}, {100, 50}, {200, 50}, {300, 50}, {0, 150}}},
        // Three columns mirrored both ways.
        {"three_columns_from_lower_right",
         {300, 300},
         {50, 50},
         {0, 0},
         {0, 0, 0, 0},
         C::LowerRight,
         A::Horizontal,
         K::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         4,
         {{100, 50}, {50, 50}, {0, 50}, {100, 0}}},
        // Lower-right alignment moves the whole block against the far padding.
        {"block_aligned_lower_right",
         {300, 200},
         {50, 40},
         {10, 10},
         {0, 20, 0, 30},
         C::UpperLeft,
         A::Horizontal,
         K::FixedColumnCount,
         2,
         TextAnchor::LowerRight,
         3,
         {{170, 80}, {230, 80}, {170, 130}}},
    };
}

class GridLayoutTest : public ::testing::TestWithParam<GridCase> {
  protected:
    Runtime runtime_{::testing::ManualClockOptions()};
};

TEST_P(GridLayoutTest, PlacesEveryChildInItsCell) {
    const GridCase& c = GetParam();
    GameObject* root = GameObject::CreateUI("grid");
    root->rectTransform()->SetSizeDelta(c.area);
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(c.cell);
    grid->SetSpacing(c.spacing);
    grid->SetPadding(c.padding);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.constraintCount);
    grid->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < c.children; ++i) {
        // Children are made in index order under the root, and that sibling order decides which
        // cell each one gets.
        GameObject* k = GameObject::CreateUI("k" + std::to_string(i), root->transform());
        k->rectTransform()->SetPivot({0.3f, 0.8f});  // placement must not depend on the pivot
        kids.push_back(k->rectTransform());
    }
    // No frame is ticked in this test, so the positions read below come from this one call, made
    // after the settings and the children are in place.
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    for (int i = 0; i < c.children; ++i) {
        Rect r = GridFromTopLeft(*kids[static_cast<size_t>(i)]);
        SCOPED_TRACE("child " + std::to_string(i));
        // Positions come from sums that involve the fractional pivot, hence an absolute tolerance;
        // the sizes below are compared directly with the cell size.
        EXPECT_NEAR(r.x, c.expected[static_cast<size_t>(i)].x, 1e-3);
        EXPECT_NEAR(r.y, c.expected[static_cast<size_t>(i)].y, 1e-3);
        EXPECT_FLOAT_EQ(r.width, c.cell.x);
        EXPECT_FLOAT_EQ(r.height, c.cell.y);
    }
}

// gtest builds the test names from the case names, which therefore have to be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutTest, ::testing::ValuesIn(GridCases()),
                         [](const auto& info) { return info.param.name; });

class GridSizingTest : public ::testing::Test {
  protected:
    Runtime runtime_{::testing::ManualClockOptions()};
};

TEST_F(GridSizingTest, SkipsInactiveAndIgnoredChildren) {
    GameObject* root = GameObject::CreateUI("grid");
    root->rectTransform()->SetSizeDelta({200, 200});
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 50});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(GameObject::CreateUI("k", root->transform())->rectTransform());
    kids[0]->gameObject()->SetActive(false);
    kids[1]->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // A size unlike the 50 x 50 cell, so that a write by the grid would show in the last check.
    kids[1]->SetSizeDelta({7, 7});
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->rectTransform());
    // With two columns, leaving out two children gives kids 2 and 3 the same x as leaving out
    // none, so this count is what shows that both were dropped.
    EXPECT_EQ(grid->rectChildren().size(), 2u);
    EXPECT_EQ(GridFromTopLeft(*kids[2]).x, 0);
    EXPECT_EQ(GridFromTopLeft(*kids[3]).x, 50);
    EXPECT_EQ(kids[1]->sizeDelta(), (Vector2{7, 7}));  // left alone
}

TEST_F(GridSizingTest, FitterGrowsTheContentToTheUsedRows) {
    // The root gets no size of its own, so the size checked at the end is the fitter's result.
    GameObject* root = GameObject::CreateUI("content");
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 60});
    grid->SetSpacing({4, 10});
    grid->SetPadding({0, 0, 15, 15});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // The fitter sits on the same object as the grid: the grid works out the preferred size from
    // its cells, and the fitter applies it to the rectangle.
    auto* fitter = root->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Seven children in three columns need three rows, the last holding a single cell.
    for (int i = 0; i < 7; ++i) GameObject::CreateUI("k", root->transform());
    // One ordinary frame has to be enough, with no forced rebuild.
    runtime_.Tick(1.0f / 60);
    // Three rows: 15 + 3 * 60 + 2 * 10 + 15; three columns: 3 * 100 + 2 * 4.
    EXPECT_FLOAT_EQ(root->rectTransform()->rect().height, 230);
    EXPECT_FLOAT_EQ(root->rectTransform()->rect().width, 308);
}

}  // namespace
}  // namespace eng::ui
