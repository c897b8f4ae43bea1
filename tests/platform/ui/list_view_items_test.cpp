// ListView in item units, as a carousel reads it: the position in items, the item a drag
// settles on, the live cells with their data indices and jumps by item index.
#include <cmath>
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

class Card : public ListViewCell {
  public:
    Card() = default;
    Card(const Card&) = default;
};

struct Cards : IListViewDataSource {
    ListViewCell* card = nullptr;
    int count = 10;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return 100; }
    ListViewCell* GetCellView(ListView& list, int, int) override { return list.GetCellView(card); }
};

// A 300 x 500 vertical list of 100-pixel cards, padded so the first and last can sit at the
// viewport's centre, where the selection is read.
class ListItemsTest : public UiTest {
  protected:
    ListItemsTest() {
        canvas_ = MakeCanvas("canvas");
        tmpl_ = GameObject::CreateUI("card");
        tmpl_->SetActive(false);
        cards_.card = tmpl_->AddComponent<Card>();
        GameObject* view = MakeImage("carousel", canvas_, {}, {300, 500})->gameObject();
        GameObject* content = GameObject::CreateUI("content", view->transform());
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->SetContent(content->rectTransform());
        scroll_->SetHorizontal(false);
        list_ = view->AddComponent<ListView>();
        list_->SetPadding({0, 0, 200, 200});
        list_->SetDataSource(&cards_);
        list_->onValueChanged().AddListener([this](float v) { values_.push_back(v); });
        list_->onSelectionChanged().AddListener([this](int i) { selections_.push_back(i); });
    }
    void TearDown() override {
        Object::DestroyImmediate(canvas_);
        Object::DestroyImmediate(tmpl_);
    }
    // Drags the finger up by `pixels` (toward later items) and lets go.
    void DragBy(float pixels) {
        const Vector2 c = PointerDriver::CenterOf(*scroll_->gameObject());
        Drag({c, c + Vector2{0, 20}, c + Vector2{0, 20 + pixels / 2}, c + Vector2{0, 20 + pixels}});
    }
    void Settle() { Frame(120); }

    GameObject* canvas_;
    GameObject* tmpl_;
    Cards cards_;
    ScrollRect* scroll_;
    ListView* list_;
    std::vector<float> values_;
    std::vector<int> selections_;
};

TEST_F(ListItemsTest, PositionInItemUnits) {
    list_->ReloadData();
    struct Case {
        float pixels;
        float items;
    };
    for (Case c : {Case{0, 0}, Case{50, 0.5f}, Case{100, 1}, Case{250, 2.5f}, Case{730, 7.3f},
                   Case{900, 9}}) {
        SCOPED_TRACE(c.pixels);
        list_->SetScrollPosition(c.pixels);
        EXPECT_NEAR(list_->itemPosition(), c.items, 1e-4f);
        ASSERT_FALSE(values_.empty());
        EXPECT_NEAR(values_.back(), c.items, 1e-4f) << "reported as it changes";
    }
    const size_t reported = values_.size();
    list_->SetScrollPosition(900);
    EXPECT_EQ(values_.size(), reported) << "no report without a change";
}

TEST_F(ListItemsTest, DragSettlesOnOneItemOnce) {
    struct Case {
        const char* name;
        bool snapping;
        float drag;
        int settled;
    };
    const Case cases[] = {
        {"snapping, short of half", true, 240, 2},
        {"snapping, past half", true, 370, 4},
        {"no snapping, where it stops", false, 260, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_->SetSnapping(c.snapping);
        scroll_->SetInertia(false);
        list_->ReloadData();
        selections_.clear();
        DragBy(c.drag);
        Settle();
        EXPECT_EQ(selections_, (std::vector<int>{c.settled}));
        if (c.snapping) {
            EXPECT_NEAR(list_->itemPosition(), static_cast<float>(c.settled), 1e-3f);
        }
    }
}

TEST_F(ListItemsTest, JumpByItemPutsItWhereASnapWouldWithoutASelectionEvent) {
    list_->SetSnapping(true);
    list_->ReloadData();
    list_->JumpToItem(6);
    EXPECT_NEAR(list_->itemPosition(), 6, 1e-4f);
    bool arrived = false;
    list_->JumpToItem(2, 0.3f, [&] { arrived = true; });
    EXPECT_TRUE(list_->isTweening());
    Frame(30);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(list_->itemPosition(), 2, 1e-4f);
    Settle();
    EXPECT_TRUE(selections_.empty()) << "the caller chose the item; no drag settled";
}

TEST_F(ListItemsTest, LiveCellsCarryTheirDataIndices) {
    list_->ReloadData();
    list_->JumpToItem(5);
    auto live = list_->liveCells();
    ASSERT_FALSE(live.empty());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i].cell->dataIndex(), live[i].dataIndex);
        if (i > 0) {
            EXPECT_EQ(live[i].dataIndex, live[i - 1].dataIndex + 1);
        }
    }
    // The selected item's cell is among them (a carousel looks it up there).
    bool found = false;
    for (auto& l : live) found = found || l.dataIndex == 5;
    EXPECT_TRUE(found);
}

TEST_F(ListItemsTest, LoopWrapsPositionsAndSelections) {
    cards_.count = 5;
    list_->SetPadding({});
    list_->SetLoop(true);
    list_->SetSnapping(true);
    scroll_->SetInertia(false);
    list_->ReloadData();
    list_->JumpToItem(4);
    EXPECT_NEAR(list_->itemPosition(), 4, 1e-4f);
    // Half an item on from the last is halfway back to the first.
    list_->SetScrollPosition(list_->scrollPosition() + 50);
    EXPECT_NEAR(list_->itemPosition(), 4.5f, 1e-4f);
    list_->JumpToItem(4);
    DragBy(120);  // one item on from the last: the first
    Settle();
    EXPECT_EQ(selections_, (std::vector<int>{0}));
    EXPECT_NEAR(list_->itemPosition(), 0, 1e-3f);
    for (auto& l : list_->liveCells()) {
        EXPECT_GE(l.dataIndex, 0);
        EXPECT_LT(l.dataIndex, 5);
    }
}

}  // namespace
}  // namespace eng::ui::testing
