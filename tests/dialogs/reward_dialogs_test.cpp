// The reward popup and the reward list on the game's road: the countdown and the button
// lock on real time, the rows a second fill leaves, and the save they never touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_road.h"
#include "dialogs/dlg_reward.h"
#include "platform/codec/format.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_reward;
using Dialogs::dlg_reward_info;
using GameDefine::ItemKind;
using GameDefine::TextKey;

class RewardDialogs : public DialogRoad {
  protected:
    // Three rewards give three rows, a count that cannot be confused with the single row of the
    // smaller fills.
    static std::vector<RewardItem> Three() {
        return {RewardItem(ItemKind::COIN, 500), RewardItem(ItemKind::GEM, 20),
                RewardItem(ItemKind::CONSUME, 103, 2)};
    }
    static std::string Countdown(int n) {
        return eng::codec::Format(Text(TextKey::DLG_AUTO_CLOSE), n);
    }
    // Counts every direct child of the grid, so rows left over from an earlier fill are included.
    static int Rows(const Core::Dialog::DialogBase* d) {
        return Child(d, "grid").transform()->childCount();
    }
};

TEST_F(RewardDialogs, CountdownRunsOnRealTimeAndClosesShowingZero) {
    Fresh();
    const std::string before = StoredSave();
    // With game time stopped, a countdown on scaled time would stay at 3 and the loop below would
    // run out with the dialog still open.
    session->runtime().time().SetTimeScale(0);  // a paused battle
    auto* d = Open<dlg_reward>();
    d->SetData(Three(), TextKey::REWARD_ADS, 3, 0);
    EXPECT_EQ(TextAt(d, "txt_autoclose"), Countdown(3)) << "the whole seconds at once";
    std::vector<std::string> seen;
    eng::ui::Text* line = Child(d, "txt_autoclose").GetComponent<eng::ui::Text>();
    // At 60 frames per second, 200 frames are about 3.3 s, enough for a countdown of 3 s while
    // still ending the loop if it never closes. The open check comes first in every pass, so the
    // text is not read once the dialog has gone.
    for (int f = 0; f < 200 && Dialogs().IsOpen("dlg_reward"); ++f) {
        // Only changes are recorded, so the list holds each text once however many frames it
        // stayed.
        if (seen.empty() || seen.back() != line->text()) seen.push_back(line->text());
        Frames(1);
    }
    // The zero has to be on screen for at least one frame before the close, or the last entry
    // would be missing.
    EXPECT_EQ(seen,
              (std::vector<std::string>{Countdown(3), Countdown(2), Countdown(1), Countdown(0)}));
    EXPECT_FALSE(Dialogs().IsOpen("dlg_reward")) << "closed after three real seconds";
    EXPECT_EQ(StoredSave(), before) << "it only shows";
}

TEST_F(RewardDialogs, CountdownAndLockEdges) {
    struct Case {
        const char* name;
        int seconds;
        int lock;
        float tapAfter;  // seconds before the OK tap
        bool closedByTap;
    };
    // The lock value selects a behaviour and is not a length in seconds: 1 holds the button for
    // about a second and a half, while 0 and 2 both let a tap work at once. So a tap at 0.5 s
    // fails and one at 1.6 s closes.
    const Case cases[] = {
        {"NoCountdownZero", 0, 0, 5.0f, true},      {"NoCountdownNegative", -1, 0, 5.0f, true},
        {"LockedAtHalfASecond", 0, 1, 0.5f, false}, {"LockedUntilOneAndAHalf", 0, 1, 1.6f, true},
        {"LockZeroWorksAtOnce", 0, 0, 0.0f, true},  {"LockTwoWorksAtOnce", 0, 2, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto* d = Open<dlg_reward>();
        d->SetData(Three(), TextKey::REWARD_ADS, c.seconds, c.lock);
        if (c.seconds <= 0) {
            EXPECT_EQ(TextAt(d, "txt_autoclose"), "");
        }
        Frames(1);
        Seconds(c.tapAfter);
        // An assertion that stops the test, because if the dialog had closed by itself the tap
        // would have no button to hit.
        ASSERT_TRUE(Dialogs().IsOpen("dlg_reward")) << "no countdown closes it";
        Tap(d, "btn_ok");
        Seconds(0.5f);
        EXPECT_EQ(!Dialogs().IsOpen("dlg_reward"), c.closedByTap);
    }
}

TEST_F(RewardDialogs, TheLockHoldsTheBackKeyButNotTheMask) {
    Fresh();
    auto* d = Open<dlg_reward>();
    d->SetData(Three(), TextKey::REWARD_ADS, 0, 1);
    Frames(2);
    // Both attempts come within the first moments of the lock, and the 0.3 s wait gives a wrongly
    // accepted one time to close the dialog.
    BackKey();
    Tap(d, "btn_close");
    Seconds(0.3f);
    ASSERT_TRUE(Dialogs().IsOpen("dlg_reward")) << "the close button and the back key wait";
    TapMask();
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_reward")) << "the mask closes it during the lock";

    // The first dialog is closed by now, so the lock is timed again from the start on a new one;
    // 1.6 s is just past its end.
    auto* after = Open<dlg_reward>();
    after->SetData(Three(), TextKey::REWARD_ADS, 0, 1);
    Seconds(1.6f);
    BackKey();
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_reward")) << "the back key works after the lock";
}

TEST_F(RewardDialogs, RowsFollowTheLastFillAndOneRewardShowsOneRow) {
    Fresh();
    auto* d = Open<dlg_reward>();
    d->SetData(Three(), TextKey::REWARD_ADS, 0, 0);
    ASSERT_EQ(Rows(d), 3);
    // The same dialog is filled again without being closed. Rows that were added instead of
    // replaced would make 3 + 1 = 4.
    d->SetData(std::vector<RewardItem>{RewardItem(ItemKind::GEM, 7)}, std::string_view("again"), 0,
               0);
    EXPECT_EQ(Rows(d), 1) << "only the second call's rows";
    EXPECT_EQ(TextAt(d, "grid/dlg_reward_item(Clone)/txt_count"), "x7");
    EXPECT_EQ(TextAt(d, "desc"), "again");
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::DLG_REWARD_TITLE));

    auto* one = Open<dlg_reward>();
    // The short form takes neither a countdown nor a lock, so the countdown line is blank and both
    // buttons work at once.
    one->SetData(RewardItem(ItemKind::COIN, 40), "one coin pile");
    EXPECT_EQ(Rows(one), 1);
    EXPECT_EQ(TextAt(one, "txt_autoclose"), "");
    EXPECT_TRUE(ButtonAt(one, "btn_ok")->IsInteractable());
    EXPECT_TRUE(ButtonAt(one, "btn_close")->IsInteractable());
    EXPECT_EQ(TextAt(one, "desc"), "one coin pile");
}

// The title argument affects only the heading: description, row count, closing and the untouched
// save are the same in both cases.
TEST_F(RewardDialogs, InfoListTitleFallsBackToItsDefault) {
    struct Case {
        const char* title;
        bool fallsBack;
    };
    for (const Case c : {Case{"", true}, Case{"League prizes", false}}) {
        SCOPED_TRACE(c.title);
        Fresh();
        const std::string before = StoredSave();
        auto* d = Open<dlg_reward_info>();
        d->SetData(Three(), "what you may win", c.title);
        EXPECT_EQ(TextAt(d, "title"),
                  c.fallsBack ? Text(TextKey::DLG_REWARD_INFO_TITLE) : std::string(c.title));
        EXPECT_EQ(TextAt(d, "desc"), "what you may win");
        EXPECT_EQ(Rows(d), 3);
        Frames(2);
        Tap(d, "btn_ok");
        Seconds(0.5f);
        EXPECT_FALSE(Dialogs().IsOpen("dlg_reward_info"));
        EXPECT_EQ(StoredSave(), before);
    }
}

}  // namespace
}  // namespace Brevik::testing
