// What a finger meets on real dialogs: fresh layouts, screen changes, dropdowns near edges
// and inside fading dialogs, Return and back keys, two fingers, a re-enabled event system,
// typed text split across events, lists that load more as they scroll.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// ===== Layout ===================================================================================

TEST_F(UiTest, GroupBelowAFitterPlacesOnlyTheChildrenItHasNow) {
    GameObject* canvas = MakeCanvas("canvas");
    // A fitter that is no layout element over a vertical group: the pass reaches the group
    // only as a controller.
    GameObject* outer = MakeRect("outer", canvas, {}, {400, 100});
    outer->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    GameObject* inner = MakeRect("inner", outer, {}, {400, 600});
    auto* group = inner->AddComponent<VerticalLayoutGroup>();
    // Rows keep their own height of 50, so closing the gap shows up purely as a change of
    // position.
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(MakeRect("row" + std::to_string(i), inner, {}, {400, 50}));
    Frame();
    // The place the third row must take once the second is gone.
    const float secondY = rows[1]->rectTransform()->anchoredPosition().y;

    Object::Destroy(rows[1]);
    Frame();  // freed at the end of this frame
    // The rebuild is asked for on the outer object, so the pass has to come down to the group from
    // above. A group that reused the children gathered in the earlier pass would still reckon with
    // the destroyed row and leave its gap.
    LayoutRebuilder::MarkLayoutForRebuild(outer->rectTransform());
    Frame();
    EXPECT_FLOAT_EQ(rows[2]->rectTransform()->anchoredPosition().y, secondY)
        << "the rows close up over the destroyed one";
    Object::DestroyImmediate(canvas);
}

// A dialog built and laid out this frame: the finger hits what the layout will show.
TEST_F(UiTest, TapOnADialogLaidOutThisFrameHitsTheRightButton) {
    struct Way {
        const char* name;
        bool throughCenterOf;
    };
    // Both ways of aiming are tried, each on a fresh canvas. No Frame() runs between building and
    // tapping, so the layout has to be brought up to date by the tap itself.
    for (Way way : {Way{"centre of the widget", true}, Way{"point on screen", false}}) {
        SCOPED_TRACE(way.name);
        GameObject* canvas = MakeCanvas("canvas");
        GameObject* column = MakeRect("column", canvas, {}, {300, 300});
        auto* group = column->AddComponent<VerticalLayoutGroup>();
        // Controlling and expanding the height splits the 300 tall column into three buttons of
        // 100, centred at 640, 540 and 440 on screen. The point 540 + 100 is therefore the middle
        // of the first.
        group->SetChildControlHeight(true);
        group->SetChildForceExpandHeight(true);
        // The buttons count through pointers into this array, so the canvas is destroyed before
        // the array goes out of scope at the end of each pass.
        int clicks[3] = {0, 0, 0};
        std::vector<Button*> buttons;
        for (int i = 0; i < 3; ++i)
            buttons.push_back(CountingButton("b" + std::to_string(i), column, &clicks[i]));
        if (way.throughCenterOf)
            Tap(*buttons[0]->gameObject());
        else
            TapAt({960, 540 + 100});  // the top third of the column
        EXPECT_EQ(clicks[0], 1);
        // A tap aimed with positions from before the layout could land on a neighbour, so the
        // other two buttons are checked as well.
        EXPECT_EQ(clicks[1] + clicks[2], 0);
        Object::DestroyImmediate(canvas);
    }
}

// ===== Screen ===================================================================================

TEST_F(UiTest, StretchedPanelFollowsARotationNextFrame) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
    panel->rectTransform()->SetAnchorMin({0, 0});
    panel->rectTransform()->SetAnchorMax({1, 1});
    panel->rectTransform()->SetSizeDelta({0, 0});
    Frame();
    EXPECT_FLOAT_EQ(panel->rectTransform()->rect().width, 1920);

    // Nothing but the resolution changes here: no tap and no rebuild request that could refresh
    // the canvas as a side effect.
    input::Screen::Current().SetResolution(1080, 1920);
    Frame();
    const Rect r = panel->rectTransform()->rect();
    // The proportions are compared, not the size, because a canvas scale would change the units
    // but not the ratio of 1920 to 1080.
    EXPECT_NEAR(r.height / r.width, 1920.0f / 1080.0f, 1e-3f) << "nothing raycast, yet it follows";
    Object::DestroyImmediate(canvas);
}

TEST_F(UiTest, CanvasPointTapHitsTheSameWidgetOnEveryScreen) {
    struct ScreenCase {
        int width, height;
    };
    // Two screens share the reference shape of 16:9, one is wider and one is narrower, so both a
    // plain scale and a change of aspect are covered.
    for (ScreenCase s : {ScreenCase{1920, 1080}, ScreenCase{1280, 720}, ScreenCase{2340, 1080},
                         ScreenCase{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        input::Screen::Current().SetResolution(s.width, s.height);
        GameObject* canvas = MakeCanvas("canvas");
        int hit = 0, other = 0;
        // At reference point (1500, 300) and its mirror (420, 300).
        CountingButton("target", canvas, &hit, {1500 - 960, 300 - 540}, {160, 80});
        // Measured from the reference centre (960, 540), the target sits at (540, -240) and this
        // one at (-540, -240). A conversion that flipped x would press this button instead.
        CountingButton("other", canvas, &other, {420 - 960, 300 - 540}, {160, 80});
        Frame();
        // The point is given in reference units and the driver turns it into a position on the
        // current screen, so the same numbers serve all four sizes.
        Finger().TapCanvasPoint(*canvas->GetComponent<Canvas>(), {1500, 300});
        DrainInput(runtime_);
        EXPECT_EQ(hit, 1);
        EXPECT_EQ(other, 0);
        Object::DestroyImmediate(canvas);
    }
}

// ===== Dropdown =================================================================================

class DropdownPlacementTest : public UiTest {
  protected:
    Dropdown* MakeDropdown(GameObject* parent, Vector2 pos, int options) {
        GameObject* go = MakeImage("dropdown", parent, pos, {400, 60})->gameObject();
        auto* dd = go->AddComponent<Dropdown>();
        std::vector<std::string> names;
        for (int i = 0; i < options; ++i) names.push_back("Option " + std::to_string(i));
        dd->AddOptions(names);
        return dd;
    }
    // Everything is compared in screen pixels, so the list, its items and the dropdown can be set
    // against each other whatever they are parented to.
    static Rect ScreenRect(GameObject* go) {
        return RectTransformUtility::ScreenRectOf(*go->rectTransform());
    }
};

TEST_F(DropdownPlacementTest, ListStaysOnScreen) {
    enum class Where { Below, Above, Clamped };
    struct Case {
        const char* name;
        float y;  // of the dropdown, from the screen's centre
        int options;
        Where where;
    };
    // Items are 40 tall. At y = 300 the dropdown's lower edge is at 810, ample for 200 of list. At
    // -480 just 30 pixels remain below, so the list goes above. At -100 there are 410 below and
    // 610 above for 960 of items: neither side will do, yet the screen can hold them all.
    const Case cases[] = {
        {"room below", 300, 5, Where::Below},
        {"near the bottom", -480, 5, Where::Above},
        {"too tall either way", -100, 24, Where::Clamped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* canvas = MakeCanvas("canvas");
        Dropdown* dd = MakeDropdown(canvas, {0, c.y}, c.options);
        Tap(*dd->gameObject());
        ASSERT_TRUE(dd->IsExpanded());
        auto items = dd->items();
        const Rect self = ScreenRect(dd->gameObject());
        // The first item is the topmost and the last the lowest, so these two bound the whole
        // list. The half pixel allowed in the checks absorbs rounding.
        const Rect first = ScreenRect(items.front()), last = ScreenRect(items.back());
        EXPECT_GE(last.yMin(), -0.5f) << "the last item is on screen";
        EXPECT_LE(first.yMax(), 1080.5f) << "the first item is on screen";
        switch (c.where) {
            case Where::Below:
                EXPECT_NEAR(first.yMax(), self.yMin(), 0.5f);
                break;
            case Where::Above:
                EXPECT_NEAR(last.yMin(), self.yMax(), 0.5f);
                break;
            // The list gives up touching the dropdown and rests on the bottom edge of the screen.
            case Where::Clamped:
                EXPECT_NEAR(last.yMin(), 0, 0.5f);
                break;
        }
        // Every item is still a tap target where it is drawn.
        Tap(*items.back());
        // The value starts at 0, so a tap that missed the last item would show here.
        EXPECT_EQ(dd->value(), c.options - 1);
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(DropdownPlacementTest, AListTallerThanTheScreenIsCutToItAndScrolls) {
    GameObject* canvas = MakeCanvas("canvas");
    const int options = 60;  // 2,400 units of items on a 1,080 screen
    Dropdown* dd = MakeDropdown(canvas, {0, 0}, options);
    Tap(*dd->gameObject());
    ASSERT_TRUE(dd->IsExpanded());
    // The open list is looked up by name as a direct child of the dropdown, so renaming or moving
    // it breaks this lookup.
    GameObject* list = dd->transform()->Find("Dropdown List")->gameObject();
    const Rect shown = ScreenRect(list);
    EXPECT_GE(shown.yMin(), -0.5f);
    EXPECT_LE(shown.yMax(), 1080.5f);
    EXPECT_NEAR(shown.height, 1080, 0.5f) << "as tall as the screen allows";
    auto items = dd->items();
    ASSERT_EQ(items.size(), static_cast<size_t>(options));
    // With the first option chosen the list opens at its top, leaving the last item below the
    // visible part.
    EXPECT_LT(ScreenRect(items.back()).yMax(), shown.yMin()) << "the end starts out of view";

    // Drags up bring the end into view; a drag chooses nothing.
    const Vector2 c = shown.center();
    // 2400 - 1080 = 1320 units are hidden and each drag covers 800, so one is not enough and two
    // ask for more than there is. The surplus is what tests the stop at the end.
    for (int i = 0; i < 2; ++i) {
        Drag({c - Vector2{0, 400}, c - Vector2{0, 200}, c, c + Vector2{0, 200}, c + Vector2{0, 400}});
        // Half a second for any movement left over from the drag to settle before the next one or
        // the checks.
        Frame(30);
    }
    EXPECT_TRUE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 0);
    const Rect last = ScreenRect(items.back());
    EXPECT_NEAR(last.yMin(), shown.yMin(), 0.5f) << "scrolled to the end and no further";
    Tap(*items.back());
    EXPECT_EQ(dd->value(), options - 1);

    // Opened again, the chosen item is in view.
    Frame();
    Tap(*dd->gameObject());
    ASSERT_TRUE(dd->IsExpanded());
    // Items and list are fetched again because the earlier pointers belong to the list that closed
    // when an item was chosen.
    items = dd->items();
    list = dd->transform()->Find("Dropdown List")->gameObject();
    const Rect chosen = ScreenRect(items.back());
    // A list that opened at its top again would leave this item 1320 units below the visible part.
    EXPECT_GE(chosen.yMin(), ScreenRect(list).yMin() - 0.5f);
    EXPECT_LE(chosen.yMax(), ScreenRect(list).yMax() + 0.5f);
    Object::DestroyImmediate(canvas);
}

TEST_F(DropdownPlacementTest, ListFadesAndLocksWithItsDialog) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* dialog = MakeImage("dialog", canvas, {}, {800, 600})->gameObject();
    auto* group = dialog->AddComponent<CanvasGroup>();
    Dropdown* dd = MakeDropdown(dialog, {0, 100}, 3);
    Tap(*dd->gameObject());
    ASSERT_TRUE(dd->IsExpanded());
    auto items = dd->items();
    // The dialog starts closing: faded out and no longer interactable.
    group->SetAlpha(0);
    // Interactivity is switched off separately from alpha. The tap that follows aims at item 2
    // while the value is 0, so an accepted choice would be noticed.
    group->SetInteractable(false);
    // The combined alpha takes in the groups above the item, so 0 here shows that the open list
    // still answers to the dialog's group.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(*items[2]), 0) << "the list fades with the dialog";
    Tap(*items[2]);
    EXPECT_EQ(dd->value(), 0) << "a closing dialog's list takes no choice";
    // Moving the dialog moves its open list.
    group->SetAlpha(1);
    group->SetInteractable(true);
    // The list is measured just before and just after the dialog moves, with no frame in between,
    // so it has to move along with the dialog and not catch up later.
    const float before = ScreenRect(items[0]).center().x;
    dialog->rectTransform()->SetAnchoredPosition({200, 0});
    EXPECT_NEAR(ScreenRect(items[0]).center().x - before, 200, 0.5f);
    Object::DestroyImmediate(canvas);
}

// The back key reader of a dialog (reads it in Update).
class BackReader : public Behaviour {
  public:
    // Counts the frames in which the key reads as just pressed, so one press that gets through
    // adds one.
    void Update() override {
        if (input::Input::Current().backKeyDown()) ++presses;
    }
    int presses = 0;
};

TEST_F(DropdownPlacementTest, OneBackPressClosesOneThing) {
    GameObject* canvas = MakeCanvas("canvas");
    // The reader is active for both presses. The open list has to use up the first so that this
    // Update does not see it; with the list closed, the second must arrive here.
    auto* reader = canvas->AddComponent<BackReader>();
    Dropdown* dd = MakeDropdown(canvas, {0, 100}, 3);
    Tap(*dd->gameObject());
    ASSERT_TRUE(dd->IsExpanded());
    // Escape is the key that backKeyDown() reports, so pushing it stands for the back key.
    Input().queue().PushKeyPress(input::KeyCode::Escape);
    DrainInput(runtime_);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(reader->presses, 0) << "the press that closed the list closes nothing else";
    Input().queue().PushKeyPress(input::KeyCode::Escape);
    DrainInput(runtime_);
    EXPECT_EQ(reader->presses, 1);
    Object::DestroyImmediate(canvas);
}

// ===== Input field ==============================================================================

class FieldTest : public UiTest {
  protected:
    FieldTest() {
        canvas_ = MakeCanvas("canvas");
        GameObject* go = MakeImage("name", canvas_, {}, {600, 80})->gameObject();
        field_ = go->AddComponent<InputField>();
        // The listener captures this and records each finished edit in order, so a test can check
        // both how many edits ended and with what text.
        field_->onEndEdit().AddListener([this](const std::string& t) { ends_.push_back(t); });
    }
    // Runs while ends_ is still alive, so should destroying the field end an edit, the listener
    // would still append to a valid vector.
    void TearDown() override { Object::DestroyImmediate(canvas_); }
    // Drains the queue before returning, so the caller can check the effect of the key on its next
    // line.
    void Key(input::KeyCode k) {
        Input().queue().PushKeyPress(k);
        DrainInput(runtime_);
    }
    // Each string becomes a text event in a frame of its own. The frame breaks keep neighbouring
    // events from arriving together, which the split character test relies on. The queue is
    // drained once, after the last event.
    void Type(std::vector<std::string> events) {
        for (auto& e : events) {
            Input().queue().PushText(e);
            Input().queue().PushFrameBreak();
        }
        DrainInput(runtime_);
    }
    GameObject* canvas_;
    InputField* field_;
    std::vector<std::string> ends_;
};

TEST_F(FieldTest, OneReturnEndsOneEdit) {
    Tap(*field_->gameObject());
    Type({"Ada"});
    Key(input::KeyCode::Return);
    EXPECT_EQ(ends_, (std::vector<std::string>{"Ada"}));
    Key(input::KeyCode::Return);  // focuses the field again, ends nothing
    EXPECT_TRUE(field_->isFocused());
    EXPECT_EQ(ends_.size(), 1u);
    // Focusing again kept the text, so the letter is added to "Ada" and the second edit ends with
    // "Adam". Had the extra Return ended an edit as well, ends_ would hold three entries.
    Type({"m"});
    Key(input::KeyCode::Return);
    EXPECT_EQ(ends_, (std::vector<std::string>{"Ada", "Adam"}));
}

TEST_F(FieldTest, CodePointSplitAcrossTextEventsIsOneCharacter) {
    // The limit counts characters, not bytes or events: the two syllables take six bytes over four
    // events. The second event is the hard one, since it finishes the first character and also
    // starts the second.
    field_->SetCharacterLimit(2);
    Tap(*field_->gameObject());
    // "한" is ED 95 9C and "글" EA B8 80; the keyboard hands them over in pieces.
    Type({"\xED\x95", "\x9C\xEA", "\xB8", "\x80"});
    EXPECT_EQ(field_->text(), "\xED\x95\x9C\xEA\xB8\x80");
}

// ===== Fingers and the event system =============================================================

TEST_F(UiTest, ScrollDragBelongsToTheFingerThatBeganIt) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* view = MakeImage("view", canvas, {}, {600, 600})->gameObject();
    GameObject* content = MakeRect("content", view, {}, {600, 3000});
    content->rectTransform()->SetAnchoredPosition({0, -1200});  // a long way to go either way
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->rectTransform());
    scroll->SetHorizontal(false);
    // With inertia off the content moves just when a finger moves it, so the positions can be
    // compared exactly.
    scroll->SetInertia(false);
    const Vector2 c = PointerDriver::CenterOf(*view);
    PointerDriver first = Finger(0), second = Finger(1);
    auto y = [&] { return content->rectTransform()->anchoredPosition().y; };
    // Moves one finger and drains at once, so each move is handled by itself and y() can be read
    // right after it.
    auto step = [&](PointerDriver& f, Vector2 to) {
        f.MoveTo(to);
        DrainInput(runtime_);
    };

    first.Press(c);
    DrainInput(runtime_);
    // The first move to 20 begins the drag, and the next two carry the content the remaining 40.
    for (float dy : {20.0f, 40.0f, 60.0f}) step(first, c + Vector2{0, dy});
    const float start = y();
    EXPECT_FLOAT_EQ(start, -1200 + 40);  // the drag begins past the threshold, at 20

    second.Press(c + Vector2{150, -100});
    DrainInput(runtime_);
    // These steps of 40 are well past the threshold that 20 was enough to cross, so the second
    // finger really is dragging and is being ignored, not just held still.
    for (float dy : {-60.0f, -20.0f, 20.0f}) step(second, c + Vector2{150, dy});
    EXPECT_FLOAT_EQ(y(), start) << "the second finger does not move the first one's drag";
    // The first finger goes from 60 to 90, so the content owes it exactly 30, with nothing added
    // for the second finger's moves.
    step(first, c + Vector2{0, 90});
    EXPECT_FLOAT_EQ(y(), start + 30);

    first.Release();
    DrainInput(runtime_);
    // The second finger goes from 20 to 60 and the content moves by that 40 alone. Measuring from
    // where this finger's own drag began would make the content jump by the distance ignored so
    // far.
    step(second, c + Vector2{150, 60});
    EXPECT_FLOAT_EQ(y(), start + 30 + 40) << "the second finger carries on once the first lifts";
    second.Release();
    DrainInput(runtime_);
    Object::DestroyImmediate(canvas);
}

TEST_F(UiTest, EventSystemOffAndOnInOneHandlerKeepsAnotherFingersDrag) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* track = MakeImage("volume", canvas, {0, -200}, {600, 60})->gameObject();
    auto* slider = track->AddComponent<Slider>();
    Button* refresh = MakeButton("refresh", canvas, {0, 200});
    // Both calls happen inside one click handler, so no frame passes while the event system is
    // off. Turning it off must not by itself drop the other finger's press.
    refresh->onClick().AddListener([] {
        auto& es = EventSystem::current();
        es.SetEnabled(false);  // a short lock while something reloads
        es.SetEnabled(true);
    });
    const Vector2 c = PointerDriver::CenterOf(*track);
    // A finger of its own holds the slider, so the tap on the refresh button can come and go while
    // the drag stays open.
    PointerDriver dragger = Finger(1);
    dragger.Press(c + Vector2{-200, 0});
    DrainInput(runtime_);
    dragger.MoveTo(c + Vector2{-100, 0});
    DrainInput(runtime_);
    Tap(*refresh->gameObject());
    dragger.MoveTo(c + Vector2{200, 0});
    DrainInput(runtime_);
    // The track is 600 wide, so a finger 200 right of its centre is 500 from the left edge, giving
    // about 0.833. A drag lost at the click would have left the value near 200 / 600.
    EXPECT_NEAR(slider->value(), (200.0f + 300) / 600, 1e-3f) << "the drag carried on";
    dragger.Release();
    DrainInput(runtime_);
    Object::DestroyImmediate(canvas);
}

// ===== Lists ====================================================================================

class MoreRowsCell : public ListViewCell {
  public:
    // Declaring the copy constructor suppresses the implicit default one, and
    // AddComponent<MoreRowsCell>() passes no arguments, so this has to be spelled out.
    MoreRowsCell() = default;
    MoreRowsCell(const MoreRowsCell&) = default;
};

// The list is handed a pointer to this object and asks it for counts, sizes and cells. row must be
// set before the first reload, because GetCellView passes it on as the template, and a change to
// count needs a reload to take effect.
struct GrowingRows : IListViewDataSource {
    ListViewCell* row = nullptr;
    int count = 30;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return 50; }
    ListViewCell* GetCellView(ListView& list, int, int) override { return list.GetCellView(row); }
};

TEST_F(UiTest, ListLoadsMoreWhenScrolledToItsEnd) {
    GameObject* canvas = MakeCanvas("canvas");
    // The template is created outside the canvas and kept inactive, so it is neither shown nor
    // removed with the canvas and needs its own destroy at the end.
    GameObject* tmpl = GameObject::CreateUI("row");
    tmpl->SetActive(false);
    GrowingRows rows;
    rows.row = tmpl->AddComponent<MoreRowsCell>();
    GameObject* view = MakeImage("list", canvas, {}, {400, 500})->gameObject();
    GameObject* content = GameObject::CreateUI("content", view->transform());
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->rectTransform());
    auto* list = view->AddComponent<ListView>();
    list->SetDataSource(&rows);
    list->ReloadData();
    int loads = 0;
    // Reloading from inside the scroll listener must not set off a chain of loads. Growing from 30
    // to 60 rows of 50 raises the range in the 500 tall view from 1000 to 2500, so the kept
    // position drops to about 0.4 of it, below the threshold. The cap of 90 rows bounds it in any
    // case.
    list->onScrolled().AddListener([&](float at) {
        if (at < 0.999f || rows.count >= 90) return;
        rows.count += 30;  // the next page arrived
        ++loads;
        list->ReloadDataKeepPosition();
    });
    // Taken before the jump, because the load it sets off makes the scroll size larger.
    const float end = list->scrollSize();
    // Offsets of 1 for both the view and the cell line up their far edges, so the last row rests
    // on the bottom of the view and the list stands at its very end.
    list->JumpToDataIndex(29, {.scrollerOffset = 1, .cellOffset = 1});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(list->numberOfCells(), 60);
    EXPECT_FLOAT_EQ(list->scrollPosition(), end) << "the reload kept the position";
    auto cells = list->activeCells();
    ASSERT_FALSE(cells.empty());
    // Row 29 is still the last one showing: the new rows begin right at the view's lower edge, so
    // keeping the position brings none of them in.
    EXPECT_EQ(cells.back()->dataIndex(), 29);
    Object::DestroyImmediate(canvas);
    Object::DestroyImmediate(tmpl);
}

}  // namespace
}  // namespace eng::ui::testing
