// The treasure, level-up and defeat notices on the game's road: the picture of each grade
// (none for a grade without one), the level-up lines, and a defeat box whose close is home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/dlg_lose.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_get_treasure.h"
#include "dialogs/dlg_levelup.h"
#include "platform/log/log.h"
#include "platform/rx/subscription.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_get_treasure;
using Dialogs::dlg_levelup;
using GameDefine::TextKey;

// Adds nothing to DialogRoad; it only gives these tests a suite name of their own.
class ProgressNotices : public DialogRoad {};

TEST_F(ProgressNotices, TreasureShowsOnlyThePictureOfItsGrade) {
    struct Case {
        int grade;
        std::vector<bool> shown;  // bronze, silver, gold
    };
    // The grades -1, 0 and 4 lie on both sides of the valid range 1 to 3. They must still open a
    // notice with its title, just without a picture.
    const Case cases[] = {{1, {true, false, false}},  {2, {false, true, false}},
                          {3, {false, false, true}},  {-1, {false, false, false}},
                          {0, {false, false, false}}, {4, {false, false, false}}};
    Fresh();
    const std::string before = StoredSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        // A new sink for each grade, in place before SetData, keeps a line logged for one grade
        // from answering for another.
        eng::log::TestSink sink;
        auto* d = Open<dlg_get_treasure>();
        ASSERT_NO_THROW(d->SetData(c.grade));
        std::vector<bool> shown;
        for (const char* p :
             {"treasure_root/treasure_1", "treasure_root/treasure_2", "treasure_root/treasure_3"})
            shown.push_back(Active(d, p));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(TextAt(d, "txt_title"), Text(TextKey::TREASURE_GET_TITLE));
        // Checked in both directions: grade 4 must log the line and grade 3 must not.
        EXPECT_EQ(sink.Contains("no picture for grade"), c.grade < 1 || c.grade > 3);
        Frames(2);
        Tap(d, "btn_close");
        Seconds(0.5f);
        EXPECT_FALSE(Dialogs().IsOpen("dlg_get_treasure"));
    }
    // After six notices the save is unchanged, so showing a treasure does not grant it.
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(ProgressNotices, LevelUpTellsTheNewMaximumOnlyWhenItGrew) {
    struct Case {
        int previous, next;
        bool grew;
    };
    Fresh();
    // From 30 to 32 the text gets a second line naming both values; from 30 to 30 only the line
    // about full hearts remains.
    for (const Case c : {Case{30, 32, true}, Case{30, 30, false}}) {
        SCOPED_TRACE(c.next);
        auto* d = Open<dlg_levelup>(Core::Dialog::DialogOption::NO_MASK);
        d->SetData(12, c.previous, c.next);
        EXPECT_EQ(TextAt(d, "txt_level"), "12");
        std::string expected = Text(TextKey::HEART_FULL_BY_LEVELUP);
        if (c.grew)
            expected += "\n" + GameContext::LocalizeManager().FormatSystemText(
                                   TextKey::STAMINA_UP_BY_LEVELUP, c.previous, c.next);
        EXPECT_EQ(TextAt(d, "txt_desc"), expected);
        Frames(2);
        Tap(d, "btn_close");
        Seconds(0.5f);
        EXPECT_FALSE(Dialogs().IsOpen("dlg_levelup"));
    }
}

TEST_F(ProgressNotices, DefeatBoxClosesOnlyByGoingHome) {
    Fresh();
    auto* d = Open<dlg_lose>(Core::Dialog::DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
    d->SetData();
    // The counters are declared before the subscriptions that write to them by reference, so they
    // are destroyed after them.
    int home = 0, restart = 0;
    auto h = d->OnHome().Subscribe([&](eng::rx::Unit) { ++home; });
    auto r = d->OnRestart().Subscribe([&](eng::rx::Unit) { ++restart; });
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::BATTLE_LOSE));
    EXPECT_EQ(TextAt(d, "desc"), Text(TextKey::DLG_LOSE_DESC));
    Frames(2);
    TapMask();
    // A few frames pass so that a home event raised late would still be counted.
    Frames(5);
    EXPECT_EQ(home, 0) << "an outside tap does nothing";
    EXPECT_TRUE(Dialogs().IsOpen("dlg_lose"));
    // Close, home and back each add exactly one to the same counter. The box stays open after
    // every press, so one dialog serves for all of them.
    Tap(d, "btn_close");
    EXPECT_EQ(home, 1) << "closing is choosing home";
    Tap(d, "btn_home");
    EXPECT_EQ(home, 2);
    Tap(d, "btn_restart");
    EXPECT_EQ(restart, 1);
    BackKey();
    EXPECT_EQ(home, 3) << "the back key presses the close button";
    EXPECT_TRUE(Dialogs().IsOpen("dlg_lose")) << "the subscriber leaves the battle, not the box";
}

}  // namespace
}  // namespace Brevik::testing
