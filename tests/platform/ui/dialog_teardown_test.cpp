// A small dialog closed from each of its own handlers, at once and at the end of the frame,
// driven by a finger: nothing is touched after it is gone, and the next dialog works.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Runs a function on pointer down (a row, a card, anything that reacts on touch).
class OnDown : public Behaviour, public IPointerDownHandler {
  public:
    // Declaring the copy constructor suppresses the implicit default one, so it has to be asked
    // for by name.
    OnDown() = default;
    OnDown(const OnDown&) = default;
    void OnPointerDown(PointerEventData&) override {
        // An empty std::function throws when called, hence the check. The function may destroy the
        // object this handler sits on, so nothing may follow the call here.
        if (fn) fn();
    }
    std::function<void()> fn;
};

class DialogRow : public ListViewCell {
  public:
    DialogRow() = default;
    DialogRow(const DialogRow&) = default;
};

struct DialogRows : IListViewDataSource {
    // Has to be set before the first reload of a list; SetUp does that, ahead of any Open.
    ListViewCell* row = nullptr;
    // 30 rows of 60 make 1800 units against a list 300 high: five rows fill it and the rest has to
    // be scrolled to.
    int count = 30;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return 60; }
    ListViewCell* GetCellView(ListView& list, int, int) override { return list.GetCellView(row); }
};

enum class Closer {
    Ok,
    Cancel,
    Mask,
    EndEditByTap,
    EndEditByReturn,
    Typed,
    Chosen,
    RowDown,
    Scrolled
};

struct CloseCase {
    const char* name;
    Closer closer;
    // True destroys the dialog inside the handler, while its event is still being delivered; false
    // leaves it to the end of the frame.
    bool immediate;
    // GoogleTest finds this by argument-dependent lookup and prints the name of a failing case
    // instead of its bytes.
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class DialogTeardownTest : public UiTest, public ::testing::WithParamInterface<CloseCase> {
  protected:
    struct Dialog {
        // Turns false once the object is destroyed, which is how the handlers and the test tell
        // that the dialog is gone. The raw pointers below go stale at that moment.
        Ref<GameObject> root;
        Button* mask = nullptr;
        ListView* list = nullptr;
        ScrollRect* scroll = nullptr;
        InputField* input = nullptr;
        Dropdown* dropdown = nullptr;
        Button* ok = nullptr;
        Button* cancel = nullptr;
    };

    DialogTeardownTest() {
        screen_ = MakeCanvas("screen");
        // The button spans 550 to 850 right of the centre, beyond the panel's edge at 400, so only
        // the full-screen mask of a dialog covers it.
        CountingButton("behind", screen_, &behind_, {700, 400}, {300, 150});
    }
    void TearDown() override {
        // The screen goes first and takes any dialog left on it along, so no list remains that
        // could ask rows_ for the template destroyed next.
        Object::DestroyImmediate(screen_);
        Object::DestroyImmediate(rowTemplate_);
    }

    Dialog Open() {
        Dialog d;
        GameObject* root = GameObject::CreateUI("dialog", screen_->transform());
        RectTransform* rrt = root->rectTransform();
        // Anchors at opposite corners and a zero size delta stretch the root over the whole
        // canvas, so a tap beside the panel lands on the mask.
        rrt->SetAnchorMin({0, 0});
        rrt->SetAnchorMax({1, 1});
        rrt->SetSizeDelta({0, 0});
        root->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
        d.root = root;
        d.mask = root->AddComponent<Button>();
        // The panel has no handler of its own, so a tap on its bare area bubbles up to the mask
        // button on the root.
        MakeImage("panel", root, {0, 0}, {800, 900});
        auto* title = MakeRect("title", root, {0, 400}, {600, 60})->AddComponent<Text>();
        title->SetText("Rename");
        title->SetRaycastTarget(false);

        GameObject* view = MakeImage("list", root, {0, 180}, {600, 300})->gameObject();
        GameObject* content = GameObject::CreateUI("content", view->transform());
        d.scroll = view->AddComponent<ScrollRect>();
        d.scroll->SetContent(content->rectTransform());
        d.scroll->SetHorizontal(false);
        d.list = view->AddComponent<ListView>();
        d.list->SetDataSource(&rows_);
        // The reload works from rows_, so the data source has to be set by now.
        d.list->ReloadData();

        GameObject* field = MakeImage("name", root, {0, -60}, {600, 80})->gameObject();
        d.input = field->AddComponent<InputField>();
        d.input->SetTextComponent(MakeRect("Text", field, {}, {600, 80})->AddComponent<Text>());
        // The text covers the field exactly; left as a target it would take the press in place of
        // the field's own image.
        d.input->textComponent()->SetRaycastTarget(false);

        GameObject* dd = MakeImage("sort", root, {0, -180}, {600, 70})->gameObject();
        d.dropdown = dd->AddComponent<Dropdown>();
        d.dropdown->AddOptions(std::vector<std::string>{"Level", "Rarity", "Newest"});

        d.ok = CountingButton("ok", root, &okClicks_, {-150, -350});
        d.cancel = MakeButton("cancel", root, {150, -350});
        Frame();
        return d;
    }

    void Close(const Dialog& d, bool immediate) {
        // Counting here exposes a handler that fires twice: the test expects exactly one close.
        ++closes_;
        if (immediate)
            Object::DestroyImmediate(d.root.get());
        else
            Object::Destroy(d.root.get());
    }

    void Type(const std::string& text) {
        Input().queue().PushText(text);
        DrainInput(runtime_);
    }
    void Press(input::KeyCode key) {
        Input().queue().PushKeyPress(key);
        DrainInput(runtime_);
    }

    // Hooks the closing handler of the case and drives the dialog to it.
    void CloseThrough(const Dialog& d, Closer closer, bool immediate) {
        // The variadic parameters let one lambda serve events with different arguments. The Ref in
        // its copy of the dialog stops a second close after an immediate one. With a deferred
        // close the root still lives until the frame ends, so a repeated event would count twice
        // and fail the test.
        auto close = [this, d, immediate](auto&&...) {
            if (d.root) Close(d, immediate);
        };
        switch (closer) {
            case Closer::Ok:
                d.ok->onClick().AddListener(close);
                Tap(*d.ok->gameObject());
                break;
            case Closer::Cancel:
                d.cancel->onClick().AddListener(close);
                Tap(*d.cancel->gameObject());
                break;
            case Closer::Mask:
                d.mask->onClick().AddListener(close);
                // On the 1920 x 1080 screen the 800 x 900 panel covers 560 to 1360 by 90 to 990,
                // so this corner point meets the mask alone.
                TapAt({60, 60});
                break;
            case Closer::EndEditByTap:
                // Type a name, tap OK: the edit's end closes the dialog under the press.
                d.input->onEndEdit().AddListener(close);
                Tap(*d.input->gameObject());
                Type("Rin");
                Tap(*d.ok->gameObject());
                break;
            case Closer::EndEditByReturn:
                d.input->onEndEdit().AddListener(close);
                Tap(*d.input->gameObject());
                Type("Rin");
                // Ends the edit from the keyboard, with no press on another widget involved.
                Press(input::KeyCode::Return);
                break;
            case Closer::Typed:
                d.input->onValueChanged().AddListener(close);
                Tap(*d.input->gameObject());
                Type("R");
                break;
            case Closer::Chosen: {
                d.dropdown->onValueChanged().AddListener(close);
                Tap(*d.dropdown->gameObject());
                // The items are read after the tap, since it is the tap that opens the list of
                // choices.
                auto items = d.dropdown->items();
                // A failed assertion leaves only this helper, so the test body has to check for it
                // after the call.
                ASSERT_EQ(items.size(), 3u);
                Tap(*items[2]);
                break;
            }
            case Closer::RowDown: {
                auto cells = d.list->activeCells();
                ASSERT_GE(cells.size(), 3u);
                // Added to one live cell and not to the template, so the other rows do not close
                // the dialog.
                auto* down = cells[1]->gameObject()->AddComponent<OnDown>();
                down->fn = close;
                Tap(*cells[1]->gameObject());
                break;
            }
            case Closer::Scrolled: {
                d.scroll->onValueChanged().AddListener(close);
                Vector2 c = PointerDriver::CenterOf(*d.scroll->gameObject());
                // The first step of 40 px is already past the 10 px drag threshold; the later
                // points and the release go on after the listener has asked for the close.
                Drag({c, c + Vector2{0, 40}, c + Vector2{0, 80}, c + Vector2{0, 120}});
                break;
            }
        }
    }

    GameObject* screen_;
    GameObject* rowTemplate_ = nullptr;
    // Lists keep a pointer to this, so it has to outlive each dialog; as a fixture member it does.
    DialogRows rows_;
    int behind_ = 0;
    int okClicks_ = 0;
    int closes_ = 0;

  public:
    void SetUp() override {
        rowTemplate_ = GameObject::CreateUI("row");
        // The template only serves as a model for the cells, so it stays inactive and outside the
        // screen.
        rowTemplate_->SetActive(false);
        // The height matches GetCellViewSize and the width matches the list.
        rowTemplate_->rectTransform()->SetSizeDelta({600, 60});
        rowTemplate_->AddComponent<Image>();
        rows_.row = rowTemplate_->AddComponent<DialogRow>();
    }
};

TEST_P(DialogTeardownTest, ClosedFromItsOwnHandler) {
    const CloseCase& c = GetParam();
    Dialog d = Open();
    CloseThrough(d, c.closer, c.immediate);
    if (::testing::Test::HasFatalFailure()) return;
    Frame(2);
    EXPECT_EQ(closes_, 1);
    EXPECT_FALSE(d.root) << "the dialog is gone by the next frame";
    // EndEditByTap presses OK too, but there the dialog closes on the press, so no click may be
    // counted.
    const int okBefore = c.closer == Closer::Ok ? 1 : 0;  // the click that closed it
    EXPECT_EQ(okClicks_, okBefore) << "a closed dialog takes no click";
    EXPECT_EQ(behind_, 0) << "the mask kept the taps from what is behind";
    // The tapped widget may have been the selected one; the selection must not keep pointing at a
    // destroyed object.
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    // The event system carries on: the next dialog takes taps and typing.
    Dialog next = Open();
    Tap(*next.input->gameObject());
    Type("Mio");
    Tap(*next.ok->gameObject());
    EXPECT_EQ(next.input->text(), "Mio");
    // The counter is shared by both dialogs, so the total is 2 in the Ok cases and 1 in the
    // others.
    EXPECT_EQ(okClicks_, okBefore + 1);
    Close(next, c.immediate);
    Frame();
}

// Each closer runs twice, deferred and as "_now". The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTeardownTest,
    ::testing::Values(
        CloseCase{"ok", Closer::Ok, false}, CloseCase{"ok_now", Closer::Ok, true},
        CloseCase{"cancel", Closer::Cancel, false}, CloseCase{"cancel_now", Closer::Cancel, true},
        CloseCase{"mask", Closer::Mask, false}, CloseCase{"mask_now", Closer::Mask, true},
        CloseCase{"end_edit_tap", Closer::EndEditByTap, false},
        CloseCase{"end_edit_tap_now", Closer::EndEditByTap, true},
        CloseCase{"end_edit_return", Closer::EndEditByReturn, false},
        CloseCase{"end_edit_return_now", Closer::EndEditByReturn, true},
        CloseCase{"typed", Closer::Typed, false}, CloseCase{"typed_now", Closer::Typed, true},
        CloseCase{"chosen", Closer::Chosen, false}, CloseCase{"chosen_now", Closer::Chosen, true},
        CloseCase{"row_down", Closer::RowDown, false},
        CloseCase{"row_down_now", Closer::RowDown, true},
        CloseCase{"scrolled", Closer::Scrolled, false},
        CloseCase{"scrolled_now", Closer::Scrolled, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A pointer-down handler that destroys its own object, its parent or the dialog root at once.
enum class Victim { Self, Parent, Root };

const char* VictimName(Victim v) {
    switch (v) {
        case Victim::Self:
            return "Self";
        case Victim::Parent:
            return "Parent";
        case Victim::Root:
            return "Root";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new enumerator is left out.
    return "?";
}

void PrintTo(Victim v, std::ostream* os) {
    *os << VictimName(v);
}

class PointerDownDestroyTest : public UiTest, public ::testing::WithParamInterface<Victim> {};

TEST_P(PointerDownDestroyTest, PressHandlerDestroysAtOnce) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* root = MakeImage("root", canvas, {}, {800, 600})->gameObject();
    GameObject* card = MakeRect("card", root, {}, {400, 300});
    GameObject* face = MakeImage("face", card, {}, {400, 300})->gameObject();
    // The press lands on the face, the handler is on the card; a drag handler above too.
    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->SetContent(card->rectTransform());
    // Self is the card that holds the handler, Parent the root with the scroll area, Root the
    // whole canvas. The handler's own object goes in each case, and the pressed face with it.
    GameObject* victim = GetParam() == Victim::Self     ? card
                         : GetParam() == Victim::Parent ? root
                                                        : canvas;
    Ref<GameObject> gone(victim);
    card->AddComponent<OnDown>()->fn = [victim] { Object::DestroyImmediate(victim); };
    // The tap goes on to its release after the press has destroyed the face, so the event system
    // has to cope with a target that is gone.
    Tap(*face);
    Frame();
    EXPECT_FALSE(gone);
    // In the Root case the canvas was the victim, and destroying it again would use a dead
    // pointer.
    if (GetParam() != Victim::Root) Object::DestroyImmediate(canvas);
}

INSTANTIATE_TEST_SUITE_P(Victims, PointerDownDestroyTest,
                         ::testing::Values(Victim::Self, Victim::Parent, Victim::Root),
                         [](const ::testing::TestParamInfo<Victim>& info) {
                             return std::string(VictimName(info.param));
                         });

// A slider sets its value on press: a listener of the value may close it there.
TEST_F(UiTest, SliderValueListenerDestroysTheSliderOnPress) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* go = MakeImage("volume", canvas, {}, {600, 60})->gameObject();
    auto* slider = go->AddComponent<Slider>();
    Ref<GameObject> gone(go);
    slider->onValueChanged().AddListener([go](float) { Object::DestroyImmediate(go); });
    // Lands at 500 of the bar's 600 units, well away from the middle and from both ends.
    TapAt(PointerDriver::CenterOf(*go) + Vector2{200, 0});
    Frame();
    EXPECT_FALSE(gone);
    Object::DestroyImmediate(canvas);
}

}  // namespace
}  // namespace eng::ui::testing
