// ListView: a long list shown through a few recycled cells; reloads, jumps, loop mode,
// snapping and cell identifiers.
#include "platform/ui/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_driver.h"
#include "platform/ui/scroll_rect.h"
#include "support/manual_clock_options.h"

namespace eng::ui {
namespace {

// Tests that reckon time count in these steps: 15 frames are a quarter of a second.
constexpr float kDt = 1.0f / 60;

// A cell that counts the clones made of it (Awake runs once per clone).
class RowCell : public ListViewCell {
  public:
    explicit RowCell(int* created) : created_(created) {}
    // A copy takes over the created_ pointer, so the clones of one template count into the same
    // integer.
    RowCell(const RowCell&) = default;
    void Awake() override { ++*created_; }
    void RefreshCellView() override { ++refreshes; }
    // Keeps the last value the list reported. It starts at -1, and a cell centred in the viewport
    // is expected to get 0.5.
    void UpdatePosition(float p) override { viewportPosition = p; }

    std::string label;
    int refreshes = 0;
    float viewportPosition = -1;

  private:
    // Points at the fixture's counter and is not owned by the cell.
    int* created_;
};

// Rows of `size` (or sizeOf), from one template (or a header template for index 0).
struct Rows : IListViewDataSource {
    // The tests change these fields directly; the list takes up a new count or prefix when the
    // test reloads it.
    int count = 1000;
    float size = 50;
    // When set, this decides each row's size; when empty, all rows have the fixed size above.
    std::function<float(int)> sizeOf;
    std::string prefix = "row";
    RowCell* rowTemplate = nullptr;
    RowCell* headerTemplate = nullptr;
    int asked = 0;
    bool wrongKind = false;

    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int i) override { return sizeOf ? sizeOf(i) : size; }
    // Called by the list when a row needs a cell. The source picks a template, the list hands back
    // a recycled or newly cloned cell of that kind, and the source fills it in.
    ListViewCell* GetCellView(ListView& list, int dataIndex, int) override {
        ++asked;
        RowCell* t = headerTemplate && dataIndex == 0 ? headerTemplate : rowTemplate;
        auto* cell = static_cast<RowCell*>(list.GetCellView(t));
        // Sticky: one mismatch keeps the flag set, so a test can scroll back and forth and check
        // it once at the end.
        wrongKind = wrongKind || cell->cellIdentifier() != t->cellIdentifier();
        // Must be written on each request, because a recycled cell still carries the label of the
        // row it showed before.
        cell->label = prefix + std::to_string(dataIndex);
        return cell;
    }
};

class ListViewTest : public ::testing::Test {
  protected:
    ListViewTest() {
        // Fixes the centre at (960, 540). The drag test gives screen coordinates that rely on it.
        input::Screen::Current().SetResolution(1920, 1080);
        rows_.rowTemplate = MakeTemplate("row");
    }

    RowCell* MakeTemplate(const std::string& id) {
        GameObject* go = GameObject::CreateUI(id + "_template");
        // Hidden before the RowCell is added, so Awake does not run for the template and created_
        // counts clones only.
        go->SetActive(false);  // templates stay hidden
        go->rectTransform()->SetSizeDelta({100, 50});
        auto* cell = go->AddComponent<RowCell>(&created_);
        // The identifier ties a cell to its template; recycled cells are reused only for a
        // template with the same one.
        cell->SetCellIdentifier(id);
        return cell;
    }

    // A 300 x 500 list at the screen's centre (y 290..790), under `parent` when given.
    ListView* MakeList(GameObject* parent = nullptr) {
        GameObject* view = GameObject::CreateUI("list", parent ? parent->transform() : nullptr);
        view->rectTransform()->SetSizeDelta({300, 500});
        if (parent) view->AddComponent<Image>();
        GameObject* content = GameObject::CreateUI("content", view->transform());
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->SetContent(content->rectTransform());
        list_ = view->AddComponent<ListView>();
        list_->SetDataSource(&rows_);
        return list_;
    }

    // Data indices of the shown cells, in order.
    std::vector<int> Shown() const {
        std::vector<int> out;
        // Relies on activeCells being in display order, so in loop mode an index can appear twice.
        for (ListViewCell* c : list_->activeCells()) out.push_back(c->dataIndex());
        return out;
    }
    // Top of a cell relative to the viewport's top, in pixels downward.
    float TopInView(const ListViewCell* cell) const {
        // The cell's top edge goes through world space into the viewport's space, so neither the
        // scrolled content nor a pivot affects the result. It is negative for a cell that begins
        // above the visible area.
        RectTransform* view = scroll_->viewRect();
        RectTransform* rt = cell->rectTransform();
        Vector3 top = rt->TransformPoint({0, rt->rect().yMax(), 0});
        return view->rect().yMax() - view->InverseTransformPoint(top).y;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(kDt);
    }

    Runtime runtime_{::testing::ManualClockOptions()};
    int created_ = 0;
    Rows rows_;
    ScrollRect* scroll_ = nullptr;
    ListView* list_ = nullptr;
};

TEST_F(ListViewTest, ThousandRowsUseOnlyTheVisibleCellsAndReuseThem) {
    MakeList();
    list_->SetLookAheadBefore(50);
    list_->SetLookAheadAfter(50);
    list_->ReloadData();
    // Window [-50, 550): rows 0..10.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(created_, 11);
    EXPECT_EQ(list_->cellsCreated(), created_);

    std::set<std::string> labels;
    const float end = list_->scrollSize();
    // The scroll size is the content less one viewport: 50000 - 500 = 49500.
    EXPECT_FLOAT_EQ(end, 1000 * 50 - 500);
    // A step of 37 is shorter than a row, so no row can be jumped over, and it does not divide 50,
    // so the window stops at many different offsets within a row. The limit of end + 37 makes the
    // last step pass the end.
    for (float p = 0; p <= end + 37; p += 37) {
        list_->SetScrollPosition(p);
        // Read back because the last step asks for more than the end allows.
        const float at = list_->scrollPosition();
        std::vector<int> shown = Shown();
        ASSERT_FALSE(shown.empty());
        for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] + 1);
        // Exactly the rows overlapping [at - 50, at + 550).
        ASSERT_EQ(shown.front(), std::max(0, static_cast<int>(std::floor((at - 50) / 50))));
        // At 74 the window is [24, 624): the first row is floor(24 / 50) = 0 and the last is
        // ceil(624 / 50) - 1 = 12. The max and min hold the result inside the data at both ends,
        // where the look-ahead reaches past it.
        ASSERT_EQ(shown.back(), std::min(999, static_cast<int>(std::ceil((at + 550) / 50)) - 1));
        for (ListViewCell* c : list_->activeCells()) {
            ASSERT_NEAR(TopInView(c), static_cast<float>(c->dataIndex()) * 50 - at, 1e-2);
            labels.insert(static_cast<RowCell*>(c)->label);
        }
    }
    EXPECT_EQ(labels.size(), 1000u);  // every row was shown
    // An unaligned window of 600 touches at most 13 rows of 50, as the rows 0 to 12 at position 74
    // show.
    EXPECT_LE(created_, 13);          // and no more cells than a window holds were made
    EXPECT_EQ(list_->cellsCreated(), created_);
    // Each cell made is either shown or waiting in the pool, so none was lost on the way.
    EXPECT_EQ(list_->activeCellCount() + list_->recycledCellCount(), created_);
}

TEST_F(ListViewTest, FlingThroughFramesRecyclesAsItScrolls) {
    MakeList();
    list_->ReloadData();
    const int made = created_;
    // A positive y velocity scrolls toward later rows.
    scroll_->SetVelocity({0, 20000});
    Frame(120);
    EXPECT_GT(list_->scrollPosition(), 2000);
    std::vector<int> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), static_cast<int>(list_->scrollPosition() / 50));
    // At position 0 ten rows fill the viewport exactly; between two rows an eleventh is partly
    // visible, hence the one extra cell.
    EXPECT_LE(created_, made + 1);
}

TEST_F(ListViewTest, PaddingAndSpacingPlaceTheCells) {
    MakeList();
    list_->SetPadding({5, 15, 20, 30});
    list_->SetSpacing(10);
    rows_.count = 30;
    list_->ReloadData();
    // Spacing lies only between rows, so 30 rows have 29 gaps, and the total is 1840.
    EXPECT_FLOAT_EQ(list_->contentSize(), 20 + 30 * 50 + 29 * 10 + 30);
    for (ListViewCell* c : list_->activeCells()) {
        SCOPED_TRACE(c->dataIndex());
        // Each row starts 50 + 10 = 60 after the one before it, with the first below the top
        // padding of 20.
        EXPECT_NEAR(TopInView(c), 20 + static_cast<float>(c->dataIndex()) * 60, 1e-3);
        Rect r = c->rectTransform()->rect();
        EXPECT_FLOAT_EQ(r.width, 300 - 5 - 15);
        EXPECT_FLOAT_EQ(r.height, 50);
    }
    // Row 7 starts at 20 + 7 * 60 = 440. The window's end is exclusive, so a row that starts
    // exactly at 500 is not shown.
    EXPECT_EQ(Shown().back(), 7);  // row 8 starts at 500
}

TEST_F(ListViewTest, ReloadKeepsOrResetsThePosition) {
    MakeList();
    list_->ReloadData();
    list_->SetScrollPosition(3000);
    const int made = created_;

    // A changed prefix shows that the visible cells were filled again, although the position stays
    // the same.
    rows_.prefix = "new";
    list_->ReloadDataKeepPosition();
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 3000);
    EXPECT_EQ(Shown().front(), 60);
    EXPECT_EQ(static_cast<RowCell*>(list_->activeCells().front())->label, "new60");
    EXPECT_EQ(created_, made);  // the same cells, filled again

    list_->ReloadData();
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 0);
    EXPECT_EQ(Shown().front(), 0);

    // The argument is a fraction of the scroll range, not of the content: half of 49500 is 24750.
    list_->ReloadData(0.5f);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 0.5f * (50000 - 500));
    EXPECT_FLOAT_EQ(list_->normalizedScrollPosition(), 0.5f);

    rows_.count = 20;  // 1000 tall: the kept position is clamped to the new end
    list_->ReloadDataKeepPosition();
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 500);
    EXPECT_EQ(Shown(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

    // An empty source must clear the cells left from the previous load.
    rows_.count = 0;
    list_->ReloadData();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list_->activeCellCount(), 0);
}

TEST_F(ListViewTest, JumpPutsTheCellAtTheTopOrAtAnOffset) {
    MakeList();
    list_->SetPadding({0, 0, 20, 0});
    list_->SetSpacing(10);
    list_->ReloadData();
    list_->JumpToDataIndex(500);
    // The top padding comes before the rows, and each takes 60 with its spacing, so row 500 starts
    // at 30020.
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 20 + 500 * 60);
    ListViewCell* cell = list_->GetCellViewAtDataIndex(500);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(TopInView(cell), 0, 1e-2);

    // The cell's centre at the viewport's centre.
    list_->JumpToDataIndex(200, {.scrollerOffset = 0.5f, .cellOffset = 0.5f});
    cell = list_->GetCellViewAtDataIndex(200);
    ASSERT_NE(cell, nullptr);
    // The top of row 200 lies at 20 + 200 * 60 = 12020. Putting its centre at the viewport's
    // centre scrolls to 12020 + 25 - 250 = 11795, which leaves the top at 225 and the centre at
    // 250.
    EXPECT_NEAR(TopInView(cell) + 25, 250, 1e-2);
    EXPECT_NEAR(static_cast<RowCell*>(cell)->viewportPosition, 0.5f, 1e-4);

    // Row 999 starts at 59960, but the content is 60010 tall, so scrolling stops at 59510.
    list_->JumpToDataIndex(999);  // cannot reach the top: stops at the end
    EXPECT_FLOAT_EQ(list_->scrollPosition(), list_->scrollSize());
    // A negative index is taken as row 0, so the result is that row's start and not position 0.
    list_->JumpToDataIndex(-5);  // the first row, below the top padding
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 20);
}

struct TweenCase {
    const char* name;
    // Null stands for a linear tween.
    ListView::EaseFunction ease;
    // For the out eases this is 1 - (1 - 0.5)^n: 0.75 for the square and 0.875 for the cube.
    float halfway;  // progress at half the duration
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds a parameter to the existing fixture, so the tween cases share its list, rows and helpers.
class ListViewTweenTest : public ListViewTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(ListViewTweenTest, JumpOverADurationFollowsTheEase) {
    MakeList();
    list_->ReloadData();
    int completed = 0;
    list_->JumpToDataIndex(
        100, {.duration = 0.5f, .ease = GetParam().ease, .onComplete = [&] { ++completed; }});
    EXPECT_TRUE(list_->isTweening());
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 0);  // nothing moves before the next frame
    // 15 frames are 0.25 s, half of the 0.5 s duration, so the list should be at 5000 times the
    // eased progress.
    Frame(15);
    EXPECT_NEAR(list_->scrollPosition(), 5000 * GetParam().halfway, 1);
    EXPECT_EQ(completed, 0);
    Frame(16);  // a frame to spare for the sum of frame times
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 5000);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(list_->isTweening());
    EXPECT_EQ(Shown().front(), 100);
    // Further frames after the end must not call the completion again.
    Frame(10);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Eases, ListViewTweenTest,
                         ::testing::Values(TweenCase{"linear", nullptr, 0.5f},
                                           TweenCase{"out_quad", &ListView::EaseOutQuad, 0.75f},
                                           TweenCase{"out_cubic", &ListView::EaseOutCubic, 0.875f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, LoopModeWrapsBothWays) {
    MakeList();
    // The data is exactly as long as the viewport, so without loop mode there would be nothing to
    // scroll.
    rows_.count = 10;  // 500 of rows in a 500 viewport
    list_->SetLoop(true);
    list_->ReloadData();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Loop mode has no ends for the ScrollRect to hold the content to, so its movement is set
    // free.
    EXPECT_EQ(scroll_->movementType(), ScrollRect::MovementType::Unrestricted);

    list_->SetScrollPosition(-75);  // before the first row come the last ones
    // The window is [-75, 425). Row 8 of the copy before covers -100 to -50 and row 9 covers -50
    // to 0; then rows 0 to 7 follow, and row 8 comes again at 400.
    EXPECT_EQ(Shown(), (std::vector<int>{8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NEAR(TopInView(list_->activeCells()[1]), 25, 1e-2);  // row 9

    list_->SetScrollPosition(12345);  // far along: row 6 (345 into the data) on top
    EXPECT_EQ(Shown().front(), 6);
    // The position is reported within one round of the data: 12345 - 24 * 500 = 345, which lies in
    // row 6.
    EXPECT_NEAR(list_->scrollPosition(), 345, 1e-2);

    // A long fling in either direction keeps the content within its bounds.
    const float contentSize = list_->contentSize();
    for (float v : {30000.0f, -30000.0f}) {
        scroll_->SetVelocity({0, v});
        for (int i = 0; i < 120; ++i) {
            Frame();
            float y = scroll_->content()->anchoredPosition().y;
            // However far the fling goes, the content has to be brought back so that it still
            // covers the whole viewport: its offset stays between 0 and the content size less 500.
            ASSERT_GE(y, 0);
            ASSERT_LE(y + 500, contentSize);
            std::vector<int> shown = Shown();
            // Row 0 follows row 9, hence the modulo; a jump in the sequence would mean the wrap
            // skipped or repeated a row.
            for (size_t k = 1; k < shown.size(); ++k) ASSERT_EQ(shown[k], (shown[k - 1] + 1) % 10);
        }
    }
    EXPECT_LE(created_, 12);

    // Loop mode is switched off and the data reloaded, after which the elastic ends return and the
    // content is one copy long again.
    list_->SetLoop(false);  // back to a list with ends
    list_->ReloadData();
    EXPECT_EQ(scroll_->movementType(), ScrollRect::MovementType::Elastic);
    EXPECT_FLOAT_EQ(list_->contentSize(), 500);
}

TEST_F(ListViewTest, LoopJumpTakesTheNearestCopy) {
    MakeList();
    rows_.count = 10;
    list_->SetLoop(true);
    list_->ReloadData();
    // Row 9 can reach the top because the next copy follows it; a list with ends would have no
    // room to scroll at all.
    list_->JumpToDataIndex(9);
    EXPECT_NEAR(list_->scrollPosition(), 450, 1e-3);
    // 0 is one row ahead (wrapping), nine rows back.
    list_->JumpToDataIndex(0, {.duration = 0.2f});
    // Six frames are half of 0.2 s. The short way runs from 450 to 500, so the list should be at
    // 475; the way back to 0 would put it at 225.
    Frame(6);
    EXPECT_NEAR(list_->scrollPosition(), 475, 1);
    // Thirteen frames in total outlast the 0.2 s. The tween ends at 500, which is reported as 0
    // after wrapping.
    Frame(7);
    EXPECT_EQ(Shown().front(), 0);
    EXPECT_NEAR(list_->scrollPosition(), 0, 1e-2);

    list_->JumpToDataIndex(9,
                           {.duration = 0.2f, .loopDirection = ListView::LoopJumpDirection::Down});
    // The nearest copy of row 9 is one row back. The Down direction makes the list go forward from
    // 0 to 450 instead, so halfway is 225.
    Frame(6);  // the long way round, forward
    EXPECT_NEAR(list_->scrollPosition(), 225, 1);
}

TEST_F(ListViewTest, SnapAfterAFlingSelectsTheNearestCellOnce) {
    MakeList();
    list_->SetSnapping(true);
    list_->SetSnapDuration(0.1f);
    list_->ReloadData();
    std::vector<int> snapped;
    ListViewCell* snappedCell = nullptr;
    // Keeps each snapped index, so a second event would show as a second entry and not just
    // overwrite the first.
    list_->onSnapped().AddListener([&](int, int data, ListViewCell* cell) {
        snapped.push_back(data);
        snappedCell = cell;
    });
    float atSnapStart = -1;
    // The tween is switched on when the snap begins, so this catches the position from which the
    // list chose its row.
    list_->onTweeningChanged().AddListener([&](bool on) {
        if (on) atSnapStart = list_->scrollPosition();
    });
    scroll_->SetVelocity({0, 1500});
    // Four seconds leave time for the fling to slow down and for the 0.1 s snap that follows it.
    Frame(240);
    ASSERT_EQ(snapped.size(), 1u);
    ASSERT_GT(atSnapStart, 0);
    // The row whose centre was nearest the viewport's centre when the scroll slowed.
    const int nearest = static_cast<int>(std::lround((atSnapStart + 250 - 25) / 50));
    // At a start position of 1010 the nearest row would be (1010 + 250 - 25) / 50 = 24.7, rounded
    // to 25, and the list would come to rest at 25 * 50 + 25 - 250 = 1025.
    EXPECT_EQ(snapped[0], nearest);
    EXPECT_NEAR(list_->scrollPosition(), static_cast<float>(nearest) * 50 + 25 - 250, 1e-2);
    ASSERT_NE(snappedCell, nullptr);
    EXPECT_EQ(snappedCell->dataIndex(), nearest);
    EXPECT_NEAR(TopInView(snappedCell) + 25, 250, 1e-2);
    Frame(60);
    EXPECT_EQ(snapped.size(), 1u);

    // A move the list makes itself does not snap.
    list_->SetScrollPosition(1234);
    // Ample time for a 0.1 s snap, had the direct move started one.
    Frame(30);
    EXPECT_EQ(snapped.size(), 1u);
}

TEST_F(ListViewTest, SnapAfterAScriptedDrag) {
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->AddComponent<Canvas>();
    EventSystem::current();
    MakeList(canvas);
    list_->SetSnapping(true);
    list_->SetSnapWatchOffset(0);  // the row nearest the top goes to the top
    list_->SetSnapJumpToOffset(0);
    list_->SetSnapCellCenterOffset(0);
    // Without inertia the content stops where the drag leaves it, so the snap starts from the
    // dragged distance alone.
    scroll_->SetInertia(false);
    list_->ReloadData();
    std::vector<int> snapped;
    list_->onSnapped().AddListener([&](int, int data, ListViewCell*) { snapped.push_back(data); });
    // Both points lie inside the list, which covers y 290 to 790. The drag is 132 pixels, or 2.64
    // rows.
    PointerDriver::ForCurrent().Drag({960, 400}, {960, 532}, 6);  // a little over 2 rows up
    DrainInput(runtime_);
    Frame(30);
    ASSERT_EQ(snapped.size(), 1u);
    // With the offsets at 0, a snapped row lies at the top, so the position divided by the row
    // height is its index.
    EXPECT_EQ(snapped[0], std::lround(list_->scrollPosition() / 50));
    EXPECT_NEAR(std::fmod(list_->scrollPosition(), 50.0f), 0, 1e-2);
    EXPECT_GE(snapped[0], 2);
}

TEST_F(ListViewTest, RefreshRedrawsOnlyTheShownCells) {
    MakeList();
    list_->ReloadData();
    list_->SetScrollPosition(2000);  // the first cells are recycled, then reused
    list_->RefreshActiveCellViews();
    // Exactly 1 also shows that scrolling and reusing cells do not call RefreshCellView by
    // themselves.
    for (ListViewCell* c : list_->activeCells()) EXPECT_EQ(static_cast<RowCell*>(c)->refreshes, 1);
    list_->RefreshActiveCellViews();
    for (ListViewCell* c : list_->activeCells()) EXPECT_EQ(static_cast<RowCell*>(c)->refreshes, 2);
}

TEST_F(ListViewTest, CellsAreReusedOnlyForTheirOwnIdentifier) {
    MakeList();
    rows_.headerTemplate = MakeTemplate("header");
    // The header is taller than the rows, so a cell that kept a row's size would be noticed.
    rows_.sizeOf = [](int i) { return i == 0 ? 120.0f : 50.0f; };
    list_->ReloadData();
    // Each pass sends the header out of view and brings it back, so it goes through the pool
    // together with ordinary rows.
    for (int pass = 0; pass < 3; ++pass) {
        list_->SetScrollPosition(5000);
        list_->SetScrollPosition(0);
    }
    EXPECT_FALSE(rows_.wrongKind);
    ListViewCell* header = list_->GetCellViewAtDataIndex(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->cellIdentifier(), "header");
    EXPECT_FLOAT_EQ(header->rectTransform()->rect().height, 120);
    // A header cell reused for a plain row would raise this above one.
    int headers = 0;
    for (ListViewCell* c : list_->activeCells()) headers += c->cellIdentifier() == "header";
    EXPECT_EQ(headers, 1);
}

// A data source that is a component: once destroyed the list stops asking it.
class RowsComponent : public Behaviour, public IListViewDataSource {
  public:
    // The component keeps only a pointer to the template, which belongs to the fixture.
    explicit RowsComponent(RowCell* t) : template_(t) {}
    int GetNumberOfCells(ListView&) override { return 100; }
    float GetCellViewSize(ListView&, int) override { return 50; }
    ListViewCell* GetCellView(ListView& list, int, int) override {
        return list.GetCellView(template_);
    }

  private:
    RowCell* template_;
};

TEST_F(ListViewTest, DestroyedDataSourceIsNotCalled) {
    MakeList();
    GameObject* owner = GameObject::CreateUI("owner");
    auto* source = owner->AddComponent<RowsComponent>(rows_.rowTemplate);
    list_->SetDataSource(source);
    list_->ReloadData();
    EXPECT_EQ(list_->activeCellCount(), 10);
    // Destroys the source while the list still shows its rows. From here on dataSource() has to
    // give null, and a reload must treat the list as empty.
    Object::DestroyImmediate(owner);
    EXPECT_EQ(list_->dataSource(), nullptr);
    list_->ReloadData();
    EXPECT_EQ(list_->numberOfCells(), 0);
    EXPECT_EQ(list_->activeCellCount(), 0);
}

TEST_F(ListViewTest, ACloneScrollsItsOwnContent) {
    MakeList();
    // An unusual value, so that finding it in the clone shows that the setting was copied.
    list_->SetSpacing(7);
    list_->ReloadData();
    GameObject* copy = Object::Instantiate(list_->gameObject());
    auto* copyScroll = copy->GetComponent<ScrollRect>();
    auto* copyList = copy->GetComponent<ListView>();
    // The copied ScrollRect must refer to the copied content; if it still pointed to the
    // original's, the two lists would move together.
    ASSERT_NE(copyScroll->content(), scroll_->content());
    EXPECT_EQ(copyScroll->content()->transform()->parent(), copy->transform());
    EXPECT_FLOAT_EQ(copyList->spacing(), 7);
    EXPECT_EQ(copyList->activeCellCount(), 0);  // showing is not state a copy carries
    Rows other;
    other.rowTemplate = rows_.rowTemplate;
    other.count = 5;
    // The clone gets a source of its own with five rows, while its cells still come from the same
    // template.
    copyList->SetDataSource(&other);
    copyList->ReloadData();
    ASSERT_EQ(copyList->activeCellCount(), 5);
    for (ListViewCell* c : copyList->activeCells())
        EXPECT_EQ(c->transform()->parent(), copyScroll->content());
    // The copies of the original's nine cells became the copy's pool: none made, none stray.
    EXPECT_EQ(copyList->cellsCreated(), 0);
    // Nine copied cells went into the pool and five were taken out again for the new rows, which
    // leaves four.
    EXPECT_EQ(copyList->recycledCellCount(), 4);
    int shownChildren = 0;
    // Pooled cells remain children of the content but inactive, so only the active ones are
    // counted.
    for (Transform* t : copyScroll->content()->children())
        shownChildren += t->gameObject()->activeSelf();
    EXPECT_EQ(shownChildren, 5);
    // The original is untouched: row 8 starts at 8 * 57 = 456 and is visible, while row 9 would
    // start at 513.
    EXPECT_EQ(list_->activeCellCount(), 9);  // 57 apart in 500
}

TEST_F(ListViewTest, HorizontalListRunsLeftToRight) {
    MakeList();
    list_->SetScrollDirection(ListView::ScrollDirection::Horizontal);
    list_->SetPadding({10, 0, 4, 6});
    rows_.size = 100;
    list_->ReloadData();
    // Row 2 runs from 210 to 310 and is cut off by the edge at 300, while row 3 would start beyond
    // it.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));  // 10 + 3 * 100 > 300
    list_->JumpToDataIndex(7);
    EXPECT_FLOAT_EQ(list_->scrollPosition(), 710);
    // Scrolling to later cells moves the content left, so its x is the negative of the scroll
    // position, 10 + 7 * 100.
    EXPECT_FLOAT_EQ(scroll_->content()->anchoredPosition().x, -710);
    ListViewCell* cell = list_->GetCellViewAtDataIndex(7);
    ASSERT_NE(cell, nullptr);
    RectTransform* view = scroll_->viewRect();
    Vector3 left =
        cell->rectTransform()->TransformPoint({cell->rectTransform()->rect().xMin(), 0, 0});
    // The horizontal counterpart of TopInView: the cell's left edge has to meet the viewport's
    // left edge.
    EXPECT_NEAR(view->InverseTransformPoint(left).x - view->rect().xMin(), 0, 1e-2);
    // Across the scroll direction a cell fills the viewport less the padding, here the top and
    // bottom: 490.
    EXPECT_FLOAT_EQ(cell->rectTransform()->rect().height, 500 - 4 - 6);
    // Choosing the direction on the list also sets which axis the ScrollRect may move along.
    EXPECT_TRUE(scroll_->horizontal());
    EXPECT_FALSE(scroll_->vertical());
}

}  // namespace
}  // namespace eng::ui
