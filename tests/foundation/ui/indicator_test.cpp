// Page dots: how many show, which one is marked, and that surplus dots are kept.
#include "foundation/ui/indicator.h"

#include "foundation/ui/toggle_indicator.h"
#include "platform/ui/widget_fixture.h"

namespace Brevik::Common::View {
namespace {

using eng::GameObject;

// Builds rows of dots under a bare canvas and calls the indicators directly, without running
// frames. Two numbers are compared throughout: how many dots an indicator holds, and how many of
// those are active. They differ as soon as the count shrinks, because surplus dots are hidden and
// kept.
class IndicatorTest : public eng::ui::testing::UiTest {
  protected:
    void TearDown() override { eng::Object::DestroyImmediate(canvas_); }
    int ShownDots(const Indicator& ind) const {
        int n = 0;
        for (int i = 0; i < ind.dotCount(); ++i) n += ind.dot(i)->activeSelf() ? 1 : 0;
        return n;
    }
    GameObject* canvas_ = MakeCanvas("canvas");
};

TEST_F(IndicatorTest, DotsFollowTheCountAndTheSurplusIsKept) {
    GameObject* row = MakeRect("row", canvas_, {}, {300, 20});
    GameObject* on = MakeRect("on", row, {}, {10, 10});
    GameObject* off = MakeRect("off", row, {}, {10, 10});
    auto* ind = row->AddComponent<Indicator>();
    ind->SetDots(on, off);
    struct Case {
        int count, listed, shown;
        bool activeShown;
    };
    // The list starts with the two given dots, so a count of 1 hides one of them, and 0 hides the
    // marked one too. Going to 5 adds three copies; going down to 2 and up to 4 reuses those, so
    // the list stays at 5.
    for (Case c : {Case{1, 2, 1, true}, Case{0, 2, 0, false}, Case{5, 5, 5, true},
                   Case{2, 5, 2, true}, Case{4, 5, 4, true}}) {
        SCOPED_TRACE(c.count);
        ind->Initialize(c.count);
        EXPECT_EQ(ind->dotCount(), c.listed);
        EXPECT_EQ(ShownDots(*ind), c.shown);
        EXPECT_EQ(on->activeSelf(), c.activeShown);
        EXPECT_EQ(row->childCount(), c.listed) << "copies go under the dots' parent";
    }
    ind->SetSelectedIndex(3);
    // Selection moves the "on" dot itself to the chosen place among its siblings.
    EXPECT_EQ(on->transform()->GetSiblingIndex(), 3);
}

TEST_F(IndicatorTest, ToggleItemsShowOneActiveViewAndNoneOutsideTheList) {
    GameObject* row = MakeRect("row", canvas_, {}, {300, 20});
    auto makeTip = [&](GameObject* parent) {
        GameObject* tip = MakeRect("tip", parent, {}, {10, 10});
        auto* item = tip->AddComponent<ToggleIndicatorItem>();
        // Created before the inactive view, which makes it child 0; activeOf below relies on that.
        GameObject* active = MakeRect("active", tip, {}, {10, 10});
        GameObject* inactive = MakeRect("inactive", tip, {}, {10, 10});
        item->SetViews(active, inactive);
        return item;
    };
    ToggleIndicatorItem* first = makeTip(row);
    auto* ind = row->AddComponent<ToggleIndicator>();
    ind->SetBaseTip(first);
    // Called by hand after the base tip is set, and before the items are made from it.
    ind->Awake();
    ind->Initialize(3);
    ASSERT_EQ(ind->itemCount(), 3);
    auto activeOf = [&](int k) {
        return ind->item(k)->gameObject()->transform()->GetChild(0)->gameObject()->activeSelf();
    };
    ind->SetSelectedIndex(1);
    EXPECT_FALSE(activeOf(0));
    EXPECT_TRUE(activeOf(1));
    EXPECT_FALSE(activeOf(2));
    // Index 9 is outside the three items: no exception and no clamping to the last one, just no
    // active view.
    ind->SetSelectedIndex(9);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(activeOf(k)) << k;
    ind->Initialize(1);
    EXPECT_EQ(ind->itemCount(), 3);
    EXPECT_FALSE(ind->item(2)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Brevik::Common::View
