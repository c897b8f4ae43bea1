// The challenge hub and the stage start on the game's road: dialogs through the manager,
// taps through the event system.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dlg_nickname_input.h"
#include "dialogs/system_road.h"
#include "foundation/time/server_time.h"
#include "platform/input/input.h"
#include "pvp/dlg_battle_start.h"
#include "pvp/dlg_boss_battle.h"
#include "pvp/dlg_challenge_select_mode.h"
#include "pvp/dlg_defence_battle.h"
#include "pvp/dlg_dungeon.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;
using GameDefine::TextKey;
using nlohmann::json;

// The fixture starts a fresh run on each OpenHub call, so a test can loop over several saves and
// get a new hub each time. The pointer it returns belongs to the dialog manager's current run and
// should not be kept across the next OpenHub.
class ChallengeHub : public SystemRoad {
  protected:
    // The dungeon unlocks at map 2 in these runs (the sample has few story maps).
    dlg_challenge_select_mode* OpenHub(const json& save, bool synced = true) {
        // The edit filters by collection name, so just CommonValueMaster gains a row and other
        // tables stay as the sample has them.
        Fresh(save, [](const std::string& name, std::vector<json>& rows) {
            if (name == "CommonValueMaster")
                rows.push_back(json{{"CommonId", 9001}, {"Key", "UNLOCK_CHALLENGE_DUNGEON"},
                                    {"CommonValue", "2"}, {"CommonDisp", ""}, {"ETC", ""}});
        });
        // The sync state is set before the dialog opens, so the hub sees it from its first frame.
        GameContext::ServerTime().SetSynced(synced);
        auto* d = Open<dlg_challenge_select_mode>(DialogOption::STOP_TIME_SCAIL |
                                                  DialogOption::BLACK_MASK);
        d->SetData();
        Frames(30);
        return d;
    }
    static bool IsOpen(const char* name) { return Dialogs().IsOpen(name); }
};

TEST_F(ChallengeHub, TheButtonsOpenTheirListsOnceTheClockIsSynced) {
    struct Case {
        const char* button;
        const char* opens;
        int lastMap;
    };
    // The dungeon case needs last_map 2 because OpenHub puts its unlock at map 2; with 1 the tap
    // would meet the lock and not the clock check.
    for (const Case c : {Case{"btn_boss", "dlg_boss_battle", 1},
                         Case{"btn_defence", "dlg_defence_battle", 1},
                         Case{"btn_dungeon", "dlg_dungeon", 2}}) {
        SCOPED_TRACE(c.button);
        auto* hub = OpenHub(json{{"nick", "Tester"}, {"last_map", c.lastMap}}, false);
        Tap(hub, c.button);
        Frames(30);
        EXPECT_EQ(TopBox(), Text(TextKey::NTP_LOADING_WAIT));
        EXPECT_FALSE(IsOpen(c.opens));
        // The wait box is answered before the second tap, which goes to the same hub: a refusal
        // has to leave the hub open and working.
        Answer("button_ok");

        GameContext::ServerTime().SetSynced(true);
        Tap(hub, c.button);
        Frames(40);
        EXPECT_TRUE(IsOpen(c.opens));
        EXPECT_FALSE(IsOpen("dlg_challenge_select_mode"));
    }
}

TEST_F(ChallengeHub, TheDungeonOpensFromTheUnlockLevel) {
    for (const int lastMap : {1, 2}) {
        SCOPED_TRACE(lastMap);
        auto* hub = OpenHub(json{{"nick", "Tester"}, {"last_map", lastMap}});
        EXPECT_EQ(Active(hub, "dungeon_lock"), lastMap < 2);
        // A locked tap is silent: with last_map 1 the dungeon stays shut and no message box
        // appears, while last_map 2 opens it.
        Tap(*ButtonAt(hub, "btn_dungeon")->gameObject());
        Frames(40);
        EXPECT_EQ(IsOpen("dlg_dungeon"), lastMap >= 2);
        EXPECT_EQ(TopBox(), "");
    }
}

TEST_F(ChallengeHub, WithoutANicknameTheDungeonWaitsForOne) {
    auto* hub = OpenHub(json{{"nick", ""}, {"last_map", 2}});
    ASSERT_NE(hub, nullptr);
    Tap(hub, "btn_dungeon");
    Frames(30);
    EXPECT_EQ(TopBox(), Text(TextKey::NEED_INPUT_NICKNAME));
    Answer("button_ok");
    auto* input = Top<Dialogs::dlg_nickname_input>();
    ASSERT_NE(input, nullptr);
    // Closed without a name: the hub stays, no dungeon.
    Tap(input, "btn_close");
    Frames(40);
    EXPECT_FALSE(IsOpen("dlg_dungeon"));
    EXPECT_TRUE(IsOpen("dlg_challenge_select_mode"));

    // The second round reuses the first hub pointer, which holds because closing the nickname
    // input left the hub open.
    Tap(hub, "btn_dungeon");
    Frames(30);
    Answer("button_ok");
    input = Top<Dialogs::dlg_nickname_input>();
    ASSERT_NE(input, nullptr);
    Tap(input, "input_code");
    // The typed text goes into the input queue, so the field has to be tapped first for focus, and
    // two frames pass before the button is pressed.
    eng::input::Input::Current().queue().PushText("Tester");
    Frames(2);
    Tap(input, "btn_continue");
    Frames(30);
    Answer("button_yes");
    Frames(40);
    EXPECT_TRUE(IsOpen("dlg_dungeon"));
    // The fallback is 1, so reading 0 proves that the preference was really written.
    EXPECT_EQ(GameContext::Prefs().GetInt("DUNGEON_NEW", 1), 0);
}

TEST_F(ChallengeHub, TheStageStartShowsOneGradeIconAndHandsTheStartOver) {
    // Grade 0 matches none of the icons 1 to 3, so all three must be hidden; grade 3 shows grade_3
    // alone.
    for (const int grade : {0, 3}) {
        SCOPED_TRACE(grade);
        Fresh();
        auto* d = Open<dlg_battle_start>();
        int started = 0;
        d->SetData(1, 2, grade, [&] { ++started; });
        Frames(30);
        for (int g = 1; g <= 3; ++g)
            EXPECT_EQ(Active(d, "treasureIcons/grade_" + std::to_string(g)), g == grade) << g;
        EXPECT_EQ(TextAt(d, "btn_start/txtcost"), std::to_string(d->Cost()));
        EXPECT_EQ(TextAt(d, "txt_stage"),
                  GameContext::LocalizeManager().FormatSystemText(TextKey::STAGE_FORMAT, 1, 2));
        Tap(d, "btn_start");
        Frames(10);
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(IsOpen("dlg_battle_start")) << "the opener moves on, not the dialog";
    }
}

}  // namespace
}  // namespace Brevik::testing
