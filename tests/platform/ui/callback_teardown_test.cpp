// Every place the UI kit hands control to outside code (a listener, a data source, a cell's
// hooks, a pointer handler), with that code destroying the widget's dialog at once: the kit
// touches nothing of it afterwards (ASan catches any read) and the next frames run clean.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Order carries meaning here: Run sends every value from ScrollbarValue on to RunWidget and treats
// the ones before it as list hooks. A new list hook therefore goes above ScrollbarValue and a new
// widget hook below it. None is the disarmed state of a Trap.
enum class Hook {
    None,
    // The list view.
    GetNumberOfCells,
    GetCellViewSize,
    GetCellView,
    CellInstantiated,
    CellShown,
    CellHidden,
    CellEnabled,
    CellDisabled,
    CellPosition,
    CellRefresh,
    Scrolled,
    ItemPosition,
    TweenStarted,
    TweenStopped,
    TweenDone,
    Snapped,
    Selected,
    JumpDone,
    // Other widgets.
    ScrollbarValue,
    GroupSwitchedOff,
    GroupEnsured,
    ToggleGrouped,
    PointerEnter,
    PointerEnterParent,
};

// Armed for one hook; the n-th time that hook runs (from 0) it closes the dialog.
struct Trap {
    // Goes back to None when the trap fires, so a trap has to be armed again to be used twice.
    Hook hook = Hook::None;
    int skip = 0;
    std::function<void()> close;
    int fired = 0;
    // Each matching call uses up one skip. With skip = 2, the first two calls see 2 and 1 and
    // return, and the third sees 0 and closes. Calls for other hooks leave the count alone.
    void At(Hook h) {
        if (h != hook || !close) return;
        if (skip-- > 0) return;
        // Disarm before closing, because destroying the dialog can run hooks of its own, such as
        // cells being disabled, and those come back into this method.
        hook = Hook::None;
        ++fired;
        close();
    }
};

class TrapCell : public ListViewCell {
  public:
    TrapCell() = default;
    // A copied cell takes the trap pointer along, so clones of the template report to the same
    // Trap as everything else in the test.
    TrapCell(const TrapCell&) = default;
    void OnEnable() override { Fire(Hook::CellEnabled); }
    void OnDisable() override { Fire(Hook::CellDisabled); }
    void UpdatePosition(float) override { Fire(Hook::CellPosition); }
    void RefreshCellView() override { Fire(Hook::CellRefresh); }
    std::shared_ptr<Trap> trap;

  private:
    void Fire(Hook h) {
        if (trap && listView()) trap->At(h);  // a clone the list made (not the template)
    }
};

// The trap is used without a null check, so it must be set before a list asks for data; SetUp does
// that.
struct TrapRows : IListViewDataSource {
    std::shared_ptr<Trap> trap;
    TrapCell* cellTemplate = nullptr;
    int count = 100;
    int GetNumberOfCells(ListView&) override {
        trap->At(Hook::GetNumberOfCells);
        return count;
    }
    float GetCellViewSize(ListView&, int) override {
        trap->At(Hook::GetCellViewSize);
        // Agrees with the 100-high template row built in SetUp.
        return 100;
    }
    ListViewCell* GetCellView(ListView& list, int, int) override {
        // The cell is fetched before the trap runs, so in the closing case the list receives a
        // pointer obtained before its dialog was destroyed. It has to notice its own destruction
        // before it uses the return value.
        ListViewCell* cell = list.GetCellView(cellTemplate);
        trap->At(Hook::GetCellView);
        return cell;
    }
};

class OnEnter : public Behaviour, public IPointerEnterHandler {
  public:
    void OnPointerEnter(PointerEventData&) override {
        // An empty function makes this a handler that does nothing, which RunWidget uses for the
        // object that must not close the dialog.
        if (fn) fn();
    }
    std::function<void()> fn;
};

// What Run does to the list once the trap is armed. FirstReload differs from Reload in arming
// before any data was loaded. Tap does nothing in Run and fills the column for widget cases, which
// never read it.
enum class Drive { FirstReload, Reload, JumpThenReload, ScrollDown, Frames, JumpSlow, JumpNow, DragAndSnap, JumpThenDrag, Refresh, Tap };

// One row of the table below: close the dialog on call number skip, counted from 0, of the hook
// while the drive runs. Widget cases use only the hook and the name.
struct Case {
    const char* name;
    Hook hook;
    int skip;
    Drive drive;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CallbackTeardownTest : public UiTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        trap_->close = [this] {
            // Immediate destruction matters: the objects are gone before control returns to the
            // kit code that made the callback, not at some later point in the frame.
            Object::DestroyImmediate(dialog_.get());
            ++closes_;
        };
        GameObject* t = GameObject::CreateUI("row");
        t->SetActive(false);
        t->rectTransform()->SetSizeDelta({600, 100});
        t->AddComponent<Image>();
        cellTemplate_ = t;
        rows_.trap = trap_;
        rows_.cellTemplate = t->AddComponent<TrapCell>();
        // Set on the template so that each clone inherits it.
        rows_.cellTemplate->trap = trap_;
    }
    void TearDown() override {
        // The template is created without a parent, so neither the dialog nor the canvas takes it
        // down.
        Object::DestroyImmediate(cellTemplate_.get());
        Object::DestroyImmediate(canvas_.get());
    }

    // A dialog holding a 500-high list of 100-high rows, with snapping.
    ListView* OpenList() {
        GameObject* canvas = MakeCanvas("screen");
        canvas_ = canvas;
        GameObject* dialog = MakeImage("dialog", canvas, {}, {800, 900})->gameObject();
        dialog_ = dialog;
        GameObject* view = MakeImage("list", dialog, {}, {600, 500})->gameObject();
        GameObject* content = GameObject::CreateUI("content", view->transform());
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content->rectTransform());
        scroll->SetHorizontal(false);
        auto* list = view->AddComponent<ListView>();
        list->SetSnapping(true);
        list->SetSnapDuration(0.1f);
        list->SetDataSource(&rows_);
        // The listeners hold their own share of the trap instead of the fixture pointer.
        auto trap = trap_;
        list->onCellInstantiated().AddListener([trap](ListViewCell*) {
            trap->At(Hook::CellInstantiated);
        });
        list->onCellVisibilityChanged().AddListener([trap](ListViewCell*, bool shown) {
            trap->At(shown ? Hook::CellShown : Hook::CellHidden);
        });
        list->onScrolled().AddListener([trap](float) { trap->At(Hook::Scrolled); });
        list->onValueChanged().AddListener([trap](float) { trap->At(Hook::ItemPosition); });
        list->onTweeningChanged().AddListener([trap](bool on) {
            trap->At(on ? Hook::TweenStarted : Hook::TweenStopped);
            // Both hooks stand for the same event. The drive tells them apart: a reload or a drag
            // cuts the tween short for TweenStopped, while JumpSlow lets it run to its end for
            // TweenDone.
            if (!on) trap->At(Hook::TweenDone);
        });
        list->onSnapped().AddListener([trap](int, int, ListViewCell*) { trap->At(Hook::Snapped); });
        list->onSelectionChanged().AddListener([trap](int) { trap->At(Hook::Selected); });
        return list;
    }

    void Run(const Case& c) {
        if (c.hook >= Hook::ScrollbarValue) return RunWidget(c);
        ListView* list = OpenList();
        const bool armEarly = c.drive == Drive::FirstReload;
        // The other drives load and show the list unarmed first, so the skip count covers only the
        // calls that the drive itself causes.
        if (!armEarly) {
            list->ReloadData();
            Frame();
        }
        trap_->hook = c.hook;
        trap_->skip = c.skip;
        // Turns false once the list is destroyed, so it can be tested at the end, when the raw
        // pointer may no longer be used.
        Ref<ListView> ref(list);
        switch (c.drive) {
            case Drive::FirstReload:
            case Drive::Reload:
                list->ReloadData();
                break;
            case Drive::JumpThenReload:
                list->JumpToItem(30, 1.0f);
                // Two frames into a one-second jump the tween is still running, so the reload has
                // something to stop.
                Frame(2);
                list->ReloadData();
                break;
            case Drive::ScrollDown:
                // The 500-high view now spans 450 to 950: rows 0 to 3 leave it and rows up to 9
                // enter, so one call brings hiding, fetching and showing of cells.
                list->SetScrollPosition(450);
                break;
            case Drive::Frames:
                list->GetComponent<ScrollRect>()->SetVelocity({0, 2000});
                Frame(20);
                break;
            case Drive::JumpSlow:
                // The callback is passed to the jump itself and is not a listener, so it feeds
                // JumpDone separately from the tween events.
                list->JumpToItem(30, 0.2f, [this] { trap_->At(Hook::JumpDone); });
                Frame(20);
                break;
            case Drive::JumpNow:
                // Zero duration covers the jump that needs no tween, so no extra frames are run
                // for it here.
                list->JumpToItem(30, 0, [this] { trap_->At(Hook::JumpDone); });
                break;
            case Drive::DragAndSnap: {
                const Vector2 at = PointerDriver::CenterOf(*list->gameObject());
                // The path is 170 long, not a whole number of 100-high rows, which leaves the snap
                // a distance to cover. The frames after it give the list time to settle and finish
                // the 0.1 second snap.
                Drag({at, at + Vector2{0, 60}, at + Vector2{0, 130}, at + Vector2{0, 170}});
                Frame(60);
                break;
            }
            case Drive::JumpThenDrag: {
                list->JumpToItem(30, 1.0f);
                // The drag has to begin while the jump is still under way, since it is the drag
                // that must stop the tween.
                Frame(2);
                const Vector2 at = PointerDriver::CenterOf(*list->gameObject());
                Drag({at, at + Vector2{0, 60}, at + Vector2{0, 130}});
                break;
            }
            case Drive::Refresh:
                list->RefreshActiveCellViews();
                break;
            case Drive::Tap:
                break;
        }
        Frame(3);
        // Zero means the hook ran fewer than skip + 1 times, so the case proved nothing.
        EXPECT_EQ(closes_, 1) << "the hook ran and closed the dialog";
        EXPECT_FALSE(ref);
    }

    // Here the listeners call close directly and the trap is never armed, so each branch must see
    // to it that the dialog is closed only once.
    void RunWidget(const Case& c) {
        GameObject* canvas = MakeCanvas("screen");
        canvas_ = canvas;
        GameObject* dialog = MakeImage("dialog", canvas, {}, {800, 900})->gameObject();
        dialog_ = dialog;
        Ref<GameObject> gone(dialog);
        switch (c.hook) {
            case Hook::ScrollbarValue: {
                auto* bar = MakeImage("bar", dialog, {}, {40, 400})->gameObject()->AddComponent<Scrollbar>();
                // Set before the listener is added, so that only the change of step count can
                // trigger the close. 0.37 lies on none of the steps.
                bar->SetValue(0.37f);
                bar->onValueChanged().AddListener([this](float) { trap_->close(); });
                bar->SetNumberOfSteps(3);  // moves the value to a step
                break;
            }
            case Hook::GroupSwitchedOff:
            case Hook::GroupEnsured:
            case Hook::ToggleGrouped: {
                // Set up with the group off, so it does not switch anything yet.
                auto* group = dialog->AddComponent<ToggleGroup>();
                group->SetEnabled(false);
                // Switching everything off needs this permission; the other two cases need a group
                // that insists on one toggle being on.
                group->SetAllowSwitchOff(c.hook == Hook::GroupSwitchedOff);
                std::vector<Toggle*> toggles;
                for (int i = 0; i < 3; ++i) {
                    auto* t = MakeImage("t" + std::to_string(i), dialog, {0, 100.0f * i}, {80, 80})
                                  ->gameObject()
                                  ->AddComponent<Toggle>();
                    // Starting states: all three on for GroupEnsured, only the first on for
                    // GroupSwitchedOff, the first and third on for ToggleGrouped.
                    const bool on = c.hook == Hook::GroupEnsured || i == 0 ||
                                    (c.hook == Hook::ToggleGrouped && i == 2);
                    // For ToggleGrouped the third toggle stays outside the group, so that joining
                    // it later is the step under test.
                    if (c.hook != Hook::ToggleGrouped || i < 2) t->SetGroup(group);
                    t->SetIsOnWithoutNotify(on);
                    toggles.push_back(t);
                }
                // Enabled before the listeners exist. The group holds one toggle that is on and
                // one that is off, so it is already in a valid state.
                if (c.hook == Hook::ToggleGrouped) group->SetEnabled(true);
                for (Toggle* t : toggles)
                    t->onValueChanged().AddListener([this](bool) {
                        // One group operation may notify several toggles, and a second
                        // notification must not close again.
                        if (closes_ == 0) trap_->close();
                    });
                // Just one of these three steps runs in a case, so no toggle pointer is used after
                // the dialog has closed.
                if (c.hook == Hook::GroupSwitchedOff) group->SetAllTogglesOff();
                if (c.hook == Hook::GroupEnsured) group->SetEnabled(true);  // three on: two go off
                if (c.hook == Hook::ToggleGrouped) toggles[2]->SetGroup(group);  // a second one on
                break;
            }
            case Hook::PointerEnter:
            case Hook::PointerEnterParent: {
                // The face is a child of the card and has the same size, so a pointer over the
                // face enters both.
                GameObject* card = MakeImage("card", dialog, {}, {400, 300})->gameObject();
                GameObject* face = MakeImage("face", card, {}, {400, 300})->gameObject();
                // The parent's handler runs after the child's: the child closes the dialog
                // first in one case, the parent in the other.
                GameObject* closer = c.hook == Hook::PointerEnter ? face : card;
                closer->AddComponent<OnEnter>()->fn = [this] { trap_->close(); };
                (c.hook == Hook::PointerEnter ? card : face)->AddComponent<OnEnter>();
                Frame();
                Tap(*face);
                break;
            }
            default:
                // Reached when a hook is added after ScrollbarValue without a branch here. FAIL
                // also returns, which skips the checks below.
                FAIL() << "not a widget case";
        }
        Frame(3);
        EXPECT_EQ(closes_, 1) << "the hook ran and closed the dialog";
        EXPECT_FALSE(gone);
    }

    // Shared with the template, its clones, the data source and the list's listeners, so arming it
    // here reaches all of them.
    std::shared_ptr<Trap> trap_ = std::make_shared<Trap>();
    // The list is given a raw pointer to this member, which stays valid because TearDown destroys
    // the canvas before the fixture's members go.
    TrapRows rows_;
    Ref<GameObject> cellTemplate_;
    Ref<GameObject> canvas_;
    Ref<GameObject> dialog_;
    int closes_ = 0;
};

TEST_P(CallbackTeardownTest, OutsideCodeClosesTheDialogFromTheCallback) {
    Run(GetParam());
}

// The skip picks a moment in the middle of the kit's work: cell_size with 3 closes on the fourth
// size query, with more rows still to measure. Case names become part of the test names, so they
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hooks, CallbackTeardownTest,
    ::testing::Values(
        Case{"number_of_cells", Hook::GetNumberOfCells, 0, Drive::FirstReload},
        Case{"cell_size", Hook::GetCellViewSize, 3, Drive::FirstReload},
        Case{"cell_view", Hook::GetCellView, 2, Drive::FirstReload},
        Case{"cell_view_while_scrolling", Hook::GetCellView, 0, Drive::ScrollDown},
        Case{"cell_instantiated", Hook::CellInstantiated, 1, Drive::FirstReload},
        Case{"cell_shown", Hook::CellShown, 1, Drive::FirstReload},
        Case{"cell_shown_while_scrolling", Hook::CellShown, 0, Drive::ScrollDown},
        Case{"cell_hidden_on_reload", Hook::CellHidden, 1, Drive::Reload},
        Case{"cell_hidden_while_scrolling", Hook::CellHidden, 0, Drive::ScrollDown},
        Case{"cell_hidden_by_inertia", Hook::CellHidden, 2, Drive::Frames},
        Case{"cell_enabled", Hook::CellEnabled, 1, Drive::FirstReload},
        Case{"cell_enabled_again", Hook::CellEnabled, 0, Drive::ScrollDown},
        Case{"cell_size_on_reload", Hook::GetCellViewSize, 5, Drive::Reload},
        Case{"cell_disabled", Hook::CellDisabled, 0, Drive::ScrollDown},
        Case{"cell_position", Hook::CellPosition, 1, Drive::ScrollDown},
        Case{"cell_refresh", Hook::CellRefresh, 1, Drive::Refresh},
        Case{"scrolled", Hook::Scrolled, 0, Drive::ScrollDown},
        Case{"item_position", Hook::ItemPosition, 0, Drive::ScrollDown},
        Case{"tween_started", Hook::TweenStarted, 0, Drive::JumpSlow},
        Case{"tween_stopped_by_reload", Hook::TweenStopped, 0, Drive::JumpThenReload},
        Case{"tween_done", Hook::TweenDone, 0, Drive::JumpSlow},
        Case{"jump_done", Hook::JumpDone, 0, Drive::JumpSlow},
        Case{"jump_done_at_once", Hook::JumpDone, 0, Drive::JumpNow},
        Case{"scrolled_by_an_instant_jump", Hook::Scrolled, 0, Drive::JumpNow},
        Case{"snapped", Hook::Snapped, 0, Drive::DragAndSnap},
        Case{"selected", Hook::Selected, 0, Drive::DragAndSnap},
        Case{"tween_stopped_by_a_drag", Hook::TweenStopped, 0, Drive::JumpThenDrag},
        Case{"scrollbar_steps", Hook::ScrollbarValue, 0, Drive::Tap},
        Case{"group_all_off", Hook::GroupSwitchedOff, 0, Drive::Tap},
        Case{"group_ensured", Hook::GroupEnsured, 0, Drive::Tap},
        Case{"toggle_joins_group", Hook::ToggleGrouped, 0, Drive::Tap},
        Case{"pointer_enter", Hook::PointerEnter, 0, Drive::Tap},
        Case{"pointer_enter_parent", Hook::PointerEnterParent, 0, Drive::Tap}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::ui::testing
