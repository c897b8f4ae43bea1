// The help book and the credits box on the game's road: pages of a topic in the player's
// language, the arrows as the pages turn, and the start page reached a frame later.
#include <gtest/gtest.h>

#include <string>

#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_help.h"
#include "foundation/ui/scroll_snap.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_credits;
using Dialogs::dlg_help;
using GameDefine::HelpKind;
using GameDefine::TextKey;

// Each test starts its own run with Fresh, since the pages come from that run's texts.
class HelpBook : public DialogRoad {
  protected:
    // Runs no frame after filling the book, so a test can look at the state before the start page
    // is applied.
    dlg_help* OpenHelp(HelpKind topic, int start = 0) {
        auto* d = Open<dlg_help>();
        d->SetData(topic, start);
        return d;
    }
    // One child of the content root stands for one page.
    static int Pages(const dlg_help* d) {
        return Child(d, "scrollRect/viewport/contentRoot").transform()->childCount();
    }
};

TEST_F(HelpBook, ArrowsFollowThePageCount) {
    struct Case {
        HelpKind topic;
        int pages;
        bool right;
    };
    // The sample texts: two Monster pages, one BattleWin page.
    for (const Case c : {Case{HelpKind::BattleWin, 1, false}, Case{HelpKind::Monster, 2, true}}) {
        SCOPED_TRACE(GameDefine::EnumName(c.topic));
        Fresh();
        auto* d = OpenHelp(c.topic);
        EXPECT_EQ(Pages(d), c.pages);
        EXPECT_EQ(Active(d, "right"), c.right);
        EXPECT_FALSE(Active(d, "left")) << "on the first page";
    }
}

TEST_F(HelpBook, ATopicWithoutRowsIsAnEmptyBook) {
    Fresh();
    // No help rows exist for the value 99, so the book has to cope with no pages: both arrows stay
    // hidden and nothing fails.
    auto* d = OpenHelp(static_cast<HelpKind>(99));
    EXPECT_EQ(Pages(d), 0);
    EXPECT_FALSE(Active(d, "right"));
    EXPECT_FALSE(Active(d, "left"));
}

TEST_F(HelpBook, StartPageIsReachedAFrameLaterWithBothArrowsAndTheLastHidesRight) {
    Fresh();
    auto* d = OpenHelp(HelpKind::Monster, 1);
    auto* snap = Child(d, "scrollRect").GetComponent<Util::ScrollSnap>();
    ASSERT_NE(snap, nullptr);
    // The start page 1 was already given, yet the index is still 0 because no frame has run since.
    EXPECT_EQ(snap->layoutIndex(), 0) << "not before the next frame";
    Frames(2);
    EXPECT_EQ(snap->layoutIndex(), 1);
    EXPECT_FALSE(Active(d, "right")) << "the second of two pages is the last";
    EXPECT_TRUE(Active(d, "left"));
    // Waits for the dialog to stop moving so that the tap lands on the arrow.
    Seconds(0.5f);
    Tap(d, "left");
    Seconds(0.5f);
    // Turning back from page 1 to page 0 must swap the arrows, so they follow each turn and not
    // just the opening.
    EXPECT_EQ(snap->layoutIndex(), 0);
    EXPECT_TRUE(Active(d, "right"));
    EXPECT_FALSE(Active(d, "left"));
}

TEST_F(HelpBook, CreditsShowTheirTextsAndClose) {
    Fresh();
    const std::string before = StoredSave();
    auto* d = Open<dlg_credits>();
    d->SetData();
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::CREDITS));
    EXPECT_EQ(TextAt(d, "text"), Text(TextKey::DEVELOPER));
    Frames(2);
    Tap(d, "button_ok");
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_credits"));
    // Reading the credits must leave the save as it was, byte for byte.
    EXPECT_EQ(StoredSave(), before);
}

}  // namespace
}  // namespace Brevik::testing
