// ScrollSnap over a 200-pixel-wide view of four 200 x 100 cells: pages, wrapping, drags
// and a glide timed on the frame clock.
#include "foundation/ui/scroll_snap.h"

#include <chrono>
#include <vector>

#include "platform/ui/widget_fixture.h"

namespace Brevik::Util {
namespace {

using eng::GameObject;
using eng::Vector2;
using namespace eng::ui;

class ScrollSnapTest : public eng::ui::testing::UiTest {
  protected:
    // The views are children of the canvas and go with it.
    void TearDown() override { eng::Object::DestroyImmediate(canvas_); }

    ScrollSnap* Make(int cells, float viewWidth = 200, bool wrap = false, float cellWidth = 200) {
        view_ = MakeImage("pager", canvas_, {}, {viewWidth, 100})->gameObject();
        content_ = GameObject::CreateUI("content", view_->transform());
        auto* grid = content_->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({cellWidth, 100});
        for (int i = 0; i < cells; ++i)
            GameObject::CreateUI("cell" + std::to_string(i), content_->transform());
        auto* scroll = view_->AddComponent<ScrollRect>();
        scroll->SetContent(content_->rectTransform());
        scroll->SetVertical(false);
        // Lets a test put the content past the ends, such as at -620, without the scroll view
        // pulling it back; only ScrollSnap moves it then.
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        group_ = view_->AddComponent<CanvasGroup>();
        snap_ = view_->AddComponent<ScrollSnap>();
        snap_->wrapAround = wrap;
        snap_->onRelease().AddListener([this](int i) { released_.push_back(i); });
        snap_->onLerpComplete().AddListener([this] { ++completed_; });
        // One frame lays out the cells, so that their sizes are known before a test moves or
        // snaps.
        Frame();
        return snap_;
    }
    // The content moves left to show later pages: with 200-pixel cells page n stands at -200 * n.
    float X() const { return content_->rectTransform()->anchoredPosition().x; }
    void SetX(float x) { content_->rectTransform()->SetAnchoredPosition({x, 0}); }
    // Six frames are about 100 ms, so 20 are about 333 ms, well past a glide that is half done
    // after 100 ms.
    void Glide() { Frame(20); }
    PointerEventData Event(float pressX, float x, Vector2 delta = {}) {
        PointerEventData e;
        e.pressPosition = {pressX, 0};
        e.position = {x, 0};
        e.delta = delta;
        return e;
    }

    GameObject* canvas_ = MakeCanvas("canvas");
    GameObject* view_ = nullptr;
    GameObject* content_ = nullptr;
    CanvasGroup* group_ = nullptr;
    ScrollSnap* snap_ = nullptr;
    std::vector<int> released_;
    int completed_ = 0;
};

TEST_F(ScrollSnapTest, NextOnTheLastPageStaysAndGlidesBack) {
    Make(4);
    snap_->MoveToIndex(3);
    // MoveToIndex jumps: the position is right with no frame in between.
    EXPECT_FLOAT_EQ(X(), -600);
    // Pulled 20 pixels past the last page, so that there is a way to glide back although the page
    // does not change.
    SetX(-620);
    snap_->SnapToNext();
    EXPECT_EQ(released_.back(), 3);
    EXPECT_FALSE(group_->blocksRaycasts()) << "taps pass through while gliding";
    Glide();
    EXPECT_FLOAT_EQ(X(), -600);
    EXPECT_EQ(snap_->CurrentIndex(), 3);
    EXPECT_TRUE(group_->blocksRaycasts());
    EXPECT_EQ(completed_, 1);
}

TEST_F(ScrollSnapTest, PrevOnTheFirstPageWrapsTheLastCellToTheFront) {
    Make(4, 200, true);
    GameObject* last = content_->GetChildObject(3);
    snap_->SnapToPrev();
    // With wrapping, the release reports the raw target, one before page 0; CurrentIndex gives the
    // real page, 3, afterwards.
    EXPECT_EQ(released_.back(), -1);
    Frame(6);
    EXPECT_GT(X(), 0);
    Glide();
    EXPECT_EQ(content_->GetChildObject(0), last);
    EXPECT_EQ(snap_->layoutIndex(), 0);
    // Moving the last cell to the front shifts every cell by one width. The content goes from 200
    // back to 0 to make up for it, so the same cell stays in view.
    EXPECT_FLOAT_EQ(X(), 0) << "the page shown does not jump";
    EXPECT_EQ(snap_->CurrentIndex(), 3);
}

TEST_F(ScrollSnapTest, AllCellsInViewIgnoreWrapAndDoNotMove) {
    // Four cells of 200 pixels fill the 800-pixel view exactly, which leaves one page and nowhere
    // to go. The release is still reported, with page 0.
    Make(4, 800, true);
    snap_->SnapToNext();
    Glide();
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(snap_->CurrentIndex(), 0);
    EXPECT_EQ(released_, (std::vector<int>{0}));
}

TEST_F(ScrollSnapTest, MoveOutsideThePagesReportsTheCurrentOneAndPutsItBack) {
    Make(4);
    snap_->MoveToIndex(2);
    // Halfway between two positions a snap could stop at, so the return to page 2 at -400 is
    // visible.
    SetX(-450);
    for (int bad : {-1, 4, 99}) {
        snap_->MoveToIndex(bad);
        EXPECT_EQ(released_.back(), 2) << bad;
        EXPECT_FLOAT_EQ(X(), -400);
    }
}

TEST_F(ScrollSnapTest, DragsTurnThePageBeyondTheTriggerOrWhenFast) {
    struct Case {
        // Measured against the 200-pixel cell: 8 is 4%, 12 is 6% and 4 is only 2%, where the delta
        // of 40 in one frame decides.
        float offset;  // pixels dragged left of page 0
        Vector2 delta;
        int page;
    };
    // 4% glides back, 6% turns; a fast frame turns even a short drag.
    for (Case c : {Case{8, {2, 0}, 0}, Case{12, {2, 0}, 1}, Case{4, {40, 0}, 1}}) {
        SCOPED_TRACE(c.offset);
        Make(4);
        SetX(-c.offset);
        auto drag = Event(100, 100 - c.offset, c.delta);
        snap_->OnDrag(drag);
        snap_->OnEndDrag(drag);
        Glide();
        EXPECT_EQ(snap_->CurrentIndex(), c.page);
        EXPECT_FLOAT_EQ(X(), -200.0f * c.page);
        // Make builds a new view in each round, so the old one has to go first.
        eng::Object::DestroyImmediate(view_);
    }
}

TEST_F(ScrollSnapTest, AZeroDeltaFrameNeverCountsAsFast) {
    Make(4);
    // A frame time of 0 gives no speed to judge by. The 2-pixel drag, 1% of a cell, then decides
    // alone and stays on page 0, despite the delta of 500.
    runtime_.Tick(0);
    auto drag = Event(100, 98, {500, 0});
    snap_->OnDrag(drag);
    snap_->OnEndDrag(drag);
    Glide();
    EXPECT_EQ(snap_->CurrentIndex(), 0);
}

TEST_F(ScrollSnapTest, SeveralSnapsInOneFrameGlideStraightToTheLast) {
    Make(4);
    snap_->SnapToNext();
    snap_->SnapToNext();
    // Each snap counts on from the target of the one before, not from the position, which has not
    // moved yet. The three calls make one glide, with one completion.
    snap_->SnapToNext();
    Frame(6);
    EXPECT_NEAR(X(), -300, 20) << "half way to page 3 after 100 ms";
    Glide();
    EXPECT_FLOAT_EQ(X(), -600);
    EXPECT_EQ(released_, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completed_, 1);
}

TEST_F(ScrollSnapTest, AClockChangeMidGlideNeitherFreezesNorEndsIt) {
    auto* clock = dynamic_cast<eng::ManualClock*>(&runtime_.clock());
    ASSERT_NE(clock, nullptr);
    for (int hours : {-5, 5}) {
        SCOPED_TRACE(hours);
        Make(4);
        snap_->SnapToNext();
        Frame(3);
        // Moves the calendar time five hours back or forward in the middle of the glide; only the
        // frame clock may count.
        clock->SetUtc(clock->UtcNow() + std::chrono::hours(hours));
        Frame(1);
        EXPECT_TRUE(snap_->isLerping());
        // Four frames are about 67 ms, a third of the glide, so the content should be near -67 if
        // it moves evenly; the bounds leave room for easing.
        EXPECT_LT(X(), -40);
        EXPECT_GT(X(), -160);
        Frame(12);
        EXPECT_FALSE(snap_->isLerping());
        EXPECT_FLOAT_EQ(X(), -200);
        EXPECT_TRUE(group_->blocksRaycasts());
        eng::Object::DestroyImmediate(view_);
    }
}

TEST_F(ScrollSnapTest, NoCellsOrNoCellWidthDoNothing) {
    // Without cells there is no page to go to, and with a width of 0 no position can be turned
    // into a page.
    for (auto [cells, width] : {std::pair{0, 200.0f}, std::pair{4, 0.0f}}) {
        released_.clear();
        Make(cells, 200, true, width);
        snap_->SnapToNext();
        snap_->SnapToPrev();
        snap_->MoveToIndex(1);
        Glide();
        EXPECT_EQ(snap_->CurrentIndex(), 0);
        // Unlike the view that shows all its cells, nothing is reported here, not even the current
        // page.
        EXPECT_TRUE(released_.empty());
        EXPECT_FLOAT_EQ(X(), 0);
        eng::Object::DestroyImmediate(view_);
    }
}

}  // namespace
}  // namespace Brevik::Util
