// Dialog life and the dialog manager on the game's own templates: taps go through the
// event system, the back key through the input queue, time through the manual clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_world.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogBase;
using Core::Dialog::DialogOption;
using Core::Dialog::UguiDialogManager;
using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using Util::TimeScaleControl;

// Names a dialog that has no template. The manager turns kDialogName into the path
// Dialog/UGUI/dlg_nowhere, so asking for this type exercises the failing lookup.
struct Nowhere : DialogBase {
    static constexpr const char* kDialogName = "dlg_nowhere";
};

// Runs dialogs from the shared GameContext manager inside a UiWorld, which supplies taps, key
// presses, sound counts and time. A test opens a box, lets a few frames pass so that it has
// started, acts on it, and then runs long enough for the close animation to end before it looks at
// the result. Dialog pointers are raw and go stale once a close completes, so results that are
// read later live in Counts or behind an eng::Ref.
class DialogTest : public ::testing::Test {
  protected:
    DialogTest() { Manager().Init(); }
    UguiDialogManager& Manager() { return GameContext::DialogManager(); }
    float Scale() { return eng::Runtime::Current()->time().timeScale(); }
    // A screen corner: only the mask is there.
    void TapOutside() { world.TapAt({20, 20}); }
    // Counts the OnClose call-backs and close events of a dialog.
    struct Counts {
        int onClose = 0;
        int closeEvents = 0;
    };
    // The counters are shared with both listeners, so they can still be read after the dialog is
    // destroyed. The subscription is stored in the fixture because the returned counts alone would
    // not keep it.
    std::shared_ptr<Counts> Watch(DialogBase& d) {
        auto c = std::make_shared<Counts>();
        d.AddOnClose([c] { ++c->onClose; });
        subs.push_back(d.OnCloseEvent().Subscribe([c](eng::rx::Unit) { ++c->closeEvents; }));
        return c;
    }

    // Declared before subs, so it is destroyed after them: the subscriptions are released while
    // the world still exists.
    UiWorld world;
    std::vector<eng::rx::Subscription> subs;
};

TEST_F(DialogTest, SecondCloseDuringTheAnimationIsIgnored) {
    DefaultOk* box = Manager().ShowOk("Hello");
    auto counts = Watch(*box);
    world.Frames(2);
    // Two calls come in the same frame and a third two frames later, covering a repeat both before
    // and during the running animation. One sound, one call-back and one event must come out of
    // the three.
    box->Close(true);
    box->Close(true);
    world.Frames(2);
    box->Close(true);
    EXPECT_TRUE(Manager().HasOpenDialog()) << "still playing its close animation";
    EXPECT_TRUE(Manager().IsOpen("Default"));
    world.Seconds(0.4f);
    EXPECT_EQ(world.Plays("se_close"), 1);
    EXPECT_EQ(counts->onClose, 1);
    EXPECT_EQ(counts->closeEvents, 1);
    EXPECT_FALSE(Manager().HasOpenDialog());
}

TEST_F(DialogTest, CloseWithoutAnimationIsSilentAndImmediate) {
    DefaultOk* box = Manager().ShowOk("Hello");
    world.Frames(4);
    EXPECT_EQ(world.Plays("se_popup"), 1);
    box->Close(false);
    // No 0.4 second wait as in the animated case: two frames are enough for the box to be gone.
    world.Frames(2);
    EXPECT_EQ(world.Plays("se_close"), 0);
    EXPECT_FALSE(Manager().HasOpenDialog());
}

TEST_F(DialogTest, AniTypeNoneOpensBareAndClosesAtOnce) {
    DefaultOk* box = Manager().ShowOk("Hello");
    // Set after ShowOk but before the first frame. The opening animation is chosen when the dialog
    // starts, so the type still counts here.
    box->SetAniType(DialogBase::AniType::NONE);
    world.Frames(1);
    EXPECT_EQ(box->transform()->localScale().x, 1.0f);
    EXPECT_EQ(box->transform()->localPosition().x, 0.0f);
    auto counts = Watch(*box);
    box->Close(true);
    EXPECT_EQ(counts->onClose, 1) << "closed in the same call";
    world.Frames(6);
    // Close(true) plays the sound even with no animation to go with it; Close(false) is the silent
    // one.
    EXPECT_EQ(world.Plays("se_close"), 1);
    EXPECT_FALSE(Manager().HasOpenDialog());
}

TEST_F(DialogTest, OpenAnimationsStartWhereTheTableSays) {
    struct Case {
        DialogBase::AniType type;
        float scale, x;
    };
    // The offsets are local x positions: RIGHT_TO_LEFT begins at 1000 and LEFT_TO_RIGHT at -1000,
    // both at full scale, while SCALE stays at 0 and grows from 0.7. All three end at scale 1, x
    // 0.
    for (const Case& c : {Case{DialogBase::AniType::SCALE, 0.7f, 0},
                          Case{DialogBase::AniType::RIGHT_TO_LEFT, 1, 1000},
                          Case{DialogBase::AniType::LEFT_TO_RIGHT, 1, -1000}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        DefaultOk* box = Manager().ShowOk("Hello");
        box->SetAniType(c.type);
        world.runtime->Tick(0);  // the first frame: Start runs, the tween has not moved yet
        EXPECT_NEAR(box->transform()->localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(box->transform()->localPosition().x, c.x, 1e-3);
        world.Seconds(0.3f);
        EXPECT_NEAR(box->transform()->localScale().x, 1, 1e-4);
        EXPECT_NEAR(box->transform()->localPosition().x, 0, 1e-3);
        // Empties the manager so that the next case measures a box that is alone.
        Manager().CloseAll(false);
        world.Frames(1);
    }
}

TEST_F(DialogTest, BackKeyPressesOkOnlyWhileOkIsUsable) {
    DefaultOk* box = Manager().ShowOk("Hello");
    auto counts = Watch(*box);
    world.Frames(2);
    world.BackKey();
    EXPECT_TRUE(box->IsClosing());
    // Closing switches the button off, and the back key acts through that button, so the second
    // press below finds nothing it can press.
    EXPECT_FALSE(box->button_ok_()->interactable());
    world.BackKey();
    world.Seconds(0.5f);
    EXPECT_EQ(counts->onClose, 1);
    EXPECT_EQ(world.Plays("se_close"), 1);
}

TEST_F(DialogTest, BackKeyAfterOkTapOrCountdownDoesNothingMore) {
    for (bool byCountdown : {false, true}) {
        SCOPED_TRACE(byCountdown);
        DefaultOk* box = Manager().ShowOk("Hello");
        auto counts = Watch(*box);
        world.Frames(2);
        if (byCountdown) {
            // The countdown path closes the box without a tap. Eight frames outlast the 0.1
            // seconds but not the close animation, so the back key arrives while the box is still
            // closing.
            box->AutoClose(0.1f);
            world.Frames(8);
        } else {
            world.Tap(*box->button_ok_()->gameObject());
        }
        EXPECT_TRUE(box->IsClosing());
        world.BackKey();
        world.Seconds(0.5f);
        EXPECT_EQ(counts->onClose, 1);
    }
}

TEST_F(DialogTest, MaskTapClosesEveryBoxButYesNoAndOutSideCloseOff) {
    struct Case {
        const char* name;
        bool yesNo;
        bool outSideClose;
        bool closes;
    };
    // The yes/no case leaves outside closing switched on and still expects the box to stay: the
    // refusal comes from the box type, not from the flag.
    for (const Case& c : {Case{"ok", false, true, true}, Case{"ok kept", false, false, false},
                          Case{"yes/no", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // The cast gives both arms of the conditional a common type; DefaultYesNo* and DefaultOk*
        // do not convert to each other.
        DialogBase* d = c.yesNo ? static_cast<DialogBase*>(Manager().ShowYesNo("Sure?", {}))
                                : Manager().ShowOk("Hello");
        d->SetOutSideClose(c.outSideClose);
        world.Frames(2);
        TapOutside();
        world.Seconds(0.4f);
        EXPECT_EQ(Manager().HasOpenDialog(), !c.closes);
        Manager().CloseAll(false);
        world.Frames(1);
    }
}

TEST_F(DialogTest, OkTextsTitleAndCaption) {
    // An empty title means "leave the title alone", not "show a blank one". Without a size
    // argument the largest text size is 42; the second box passes 30 instead.
    DefaultOk* keeps = Manager().ShowOk("First", "");
    EXPECT_EQ(keeps->txt_desc_()->text(), "First");
    EXPECT_EQ(keeps->txt_title_()->text(), "Notice") << "the template's title stays";
    EXPECT_EQ(keeps->txt_desc_()->resizeTextMaxSize(), 42);
    DefaultOk* titled = Manager().ShowOk("Second", "Heads up", 30);
    EXPECT_EQ(titled->txt_title_()->text(), "Heads up");
    EXPECT_EQ(titled->txt_desc_()->resizeTextMaxSize(), 30);
    auto* caption =
        titled->transform()->Find("button_ok/txt_ok")->gameObject()->GetComponent<eng::ui::Text>();
    EXPECT_EQ(caption->text(), "Okay");
}

TEST_F(DialogTest, AutoCloseCountsDownOnRealTimeWhileTimeStands) {
    // Scaled time is stopped before the box opens, so a countdown that ran on scaled time would
    // never leave 3.
    TimeScaleControl::SetRequest("test-pause", 0);
    DefaultOk* box = Manager().ShowOk("Bye");
    auto counts = Watch(*box);
    box->AutoClose(3);
    EXPECT_EQ(box->txt_autoclose_()->text(), "Closes in 3s");
    // Keeps a text only when it differs from the one before, so about twenty ticks showing the
    // same second give one entry.
    std::vector<std::string> seen;
    eng::Ref<DefaultOk> alive(box);
    // 400 ticks of 0.05 seconds make 20 seconds, a limit that ends the loop if the 3 second
    // countdown never does. The Ref is tested first because the raw pointer must not be read once
    // the box is destroyed.
    for (int i = 0; i < 400 && alive && !box->IsClosing(); ++i) {
        world.runtime->Tick(0.05f);
        if (alive && (seen.empty() || seen.back() != box->txt_autoclose_()->text()))
            seen.push_back(box->txt_autoclose_()->text());
    }
    ASSERT_TRUE(static_cast<bool>(alive)) << "still playing its close animation";
    EXPECT_EQ(seen, (std::vector<std::string>{"Closes in 3s", "Closes in 2s", "Closes in 1s",
                                              "Closes in 0s"}));
    EXPECT_TRUE(box->IsClosing());
    EXPECT_FALSE(box->button_ok_()->interactable());
    world.Seconds(0.5f);
    EXPECT_EQ(counts->onClose, 1);
    // The box asked for no pause, so its close leaves the test's own request in force. That
    // request belongs to no dialog and has to be removed by hand.
    EXPECT_EQ(Scale(), 0.0f);
    TimeScaleControl::RemoveRequest("test-pause");
}

TEST_F(DialogTest, YesNoAnswersOnceAndTheBackKeyAnswersNo) {
    std::vector<bool> answers;
    Manager().ShowYesNo("Sure?", [&](bool a) { answers.push_back(a); });
    world.Frames(2);
    world.BackKey();
    // The second press comes while the box is closing and must not add another answer.
    world.BackKey();
    world.Seconds(0.5f);
    EXPECT_EQ(answers, std::vector<bool>{false});

    DefaultYesNo* yes = Manager().ShowYesNo("Again?", [&](bool a) { answers.push_back(a); });
    world.Frames(2);
    EXPECT_EQ(yes->transform()
                  ->Find("button_yes/txt_yes")
                  ->gameObject()
                  ->GetComponent<eng::ui::Text>()
                  ->text(),
              "Sure");
    world.Tap(*yes->button_yes_()->gameObject());
    world.Seconds(0.5f);
    // Both boxes write to the same list, so the first entry is the back key's "no" from above and
    // the second is this tap.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(DialogTest, AskReviewOpensTheStorePageOnYesOnly) {
    auto& urls = eng::services::Services::Current().localUrls();
    struct Case {
        const char* name;
        bool yes;
        std::size_t opened;
    };
    // The list of opened addresses grows over both rounds, so "no" has to come first: it expects 0
    // entries, and "yes" then expects 1.
    for (const Case& c : {Case{"no", false, 0}, Case{"yes", true, 1}}) {
        SCOPED_TRACE(c.name);
        GameUtil::AskReview();
        world.Frames(2);
        // AskReview hands nothing back, so the box is fetched from the top of the manager. The
        // cast also proves that it is a Yes/No box.
        auto* box = dynamic_cast<DefaultYesNo*>(Manager().TopDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(
            box->transform()->Find("txt_desc")->gameObject()->GetComponent<eng::ui::Text>()->text(),
            "Rate Brevik?");
        EXPECT_EQ(Scale(), 0) << "a Yes/No pauses";
        world.Tap(*(c.yes ? box->button_yes_() : box->button_no_())->gameObject());
        world.Seconds(0.5f);
        EXPECT_FALSE(Manager().HasOpenDialog());
        EXPECT_EQ(Scale(), 1);
        ASSERT_EQ(urls.opened().size(), c.opened);
    }
    EXPECT_EQ(urls.opened().back(), UiWorld::kStoreUrl);
}

TEST_F(DialogTest, YesNoWithoutCloseButtonIgnoresTheBackKey) {
    bool answered = false;
    // Opened in two steps instead of through ShowYesNo, because the close button has to be gone
    // before Init and the first frame. The back key answers by way of that button; without it the
    // press has no effect and the box stays open with no answer given.
    auto* box = Manager().GetOrAddDialog<DefaultYesNo>(DialogOption::BLACK_MASK);
    eng::Object::DestroyImmediate(box->transform()->Find("btn_close")->gameObject());
    box->Init("Sure?", [&](bool) { answered = true; });
    world.Frames(2);
    world.BackKey();
    world.Seconds(0.5f);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(Manager().HasOpenDialog());
}

TEST_F(DialogTest, ThrowingOnCloseIsLoggedAndTheCloseCompletes) {
    eng::log::TestSink sink;
    DefaultYesNo* box = Manager().ShowYesNo("Sure?", {});
    int later = 0;
    // The throwing listener is registered first, so the second one counts only if the exception is
    // caught per listener and does not end the whole round.
    box->AddOnClose([] { throw std::runtime_error("listener broke"); });
    box->AddOnClose([&] { ++later; });
    world.Frames(1);
    EXPECT_EQ(Scale(), 0.0f);
    box->Close(false);
    world.Frames(1);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(sink.Contains("listener broke"));
    EXPECT_FALSE(Manager().HasOpenDialog());
    EXPECT_EQ(Scale(), 1.0f) << "the pause is withdrawn";
}

TEST_F(DialogTest, AndroidBackCloseRunsOnCloseOnce) {
    DefaultOk* box = Manager().ShowOk("Hello");
    auto counts = Watch(*box);
    world.Frames(1);
    // All three close requests fall within one frame, while the pointer is still valid. The first
    // one wins and closes without animation, so the later Close(true) cannot bring in its sound.
    box->OnBackButtonClickForAndroid();
    box->OnBackButtonClickForAndroid();
    box->Close(true);
    world.Frames(1);
    EXPECT_EQ(counts->onClose, 1);
    EXPECT_EQ(counts->closeEvents, 1);
    EXPECT_EQ(world.Plays("se_close"), 0);
}

// --- the manager

TEST_F(DialogTest, BackKeyReachesTheNewestDialogOnly) {
    DefaultOk* older = Manager().ShowOk("Older");
    DefaultOk* newer = Manager().ShowOk("Newer");
    world.Frames(2);
    world.BackKey();
    EXPECT_TRUE(newer->IsClosing());
    EXPECT_FALSE(older->IsClosing());
}

TEST_F(DialogTest, BackKeyIgnoredWhileSomethingElseHasIt) {
    bool tutorial = false, overlay = false;
    // The two predicates capture the flags by reference and are set once; each case then changes
    // just the flags, so the manager has to ask them again at every key press.
    Manager().SetBackKeyBlockers([&] { return tutorial; }, [&] { return overlay; });
    struct Case {
        const char* name;
        bool tutorial, overlay, enabled;
    };
    // In the "disabled" case both predicates say false, leaving SetBackKeyEnabled as the sole
    // reason for the key to be ignored. The first two cases keep it enabled for the same
    // separation.
    for (const Case& c : {Case{"tutorial", true, false, true}, Case{"overlay", false, true, true},
                          Case{"disabled", false, false, false}}) {
        SCOPED_TRACE(c.name);
        tutorial = c.tutorial;
        overlay = c.overlay;
        Manager().SetBackKeyEnabled(c.enabled);
        DefaultOk* box = Manager().ShowOk("Hello");
        world.Frames(2);
        world.BackKey();
        EXPECT_FALSE(box->IsClosing());
        Manager().CloseAll(false);
        world.Frames(1);
    }
}

TEST_F(DialogTest, MaskIsTransparentWithoutBlackMaskAndStillCloses) {
    struct Case {
        DialogOption option;
        float alpha;
        bool closes;
    };
    for (const Case& c :
         {Case{DialogOption::NONE, 0, true}, Case{DialogOption::BLACK_MASK, 0.72f, true},
          Case{DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.option));
        auto* box = Manager().GetOrAddDialog<DefaultOk>(c.option);
        box->Init("Hello");
        // The mask is the dialog's first child, which puts it behind the dialog's own widgets in
        // drawing and in hit tests.
        eng::GameObject* mask = box->transform()->GetChild(0)->gameObject();
        // rfind with position 0 is a "starts with" test, so a suffix on the name does not matter.
        EXPECT_EQ(mask->name().rfind("black_mask", 0), 0u);
        EXPECT_NEAR(mask->GetComponent<eng::ui::Image>()->color().a, c.alpha, 1e-4);
        world.Frames(2);
        TapOutside();
        world.Seconds(0.4f);
        EXPECT_EQ(Manager().HasOpenDialog(), !c.closes);
        Manager().CloseAll(false);
        world.Frames(1);
    }
}

TEST_F(DialogTest, YesNoStopsTimeUntilTheLastPauseGoes) {
    Manager().ShowYesNo("Sure?", {});
    // No frame has run yet: the pause is in force as soon as ShowYesNo returns.
    EXPECT_EQ(Scale(), 0.0f);
    // A second request under another name. Time runs again when no request is left, so closing the
    // dialog alone keeps the scale at 0.
    TimeScaleControl::SetRequest("menu", 0);
    Manager().CloseAll(false);
    world.Frames(1);
    EXPECT_EQ(Scale(), 0.0f) << "another request still holds";
    TimeScaleControl::RemoveRequest("menu");
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(DialogTest, TwoCopiesOfAPausingDialogEachHoldThePause) {
    DefaultYesNo* first = Manager().ShowYesNo("One?", {});
    DefaultYesNo* second = Manager().ShowYesNo("Two?", {});
    world.Frames(1);
    // Both copies share one dialog name. If the pause were recorded once per name, closing the
    // first would start time again under the second.
    first->Close(false);
    world.Frames(1);
    EXPECT_EQ(Scale(), 0.0f) << "the second copy still pauses";
    second->Close(true);
    world.Seconds(0.4f);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(DialogTest, MissingTemplateChangesNothingAndNamesIt) {
    Manager().ShowOk("Stays");
    try {
        // Either option would leave a trace if it were applied before the template is found: the
        // open box would close, or the scale would drop to 0. The checks after the catch show that
        // neither happened.
        Manager().GetOrAddDialog<Nowhere>(DialogOption::CLOSE_ALL_DLG |
                                          DialogOption::STOP_TIME_SCAIL);
        FAIL() << "no error";
    } catch (const Core::Dialog::DialogTemplateMissing& e) {
        EXPECT_NE(std::string(e.what()).find("Dialog/UGUI/dlg_nowhere"), std::string::npos);
    }
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Manager().OpenCount(), 1);
    // Opening by name reports the same failure with a null result instead of an exception, and it
    // must not leave a pause behind either.
    EXPECT_EQ(Manager().OpenDialog("dlg_nowhere", DialogOption::STOP_TIME_SCAIL), nullptr);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(DialogTest, IsOpenIsASubstringTestThatHoldsDuringTheCloseAnimation) {
    DefaultOk* box = Manager().ShowOk("Hello");
    world.Frames(1);
    // "tOk" lies inside "DefaultOk", so a part of the name is enough. Case counts, which is why
    // "defaultok" fails.
    EXPECT_TRUE(Manager().IsOpen("tOk"));
    EXPECT_FALSE(Manager().IsOpen("defaultok"));
    box->Close(true);
    world.Frames(3);
    EXPECT_TRUE(Manager().IsOpen("DefaultOk"));
    world.Seconds(0.4f);
    EXPECT_FALSE(Manager().IsOpen("DefaultOk"));
}

TEST_F(DialogTest, CloseAllWithoutAnimationLetsAClosingDialogFinish) {
    DefaultOk* closing = Manager().ShowOk("Closing");
    DefaultOk* other = Manager().ShowOk("Other");
    auto counts = Watch(*closing);
    eng::Ref<DefaultOk> otherRef(other);
    world.Frames(2);
    closing->Close(true);
    world.Frames(2);
    // The box already closing keeps its animation and reports its close at the end; the other one
    // is gone after a single frame. A caller cannot take CloseAll(false) to mean that nothing is
    // open on the next frame.
    Manager().CloseAll(false);
    world.Frames(1);
    EXPECT_EQ(counts->onClose, 0) << "still animating";
    EXPECT_FALSE(static_cast<bool>(otherRef));
    world.Seconds(0.4f);
    EXPECT_EQ(counts->onClose, 1);
    EXPECT_FALSE(Manager().HasOpenDialog());
}

TEST_F(DialogTest, ShowOkAsyncCompletesOnceWhicheverWayTheBoxCloses) {
    for (const char* way : {"ok", "back", "mask"}) {
        SCOPED_TRACE(way);
        int completions = 0;
        // The pointers are parameters, not captures: a coroutine copies its parameters into its
        // own frame, while captures stay in the lambda object and would be lost with it.
        auto task = [](UguiDialogManager* m, int* n) -> eng::Task<> {
            co_await m->ShowOkAsync("Wait");
            ++*n;
        };
        auto running = task(&Manager(), &completions);
        world.Frames(2);
        auto* box = dynamic_cast<DefaultOk*>(Manager().TopDialog());
        ASSERT_NE(box, nullptr);
        // Exactly one of the three branches runs in each round, and each closes the box through a
        // different route. The awaiting task must resume once for any of them.
        if (std::string(way) == "ok") world.Tap(*box->button_ok_()->gameObject());
        if (std::string(way) == "back") world.BackKey();
        if (std::string(way) == "mask") TapOutside();
        world.Seconds(0.5f);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(running.IsCompleted());
    }
}

}  // namespace
}  // namespace Brevik::testing
