// The payment question and the large OK box on the game's road: prices, icons, answers
// once, the back key's sound, the optional close button, and the real-time countdown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_define_enums.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_ok_big.h"
#include "dialogs/dlg_pay_yesno.h"
#include "platform/audio/audio_mixer.h"
#include "platform/codec/format.h"
#include "platform/ui/image.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_ok_big;
using Dialogs::dlg_pay_yesno;
using GameDefine::PayKind;
using GameDefine::TextKey;

// Opens the two dialogs and collects what the payment question answers, so that a test can check
// both the value and the number of calls.
class ConfirmationDialogs : public DialogRoad {
  protected:
    // Returns 0 when there is no current mixer. The test that uses it compares two counts, before
    // and after, and not one absolute number.
    int Plays(const std::string& clip) {
        auto* mixer = eng::audio::AudioMixer::Current();
        return mixer ? mixer->CountPlays(clip) : 0;
    }
    dlg_pay_yesno* Ask(PayKind kind, int price, bool closeSound = true) {
        // Each question gets a new list, and the callback holds its own shared pointer to it. A
        // late answer from an earlier box therefore lands in that box's list, not in the current
        // one, and the list outlives whichever side goes first.
        answers = std::make_shared<std::vector<bool>>();
        auto* d = Open<dlg_pay_yesno>();
        auto sink = answers;
        d->Init(
            kind, price, std::string_view("Pay?"), [sink](bool a) { sink->push_back(a); },
            closeSound, true);
        Frames(2);
        return d;
    }
    // Null until Ask has run; afterwards the answers of the latest question, in order.
    std::shared_ptr<std::vector<bool>> answers;
};

TEST_F(ConfirmationDialogs, PriceLineAndIcon) {
    struct Case {
        PayKind kind;
        int price;
        const char* shown;
        bool keepsTemplateIcon;
    };
    // Zero and negative prices both read "Free", others an x and the number. GEM, COIN and RUBY
    // set a sprite on the icon; PURCHASE and ADS leave it without one, which is how the check
    // below recognises the template's icon.
    const Case cases[] = {{PayKind::GEM, 0, "Free", false},   {PayKind::GEM, -5, "Free", false},
                          {PayKind::COIN, 1, "x1", false},    {PayKind::RUBY, 150, "x150", false},
                          {PayKind::PURCHASE, 3, "x3", true}, {PayKind::ADS, 0, "Free", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << GameDefine::EnumName(c.kind) << " " << c.price);
        Fresh();
        auto* d = Ask(c.kind, c.price);
        EXPECT_EQ(TextAt(d, "txt_price"), c.shown);
        EXPECT_EQ(TextAt(d, "static_price"), Text(TextKey::PRICE));
        auto* icon = Child(d, "payicon").GetComponent<eng::ui::Image>();
        EXPECT_EQ(icon->sprite() == nullptr, c.keepsTemplateIcon);
    }
}

TEST_F(ConfirmationDialogs, OneAnswerPerBoxAndTheMaskNeverAnswers) {
    Fresh();
    auto* d = Ask(PayKind::GEM, 100);
    TapMask();
    Frames(5);
    ASSERT_TRUE(Dialogs().IsOpen("dlg_pay_yesno")) << "a mask tap leaves it open";
    EXPECT_TRUE(answers->empty());
    // The button is fetched before the tap because its event is invoked directly afterwards. That
    // call does not go through Tap, so a disabled button alone would not stop it: the dialog
    // itself has to refuse a second answer.
    eng::ui::Button* yes = ButtonAt(d, "button_yes");
    Tap(d, "button_yes");
    yes->onClick().Invoke();  // a second tap in the closing frames
    EXPECT_EQ(*answers, std::vector<bool>{true});
    EXPECT_FALSE(yes->IsInteractable());
    EXPECT_FALSE(ButtonAt(d, "button_no")->IsInteractable());
    // The box may stay open for some frames after the answer; half a second covers its closing.
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_pay_yesno"));
}

TEST_F(ConfirmationDialogs, TheCloseFlagGovernsTheButtonsButNotTheBackKey) {
    struct Case {
        const char* name;
        bool closeSound;
        bool backKey;
        int closeSounds;
    };
    // With the flag off, the No button closes silently, while the back key plays the sound once
    // either way. All four routes give the same answer, false.
    const Case cases[] = {{"NoSilent", false, false, 0},
                          {"NoWithSound", true, false, 1},
                          {"BackKeySilentFlag", false, true, 1},
                          {"BackKeyWithSound", true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto* d = Ask(PayKind::GEM, 100, c.closeSound);
        // Counted after the box has opened, so only sounds from closing it enter the difference.
        const int before = Plays("se_close");
        if (c.backKey)
            BackKey();
        else
            Tap(d, "button_no");
        EXPECT_EQ(*answers, std::vector<bool>{false});
        Seconds(0.5f);
        EXPECT_FALSE(Dialogs().IsOpen("dlg_pay_yesno"));
        EXPECT_EQ(Plays("se_close") - before, c.closeSounds);
    }
}

TEST_F(ConfirmationDialogs, TheCloseButtonAnswersNoWhenTheTemplateHasOne) {
    Fresh();
    auto* d = Ask(PayKind::GEM, 100);
    Tap(d, "btn_close");
    EXPECT_EQ(*answers, std::vector<bool>{false});
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_pay_yesno"));

    // Without it the box still answers through its two buttons.
    auto* bare = Ask(PayKind::GEM, 100);
    // Ask has already run Init with the button present. It is removed at once, not at the end of
    // the frame, so that the second Init meets a box without it.
    eng::Object::DestroyImmediate(&Child(bare, "btn_close"));
    // This callback writes to the same list as the first one, so a handler left over from the
    // first Init would add a second entry and fail the check.
    bare->Init(
        PayKind::GEM, 100, std::string_view("Pay?"),
        [sink = answers](bool a) { sink->push_back(a); }, true, true);
    Tap(bare, "button_yes");
    EXPECT_EQ(*answers, std::vector<bool>{true});
}

TEST_F(ConfirmationDialogs, OkBigTitleAndRealTimeCountdown) {
    Fresh();
    auto* keep = Open<dlg_ok_big>();
    // Read before Init, which is the step that could overwrite it.
    const std::string templateTitle = TextAt(keep, "txt_title");
    keep->Init("long text", "", 42);
    EXPECT_EQ(TextAt(keep, "txt_title"), templateTitle) << "an empty title keeps the template's";
    keep->Close(false);
    Frames(1);

    // Game time stands still from here on; the countdown can finish only if it runs on real time.
    session->runtime().time().SetTimeScale(0);
    auto* d = Open<dlg_ok_big>();
    d->Init("long text", "Notice", 42);
    EXPECT_EQ(TextAt(d, "txt_title"), "Notice");
    d->AutoClose(3);
    const auto format = Text(TextKey::DLG_AUTO_CLOSE);
    std::vector<std::string> seen;
    // Notes the text before each frame and keeps it only when it changed, so the list shows the
    // order of the texts and not their duration. The limit of 200 frames ends the loop if the box
    // fails to close, which the last check then reports.
    for (int f = 0; f < 200 && Dialogs().IsOpen("dlg_ok_big"); ++f) {
        const std::string now = TextAt(d, "txt_autoclose");
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        Frames(1);
    }
    // AutoClose(3) shows four texts, 3, 2, 1 and 0: the zero is visible for at least one frame
    // before the box goes.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        eng::codec::Format(format, 3), eng::codec::Format(format, 2),
                        eng::codec::Format(format, 1), eng::codec::Format(format, 0)}));
    EXPECT_FALSE(Dialogs().IsOpen("dlg_ok_big"));
}

TEST_F(ConfirmationDialogs, OkBigClosesFromItsCloseButton) {
    Fresh();
    auto* d = Open<dlg_ok_big>();
    d->Init("text", "", 42);
    Frames(2);
    // This box has no answer callback to check, so its disappearance is the whole result.
    Tap(d, "closeButton");
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_ok_big"));
}

}  // namespace
}  // namespace Brevik::testing
