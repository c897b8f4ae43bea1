// Carousel over a ListView: empty lists, bounds and wrapping, what it emits and in which
// order, and the selected cell among the live ones.
#include "foundation/ui/carousel.h"

#include <string>
#include <vector>

#include "foundation/ui/indicator.h"
#include "platform/ui/widget_fixture.h"

namespace Brevik::Common {
namespace {

using eng::GameObject;
using eng::Object;
using eng::Vector2;
using namespace eng::ui;

class NumberCell : public CarouselCell<int> {
  public:
    NumberCell() = default;
    NumberCell(const NumberCell&) = default;
    // Keeps the value it was given, so a test can tell which item a live cell stands for.
    void UpdateContent(const int& item) override { shown = item; }
    // -1 means the cell was not filled yet; the items used in these tests are 0 or more.
    int shown = -1;
};

using NumberCarousel = Carousel<int, NumberCell>;

// A 300 x 500 vertical carousel of 100-pixel cells, padded so that the first and the last
// cell can sit at the centre, with both buttons, an empty object and page dots.
class CarouselTest : public eng::ui::testing::UiTest {
  protected:
    // Builds the parts first and the carousel last, then hands them over through its setters.
    // Nothing is selected yet, because the data comes from the individual tests.
    CarouselTest() {
        canvas_ = MakeCanvas("canvas");
        cellBase_ = MakeRect("cell", canvas_, {}, {300, 100});
        cellBase_->AddComponent<Image>();
        cellBase_->AddComponent<NumberCell>();
        GameObject* view = MakeImage("carousel", canvas_, {}, {300, 500})->gameObject();
        GameObject* content = GameObject::CreateUI("content", view->transform());
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->SetContent(content->rectTransform());
        scroll_->SetHorizontal(false);
        list_ = view->AddComponent<ListView>();
        // Half of what the view has beyond one cell: (500 - 100) / 2 = 200 above and below. With
        // less, the end cells could not reach the centre.
        list_->SetPadding({0, 0, 200, 200});
        prev_ = MakeButton("prev", canvas_, {-700, 0});
        next_ = MakeButton("next", canvas_, {700, 0});
        empty_ = MakeRect("empty", canvas_, {0, 400}, {100, 100});
        GameObject* dots = MakeRect("dots", canvas_, {0, -400}, {300, 50});
        GameObject* on = MakeRect("on", dots, {}, {10, 10});
        GameObject* off = MakeRect("off", dots, {}, {10, 10});
        indicator_ = dots->AddComponent<View::Indicator>();
        indicator_->SetDots(on, off);
        carousel_ = view->AddComponent<NumberCarousel>();
        carousel_->SetCellBase(cellBase_);
        carousel_->SetScroller(list_);
        carousel_->SetButtons(prev_, next_);
        carousel_->SetEmptyMessage(empty_);
        carousel_->SetIndicator(indicator_);
    }
    // The rest hangs below the canvas, so destroying it takes the carousel and its cells along at
    // once.
    void TearDown() override { Object::DestroyImmediate(canvas_); }

    // Has to run before UpdateData, because the first selection is emitted during that call and
    // would otherwise be missing from the log. Both streams write to one log, so their order
    // relative to each other can be checked.
    void Listen() {
        carousel_->Initialize();
        subs_.push_back(carousel_->OnSelected().Subscribe(
            [this](const int& v) { log_.push_back("sel:" + std::to_string(v)); }));
        subs_.push_back(carousel_->OnPressed().Subscribe(
            [this](const int& v) { log_.push_back("press:" + std::to_string(v)); }));
    }
    bool Shown(Button* b) const { return b->gameObject()->activeSelf(); }

    GameObject* canvas_;
    GameObject* cellBase_;
    ScrollRect* scroll_;
    ListView* list_;
    Button* prev_;
    Button* next_;
    GameObject* empty_;
    View::Indicator* indicator_;
    NumberCarousel* carousel_;
    std::vector<eng::rx::Subscription> subs_;
    std::vector<std::string> log_;
};

TEST_F(CarouselTest, AnEmptyListShowsTheEmptyObjectAndIgnoresEveryMove) {
    Listen();
    carousel_->UpdateData({}, 0, true);
    Frame();
    EXPECT_TRUE(empty_->activeSelf());
    EXPECT_FALSE(Shown(prev_));
    EXPECT_FALSE(Shown(next_));
    carousel_->Select(3);
    carousel_->SelectNextCell();
    carousel_->SelectPrevCell();
    // Hands the click handler a cell that was never bound to an item, so it has to cope with a
    // click that has no data behind it.
    carousel_->Context().OnCellClicked(cellBase_->GetComponent<NumberCell>());
    Frame(30);
    EXPECT_TRUE(log_.empty());
    // No selection is -1 as an index and null for both the data and the cell.
    EXPECT_EQ(carousel_->SelectedIndex(), -1);
    EXPECT_EQ(carousel_->SelectedData(), nullptr);
    EXPECT_EQ(carousel_->SelectedCellObject(), nullptr);
}

TEST_F(CarouselTest, WithoutLoopTheEndsHoldAndTheButtonsHide) {
    Listen();
    carousel_->UpdateData({10, 20, 30}, 0, true);
    Frame();
    EXPECT_FALSE(empty_->activeSelf());
    EXPECT_FALSE(Shown(prev_));
    EXPECT_TRUE(Shown(next_));
    EXPECT_EQ(indicator_->dotCount(), 3);
    Tap(*next_->gameObject());
    Frame(30);
    EXPECT_TRUE(Shown(prev_));
    EXPECT_TRUE(Shown(next_));
    // The dots take their order from the hierarchy, so selecting item 1 moves the active dot
    // object from sibling 0 to sibling 1.
    EXPECT_EQ(indicator_->dot(0)->transform()->GetSiblingIndex(), 1) << "the active dot moved";
    carousel_->SelectNextCell();
    Frame(30);
    EXPECT_FALSE(Shown(next_));
    // The last item is already selected, so without a loop this does nothing. Select(7) is clamped
    // to index 2, which is also the current one, and the log gains no second "sel:30".
    carousel_->SelectNextCell();
    carousel_->Select(7);
    Frame(30);
    EXPECT_EQ(carousel_->SelectedIndex(), 2);
    EXPECT_EQ(log_, (std::vector<std::string>{"sel:10", "sel:20", "sel:30"}));
    // Below the range the index is clamped to 0, and the list has to scroll back there as well.
    carousel_->Select(-4);
    Frame(30);
    EXPECT_EQ(carousel_->SelectedIndex(), 0);
    EXPECT_NEAR(list_->itemPosition(), 0, 1e-3f);
}

TEST_F(CarouselTest, WithLoopNextFromTheLastWrapsAndTheButtonsStay) {
    // Set before the data arrives, so the list is laid out as a loop from the start.
    list_->SetLoop(true);
    Listen();
    carousel_->UpdateData({10, 20, 30}, 2, true);
    Frame();
    // From index 2 of three items the next one is 0, and the step back from 0 gives 2 again. With
    // a loop there is no end, so both buttons stay visible.
    carousel_->SelectNextCell();
    Frame(30);
    EXPECT_EQ(carousel_->SelectedIndex(), 0);
    carousel_->SelectPrevCell();
    Frame(30);
    EXPECT_EQ(carousel_->SelectedIndex(), 2);
    EXPECT_TRUE(Shown(prev_));
    EXPECT_TRUE(Shown(next_));
    EXPECT_EQ(log_, (std::vector<std::string>{"sel:30", "sel:10", "sel:30"}));
}

TEST_F(CarouselTest, NewItemsAtTheSelectedIndexStillEmitOnce) {
    Listen();
    carousel_->UpdateData({10, 20, 30}, 1, true);
    // The index stays at 1 but the item changes from 20 to 50. Comparing indices alone would miss
    // this, and listeners would keep the old item. No frame is run: the emission happens inside
    // the call.
    carousel_->UpdateData({40, 50, 60}, 1, true);
    EXPECT_EQ(log_, (std::vector<std::string>{"sel:20", "sel:50"}));
    // A shorter list that clamps the index away from the old one emits once too.
    carousel_->UpdateData({70}, 1, true);
    // Index 1 does not exist in a list of one and becomes 0. The size of 3 below shows that the
    // clamping did not emit a second time.
    EXPECT_EQ(log_.back(), "sel:70");
    EXPECT_EQ(log_.size(), 3u);
}

TEST_F(CarouselTest, ATapSelectsBeforeItPresses) {
    Listen();
    carousel_->UpdateData({10, 20, 30, 40}, 0, true);
    Frame(2);
    // Drops the "sel:10" of the initial selection so that the log holds only what the taps cause.
    log_.clear();
    // With item 0 centred, the cell for item 1 lies just below it inside the 500-pixel view, so it
    // is live and can be tapped.
    ListViewCell* second = list_->GetCellViewAtDataIndex(1);
    ASSERT_NE(second, nullptr);
    Tap(*second->gameObject());
    // The selection comes first, so a press listener that reads the selected item already sees the
    // tapped one.
    EXPECT_EQ(log_, (std::vector<std::string>{"sel:20", "press:20"}));
    Frame(30);
    // Tapping the selected cell presses without a new selection.
    log_.clear();
    // The cell is looked up again because scrolling to the new selection may have given item 1 a
    // different cell object.
    Tap(*list_->GetCellViewAtDataIndex(1)->gameObject());
    EXPECT_EQ(log_, (std::vector<std::string>{"press:20"}));
}

TEST_F(CarouselTest, TheSelectedCellIsNoneOnceItLeavesThePool) {
    Listen();
    std::vector<int> items;
    // 30 cells of 100 pixels are far more than the view holds, so cells have to be reused while
    // scrolling.
    for (int i = 0; i < 30; ++i) items.push_back(i * 10);
    carousel_->UpdateData(items, 0, true);
    Frame(2);
    NumberCell* cell = carousel_->SelectedCellObject();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shown, 0);
    // Cell 0 covers 200 to 300 in the content, while the view now begins at 2000, so its cell is
    // no longer live.
    list_->SetScrollPosition(2000);
    Frame(2);
    // Scrolling by position does not select anything. The index stays at 0 while the cell lookup
    // gives null, so callers must check the cell even when an item is selected.
    EXPECT_EQ(carousel_->SelectedIndex(), 0);
    EXPECT_EQ(carousel_->SelectedCellObject(), nullptr);
}

}  // namespace
}  // namespace Brevik::Common
