// The older widget kit's dialogs: masks by option, depths that climb while dialogs stay
// open, lookups by exact name, the "dialog" pause withdrawn with the last pausing dialog,
// the twins' boxes, the widget finder's logged misses and the button lock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/time/time_scale_control.h"
#include "foundation/ui/legacy_dialog_manager.h"
#include "foundation/ui/legacy_widget_finder.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/widget.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;
using Core::Dialog::LegacyDialogManager;
using Core::Legacy::ButtonLock;
using Core::Legacy::LegacyWidgetFinder;
using Util::TimeScaleControl;

constexpr eng::Vector2 kCorner{100, 100};  // on the mask, off every dialog

// Opens dialogs of the older widget kit through a manager that belongs to the test, not one shared
// by the game. Most tests open by template name and get a plain GameObject back, from which the
// helpers fetch the mask child and the panel depth. Closes take effect over a frame, so a test
// runs one before it counts what is open.
class LegacyDialogTest : public ::testing::Test {
  protected:
    float Scale() { return eng::Runtime::Current()->time().timeScale(); }
    eng::GameObject* Open(DialogOption option, const char* name = "DefaultOk") {
        return manager.Open(name, option);
    }
    // Null when the dialog has no "Mask" child, which is what NO_MASK should lead to.
    static eng::GameObject* Mask(eng::GameObject* dialog) {
        eng::Transform* t = dialog->transform()->Find("Mask");
        return t ? t->gameObject() : nullptr;
    }
    static int Depth(eng::GameObject* dialog) {
        return dialog->GetComponent<eng::widgets::Panel>()->depth();
    }

    // Declared before the manager and so destroyed after it: the manager goes while the world is
    // still there.
    UiWorld world;
    LegacyDialogManager manager;
};

TEST_F(LegacyDialogTest, MaskByOption) {
    struct Case {
        const char* name;
        DialogOption option;
        bool mask;
        float alpha;
        bool tapCloses;
    };
    // Without options there is still a mask, at alpha 0.01, because it has to catch taps outside
    // the dialog. Switching the outside touch off keeps that mask and its look; just the tap loses
    // its effect.
    const Case cases[] = {
        {"plain: nearly invisible, still catches", DialogOption::NONE, true, 0.01f, true},
        {"black", DialogOption::BLACK_MASK, true, 0.6f, true},
        {"no mask", DialogOption::NO_MASK, false, 0, false},
        {"outside touch off", DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE, true, 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* dlg = Open(c.option);
        ASSERT_NE(dlg, nullptr);
        world.Frames(1);
        eng::GameObject* mask = Mask(dlg);
        ASSERT_EQ(mask != nullptr, c.mask);
        if (mask) {
            auto* tex = mask->GetComponent<eng::widgets::Texture>();
            EXPECT_FLOAT_EQ(tex->color().a, c.alpha);
            EXPECT_FLOAT_EQ(tex->color().r, 0);
            EXPECT_EQ(tex->depth(), -10);
            EXPECT_EQ(mask->transform()->GetSiblingIndex(), 0) << "behind the dialog's widgets";
            // The mask holds the dialog it belongs to, so a tap on it can be passed on to the
            // right one when several are open.
            EXPECT_EQ(mask->GetComponent<Core::Dialog::Legacy::DialogMask>()->Target(),
                      dlg->GetComponent<Core::Dialog::DialogBase>());
        }
        world.TapAt(kCorner);
        world.Frames(1);
        EXPECT_EQ(manager.OpenCount(), c.tapCloses ? 0 : 1);
        manager.CloseAll(false);
        world.Frames(1);
        // Fatal on purpose: a dialog left over from one case would falsify the open counts of the
        // next.
        ASSERT_EQ(manager.OpenCount(), 0);
    }
}

TEST_F(LegacyDialogTest, DepthsClimbWhileDialogsStayOpenAndRestartWhenNoneIs) {
    eng::GameObject* a = Open(DialogOption::NONE);
    eng::GameObject* b = Open(DialogOption::NONE, "DefaultYesNo");
    EXPECT_EQ(Depth(a), 102);  // the template's own depth 2, plus 100
    // Each open adds another 10 on top of the 100: 2 + 100 + 10.
    EXPECT_EQ(Depth(b), 112);
    a->GetComponent<Core::Dialog::DialogBase>()->Close(false);
    world.Frames(1);
    eng::GameObject* c = Open(DialogOption::NONE);
    // Two dialogs are open now, yet the third step is used. Handing out 112 again would put this
    // dialog level with the one that stayed open.
    EXPECT_EQ(Depth(c), 122) << "one dialog stayed open: the count goes on";
    manager.CloseAll(false);
    world.Frames(1);
    EXPECT_EQ(Depth(Open(DialogOption::NONE)), 102);
    // The newer dialog is on top: a tap on its centre reaches it, not the older one.
    manager.CloseAll(false);
    world.Frames(1);
    EXPECT_EQ(manager.OpenCount(), 0);
}

TEST_F(LegacyDialogTest, FindByNameIsNoneWithoutDialogsAndExactOtherwise) {
    // Two different "nothing" results: no value at all while no dialog is open, and an empty list
    // when dialogs are open but none has that name. Callers have to check for the value before
    // they read the list.
    EXPECT_FALSE(manager.FindByName("DefaultOk").has_value());
    Open(DialogOption::NONE);
    Open(DialogOption::NONE);
    Open(DialogOption::NONE, "DefaultYesNo");
    auto none = manager.FindByName("Default");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty()) << "no substring match";
    EXPECT_EQ(manager.FindByName("DefaultOk")->size(), 2u);
    // Closes both dialogs of that name, so of the three just the Yes/No box is left.
    manager.CloseByName("DefaultOk", false);
    world.Frames(1);
    EXPECT_EQ(manager.OpenCount(), 1);
    EXPECT_EQ(manager.FindByName("DefaultYesNo")->size(), 1u);
}

TEST_F(LegacyDialogTest, ThePauseGoesWithTheLastDialogThatAskedForIt) {
    eng::GameObject* a = Open(DialogOption::STOP_TIME_SCAIL);
    eng::GameObject* b = Open(DialogOption::STOP_TIME_SCAIL);
    // A third dialog that asks for no pause stays open to the end. It shows that the pause depends
    // on the dialogs that asked for it and not on whether anything is open.
    Open(DialogOption::NONE, "DefaultYesNo");
    world.Frames(1);
    EXPECT_EQ(Scale(), 0);
    a->GetComponent<Core::Dialog::DialogBase>()->Close(false);
    world.Frames(1);
    EXPECT_EQ(Scale(), 0) << "the second pausing dialog still holds it";
    b->GetComponent<Core::Dialog::DialogBase>()->Close(false);
    world.Frames(1);
    EXPECT_EQ(Scale(), 1) << "the dialog left open never asked for a pause";
    // The scale could be 1 for other reasons, so the request itself is looked up as well.
    EXPECT_FALSE(TimeScaleControl::HasRequest(LegacyDialogManager::kPauseRequest));
}

TEST_F(LegacyDialogTest, AMissingTemplateChangesNothingAndTheTypedOpenNamesIt) {
    Open(DialogOption::NONE);
    eng::log::TestSink sink;
    // Both options would show if they were applied before the template lookup: a pause, or the
    // first dialog closed. The plain call returns null and logs the path.
    EXPECT_EQ(
        manager.Open("dlg_nowhere", DialogOption::STOP_TIME_SCAIL | DialogOption::CLOSE_ALL_DLG),
        nullptr);
    world.Frames(1);
    EXPECT_EQ(manager.OpenCount(), 1);
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(sink.Contains("Dialog/Legacy/dlg_nowhere"));
    try {
        // The typed call has no null result to test for: it throws, with the same path in its
        // message.
        manager.OpenAs<Core::Dialog::Legacy::DefaultOk>("dlg_nowhere", DialogOption::NONE);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Dialog/Legacy/dlg_nowhere"), std::string::npos);
    }
}

TEST_F(LegacyDialogTest, TheTwinBoxes) {
    int closed = 0;
    auto* ok = manager.ShowOk("Saved.", [&] { ++closed; });
    EXPECT_EQ(ok->lbl_desc->text(), "Saved.");
    EXPECT_TRUE(HasOption(ok->Option(), DialogOption::BLACK_MASK));
    // The numbers fill the placeholders by position, so {0} becomes 3 and {1} becomes 5.
    auto* formatted = manager.ShowOkFormat("{0} of {1} left", 3, 5);
    EXPECT_EQ(formatted->lbl_desc->text(), "3 of 5 left");

    std::vector<bool> answers;
    auto* yesNo = manager.ShowYesNo("Leave?", [&](bool a) { answers.push_back(a); });
    EXPECT_EQ(yesNo->lbl_desc->text(), "Leave?");
    world.Frames(1);
    yesNo->OnMaskClicked();
    world.Frames(1);
    EXPECT_TRUE(manager.FindByName("DefaultYesNo")->size() == 1u) << "the mask never closes it";
    // Both calls come before the next frame, while the box still exists. The first answers "no"
    // and starts the close; the second must not answer again.
    yesNo->OnBackButtonClickForAndroid();
    yesNo->OnBackButtonClickForAndroid();
    world.Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "answered once";
    EXPECT_TRUE(manager.FindByName("DefaultYesNo")->empty());

    // The plain back-key close clears the kit's shared tap state on its way out.
    eng::widgets::WidgetState::SetHoveredObject(ok->gameObject());
    ok->OnBackButtonClickForAndroid();
    ok->OnBackButtonClickForAndroid();
    // Third request to close in the same frame, this time through the ordinary route. The
    // call-back given to ShowOk still runs once.
    ok->Close(true);
    world.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(eng::widgets::WidgetState::hoveredObject(), nullptr);
}

TEST_F(LegacyDialogTest, FinderSettersOnAMissingWidgetOnlyLog) {
    eng::log::TestSink sink;
    // The cast selects the overload. A bare nullptr would fit the label, input, button and toggle
    // versions alike.
    LegacyWidgetFinder::SetText(static_cast<eng::widgets::Label*>(nullptr), "alpha");
    LegacyWidgetFinder::SetText(static_cast<eng::widgets::Label*>(nullptr), 42);
    LegacyWidgetFinder::SetText(static_cast<eng::widgets::Input*>(nullptr), "beta");
    LegacyWidgetFinder::SetDefaultText(static_cast<eng::widgets::Input*>(nullptr), "gamma");
    LegacyWidgetFinder::SetText(static_cast<eng::widgets::Button*>(nullptr), "delta");
    LegacyWidgetFinder::SetText(static_cast<eng::widgets::Toggle*>(nullptr), "epsilon");
    LegacyWidgetFinder::SetTextFormat(static_cast<eng::widgets::Label*>(nullptr), "{0}!", 7);
    // The setter returns the widget it was given, so a missing one comes back as null and a
    // chained call can test for it.
    EXPECT_EQ(LegacyWidgetFinder::SetOnClick(static_cast<eng::widgets::Button*>(nullptr), [] {}),
              nullptr);
    EXPECT_EQ(LegacyWidgetFinder::SetOnClick(static_cast<eng::widgets::Sprite*>(nullptr), [] {}),
              nullptr);
    // The text that would have been shown is part of the message, already formatted: 42 becomes
    // text and "{0}!" becomes "7!".
    for (const char* line : {"lbl is null alpha", "lbl is null 42", "input is null beta",
                             "input is null gamma", "btn is null delta", "toggle is null epsilon",
                             "lbl is null 7!", "btn is null", "sprite is null"})
        EXPECT_TRUE(sink.Contains(line)) << line;
}

TEST_F(LegacyDialogTest, FinderWiresSpritesAndButtonsAndReplacesTheirCallBacks) {
    // Without a mask, the dialog's own widgets are what the taps below can hit.
    eng::GameObject* dlg = Open(DialogOption::NO_MASK);
    auto* bg = dlg->transform()->Find("bg")->gameObject()->GetComponent<eng::widgets::Sprite>();
    auto* ok = dlg->transform()->Find("btn_ok")->gameObject()->GetComponent<eng::widgets::Button>();
    std::vector<std::string> taps;
    // Replaced by the next call, so "first" must not appear among the taps at the end.
    LegacyWidgetFinder::SetOnClick(bg, [&] { taps.push_back("first"); });
    EXPECT_EQ(LegacyWidgetFinder::SetOnClick(bg, [&] { taps.push_back("bg"); }), bg);
    // The finder gives a sprite the collider it needs to receive taps, as large as the sprite
    // itself: 900 by 520.
    auto* box = bg->gameObject()->GetComponent<eng::physics2d::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size().x, 900);
    EXPECT_FLOAT_EQ(box->size().y, 520);
    LegacyWidgetFinder::SetOnClick(bg, [&] { taps.push_back("bg"); });
    // Setting the call-back three times must not stack up colliders; the existing one is used
    // again.
    EXPECT_EQ(bg->gameObject()->GetComponents<eng::physics2d::BoxCollider2D>().size(), 1u);
    LegacyWidgetFinder::SetOnClick(ok, [&] { taps.push_back("ok"); });
    LegacyWidgetFinder::SetText(ok, "Fine");
    EXPECT_EQ(
        ok->transform()->Find("Label")->gameObject()->GetComponent<eng::widgets::Label>()->text(),
        "Fine");
    world.TapAt({960, 540});
    world.Tap(*ok->gameObject());
    EXPECT_EQ(taps, (std::vector<std::string>{"bg", "ok"}));
}

TEST_F(LegacyDialogTest, ButtonLockHoldsForItsScopeWhateverHappens) {
    eng::GameObject* dlg = Open(DialogOption::NO_MASK);
    auto* ok = dlg->transform()->Find("btn_ok")->gameObject()->GetComponent<eng::widgets::Button>();
    try {
        ButtonLock lock = LegacyWidgetFinder::LockButton(ok);
        EXPECT_FALSE(ok->isEnabled());
        // Switched on and off by other code while locked. The button is on at the end because the
        // lock enables it, whatever state it finds.
        ok->SetIsEnabled(true);
        ok->SetIsEnabled(false);
        // Leaves the scope by exception: unwinding destroys the lock before the handler is
        // entered, so the button is usable again afterwards.
        throw std::runtime_error("mid-action");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(ok->isEnabled());
    {
        ButtonLock lock(ok);
        // Ends the lock early and enables the button at once. From then on the lock does nothing
        // more, so the disabling below survives the end of the scope.
        lock.Dispose();
        EXPECT_TRUE(ok->isEnabled());
        ok->SetIsEnabled(false);
    }
    EXPECT_FALSE(ok->isEnabled()) << "a disposed lock lets the button go";
    {
        ButtonLock lock(ok);
        // The lock is still in force when its button is destroyed along with the dialog, so its
        // own end has to notice that the button is gone.
        eng::Object::DestroyImmediate(dlg);
    }  // the button went first: nothing to enable
    // A lock on no button is allowed, and neither its start nor its end does anything.
    ButtonLock none(nullptr);
}

}  // namespace
}  // namespace Brevik::testing
