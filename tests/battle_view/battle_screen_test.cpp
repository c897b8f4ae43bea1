// The battle screen as the battle scene builds it from its template: the HUD per mode, the
// currencies and badges, the back key, the pause panel, the board banners and the HUD
// widgets, driven frame by frame on the harness's manual clock with taps through the
// event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "app/battle/sc_battle.h"
#include "app/network_loading_indicator.h"
#include "app/save_dictionary.h"
#include "battle/battle_main.h"
#include "battle/harness/battle_harness.h"
#include "battle/monster_manager.h"
#include "battle/battle_side_controller.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/battle_status_report.h"
#include "battle_view/battle_tip_notice_line.h"
#include "battle_view/panel_last_wave.h"
#include "battle_view/pnl_board_lock.h"
#include "battle_view/pnl_board_pvp.h"
#include "battle_view/pnl_pause.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/prefs_store.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_settings.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/saved_item_records.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_challenge_select_mode.h"

namespace Brevik {
namespace {

using GameDefine::BattleMode;
using nlohmann::json;

// The uid is what a team's unit list refers to, so it must be unique within one save.
json BattleScreenMonster(std::int64_t uid, const char* id, int level) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

// A small save whose parts agree: cur_team 1 is the unitId of the single team, and that team's
// units 11 and 12 are the uids of the two monsters. The extra braces around the team make
// unit_teams an array of one object; without them the JSON library would build a bare object. The
// exp can be passed in because the back key test needs a player with none.
json ScreenPlayerSave(int exp = 40) {
    return {{"nick", "Screen"},
            {"exp", exp},
            {"cur_map", 1},
            {"last_map", 1},
            {"last_stage", 4},
            {"cur_team", 1},
            {"monsters",
             {BattleScreenMonster(11, "mon_goblin", 5), BattleScreenMonster(12, "mon_archer", 5)}},
            {"unit_teams", {{{"unitId", 1}, {"units", {11, 12}}}}}};
}

// Runs the real battle scene on a harness session. Fresh writes a save, starts the managers and
// loads the scene, filling root, scene and canvas; Open then starts a battle in it, for the tests
// that need one. After that a test steps time with Frames or Seconds and reads the screen by
// object path through Active and Text. Time moves only when frames are run, so the waits in the
// tests are exact.
class BattleScreenTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BattleScreenTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        // The random suffix gives each fixture a directory of its own, so test processes running
        // side by side do not overwrite each other's saves.
        paths.scratch =
            std::filesystem::temp_directory_path() / ("brevik-screen-test-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~BattleScreenTest() override {
        // The session goes first, since it was built on these paths and may still use the scratch
        // directory that is removed next.
        session.reset();
        // With an error code the removal reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }

    // A fresh run holding `save`, the battle scene loaded (not yet started).
    void Fresh(const json& save = ScreenPlayerSave(),
               const std::function<void()>& beforeLoad = {}) {
        // The old session is destroyed before the new one is built. Assigning straight over it
        // would construct the second while the first is still alive.
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        // The save has to be in the store before InitManagers runs, because the user data the
        // screen shows comes from it.
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        // Runs with the managers ready but the scene not yet loaded, so a caller can set what the
        // screen reads while it is being built, such as the clock.
        if (beforeLoad) beforeLoad();
        eng::SceneManager::Current().Register(
            ScBattle::kMainSceneName, [](eng::Scene) { eng::GameObject::Create("main_root"); });
        ScBattle::Register();
        eng::SceneManager::Current().LoadScene(ScBattle::kSceneName);
        // The load takes effect in the next frame; until then the lookups below would find
        // nothing.
        Frames(1);
        root = eng::GameObject::Find("ScBattle(Clone)");
        // ASSERT macros return without a value, so Fresh must be void. That is why it hands its
        // results over in members.
        ASSERT_NE(root, nullptr);
        scene = root->GetComponent<ScBattle>();
        canvas = eng::GameObject::Find("MainCanvas")->GetComponent<BattleMainCanvas>();
        ASSERT_NE(canvas, nullptr);
    }
    // Starts a battle in the scene Fresh loaded, so Fresh has to come first. The result can be
    // null or a battle that did not initialise, which callers check before they go on. The fixed
    // seed makes runs repeatable.
    BattleMain* Open(BattleMode mode = BattleMode::NORMAL, int id = 1, int subId = 1) {
        BattleSceneArgs args;
        args.mode = mode;
        args.id = id;
        args.subId = subId;
        args.seed = 5;
        scene->Init(args);
        BattleMain* battle = scene->battle();
        if (battle) {
            // Scene changes the battle asks for are noted by name in moves, in order, so a test
            // can tell where the player was sent.
            battle->SetSceneMoveHook([this](const std::string& name, std::any) {
                moves.push_back(name);
                return true;
            });
        }
        return battle;
    }
    void Frames(int n) { session->runner().Run(n); }
    // Adding half a frame rounds to the nearest whole frame. A wait of 0.1 s is 6 frames, but the
    // float division may land just under 6 and plain truncation would then run 5.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Only queues the key press; nothing reacts until the caller runs frames.
    void Escape() { eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape); }
    // Paths start below the scene's root object. A path that does not exist gives null, not a
    // failure.
    eng::GameObject* Find(const char* path) {
        eng::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Reads the object's own flag, so a part can count as active under a hidden parent. A missing
    // object gives false, the same as a hidden one.
    bool Active(const char* path) {
        eng::GameObject* go = Find(path);
        return go && go->activeSelf();
    }
    // A tap at the centre of a button through the event system.
    void Tap(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        // The click listeners are called directly on the button, and one frame is then run for
        // whatever they started.
        button->onClick().Invoke();
        Frames(1);
    }
    std::string Text(const char* path) {
        eng::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
    // These three point into the current scene and are replaced by each Fresh, so a pointer copied
    // from them must not be kept across a second call.
    eng::GameObject* root = nullptr;
    ScBattle* scene = nullptr;
    BattleMainCanvas* canvas = nullptr;
    std::vector<std::string> moves;
};

// ---- screen -------------------------------------------------------------------------------

TEST_F(BattleScreenTest, TheHudSwitchesPerMode) {
    struct Case {
        const char* what;
        // Kept as an int so that the table can hold 9, a value none of the other rows uses.
        int mode;
        bool boardPvp, rightButtons, boss, dungeon;
    };
    // Starting from a screen where the PVP board shows and the dungeon parts are hidden.
    const Case cases[] = {
        {"normal", 0, false, true, true, false},  {"pvp", 1, false, false, true, false},
        {"boss", 2, false, true, false, false},   {"defence", 3, false, true, false, false},
        {"dungeon", 4, true, false, true, true},  {"another value", 9, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Because the board is switched on by hand first, a false in the table proves that the
        // mode hid it, while a true can also mean it was left alone. The row with 9 relies on this
        // to show that an unknown mode changes nothing.
        Find("MainCanvas/board_pvp")->SetActive(true);
        canvas->SetModeSetting(static_cast<BattleMode>(c.mode));
        EXPECT_EQ(Active("MainCanvas/board_pvp"), c.boardPvp);
        EXPECT_EQ(Active("MainCanvas/right_buttons"), c.rightButtons);
        EXPECT_EQ(Active("MainCanvas/right_buttons/btn_boss"), c.boss);
        EXPECT_EQ(Active("MainCanvas/board_dungeon"), c.dungeon);
        EXPECT_EQ(Active("MainCanvas/background_dungeon"), c.dungeon);
    }
}

TEST_F(BattleScreenTest, CurrenciesUseTheCultureOfTheLanguageAndFollowTheStreams) {
    EXPECT_EQ(eng::codec::Format(BattleMainCanvas::CultureOf(GameDefine::Language::Eng), "{0:N0}",
                                 1234567),
              "1,234,567");
    EXPECT_EQ(eng::codec::Format(BattleMainCanvas::CultureOf(GameDefine::Language::De), "{0:N0}",
                                 1234567),
              "1.234.567");
    Fresh();
    auto& user = GameContext::UserDataManager();
    // Adding the difference lands on exactly 1234567 whatever amount the save began with.
    user.AddCoin(1234567 - user.GetCoin());
    EXPECT_EQ(Text("MainCanvas/top_ui/gold_root/gold"), "1,234,567");
    user.AddGem(1000);
    // The starting gems are not assumed, so the expected text is built from the current total.
    EXPECT_EQ(Text("MainCanvas/top_ui/gem"), eng::codec::Format("{0:N0}", user.GetGem()));
}

TEST_F(BattleScreenTest, TheCoinEventBadgeShowsWhileACoinEventRuns) {
    // The sample content's coin event: +50 from 2025-01-01 to 2025-01-08.
    using namespace std::chrono;
    struct Case {
        const char* what;
        sys_days day;
        bool shown;
    };
    // January 3 lies inside the event, January 9 a day after its end and December 30 two days
    // before its start, so no row sits on a boundary.
    const Case cases[] = {{"during the event", sys_days{year{2025} / January / 3}, true},
                          {"after it", sys_days{year{2025} / January / 9}, false},
                          {"before it", sys_days{year{2024} / December / 30}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The date is set before the scene loads, because the badge is checked straight after
        // loading with no further frames. Twelve hours are added to put the clock at noon UTC.
        Fresh(ScreenPlayerSave(), [this, &c] { session->clock().SetUtc(c.day + hours(12)); });
        EXPECT_EQ(Active("MainCanvas/top_ui/event_gold_root"), c.shown);
        if (c.shown) {
            EXPECT_EQ(Text("MainCanvas/top_ui/event_gold_root/txt_event_gold"),
                      GameContext::LocalizeManager().FormatSystemText(
                          GameDefine::TextKey::COIN_BONUS_EVENT, 50));
        }
    }
}

TEST_F(BattleScreenTest, TheBackKeyOpensThePauseOnlyWhenNothingElseHoldsIt) {
    struct Case {
        const char* what;
        int exp;
        // Puts the running battle into the state under test, after it has opened and run two
        // frames but before the key is pressed.
        std::function<void(BattleMain&)> arrange;
        bool opens;
    };
    const Case cases[] = {
        {"playing", 40, [](BattleMain&) {}, true},
        {"no experience yet", 0, [](BattleMain&) {}, false},
        {"a dialog open", 40, [](BattleMain&) { GameContext::DialogManager().ShowOk("hello"); },
         false},
        {"the network overlay", 40, [](BattleMain&) { GameContext::NetworkLoading().Show(); },
         false},
        {"a tutorial", 40,
         [](BattleMain&) { GameContext::Tutorial().StartTutorial(1, [](bool) {}); }, false},
        {"after the end", 40, [](BattleMain& b) { b.SetGameEnd(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own session: an open dialog, a running tutorial or an ended battle
        // would otherwise still hold the key in the next row.
        Fresh(ScreenPlayerSave(c.exp));
        BattleMain* battle = Open();
        ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
        Frames(2);
        c.arrange(*battle);
        Escape();
        Frames(2);
        EXPECT_EQ(Active("MainCanvas/pnl_pause"), c.opens);
    }
}

TEST_F(BattleScreenTest, TheLockedBossButtonNamesTheUnlockLevelAndTheOpenOneTheMenu) {
    Fresh();
    // The lock is set by hand, so the test does not depend on how far the save has progressed.
    Find("MainCanvas/right_buttons/btn_boss/lock_boss")->SetActive(true);
    Tap(canvas->btn_boss_());
    auto* top = GameContext::DialogManager().TopDialog();
    ASSERT_NE(top, nullptr);
    const std::string expected = GameContext::LocalizeManager().FormatSystemText(
        GameDefine::TextKey::REQUIRE_UNLOCK_STAGE, 5);
    auto* box = dynamic_cast<Core::Dialog::UGUI::DefaultOk*>(top);
    ASSERT_NE(box, nullptr);
    // Checks the expected text itself. If the format dropped the number, both sides of the next
    // comparison could agree on a message without the level.
    EXPECT_NE(expected.find('5'), std::string::npos) << expected;
    EXPECT_EQ(box->txt_desc_()->text(), expected);
    // The message must be gone before the second tap, or TopDialog could still return it instead
    // of the menu.
    top->Close(false);
    Frames(1);
    Find("MainCanvas/right_buttons/btn_boss/lock_boss")->SetActive(false);
    // Both the badge and its stored flag are switched on first, so the checks below show that
    // opening the menu clears the two together.
    Find("MainCanvas/right_buttons/btn_boss/boss_new")->SetActive(true);
    GameContext::Prefs().SetInt("BOSS_NEW", 1);
    Tap(canvas->btn_boss_());
    EXPECT_NE(dynamic_cast<dlg_challenge_select_mode*>(GameContext::DialogManager().TopDialog()),
              nullptr);
    EXPECT_EQ(GameContext::Prefs().GetInt("BOSS_NEW"), 0);
    EXPECT_FALSE(Active("MainCanvas/right_buttons/btn_boss/boss_new"));
}

TEST_F(BattleScreenTest, ANonKoreanLanguageLeavesTheCommunityButtonAsTheSceneHasIt) {
    Fresh();
    // A precondition, not the result: under Korean the check below would say nothing about the
    // case this test names.
    ASSERT_NE(GameContext::LocalizeManager().CurrentLanguage(), GameDefine::Language::Kor);
    EXPECT_TRUE(Active("MainCanvas/left_buttons/btn_cafe"));
}

TEST_F(BattleScreenTest, InventoryChangesMarkTheirButtonByKind) {
    struct Case {
        const char* what;
        GameDefine::ItemKind kind;
        bool inventoryNew, equipNew, equipShown;
    };
    const Case cases[] = {
        {"consumable", GameDefine::ItemKind::CONSUME, true, false, false},
        {"equipment", GameDefine::ItemKind::PLAYER_EQUIP, false, true, true},
        {"coin", GameDefine::ItemKind::COIN, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The equipment button starts hidden and locked, so the equipment row shows that the new
        // item reveals and unlocks it, and the other rows that they leave it alone.
        Find("MainCanvas/right_buttons/btn_player_equip")->SetActive(false);
        Find("MainCanvas/right_buttons/btn_player_equip/lock_player_equip")->SetActive(true);
        GameContext::UserDataManager().AddInventoryItem(c.kind, 301, 1);
        EXPECT_EQ(Active("MainCanvas/right_buttons/btn_inventory/inventory_new"), c.inventoryNew);
        // The badge is judged by its own flag, so this holds its meaning even in the rows where
        // the button above it is hidden.
        EXPECT_EQ(Active("MainCanvas/right_buttons/btn_player_equip/player_equip_new"), c.equipNew);
        EXPECT_EQ(Active("MainCanvas/right_buttons/btn_player_equip"), c.equipShown);
        EXPECT_EQ(Active("MainCanvas/right_buttons/btn_player_equip/lock_player_equip"),
                  !c.equipShown);
        // For a consumable the id of the new item, 301, is stored; for the other kinds the key
        // stays unset and the default 0 comes back.
        EXPECT_EQ(GameContext::Prefs().GetInt("NEW_ITEM_CONSUME", 0), c.inventoryNew ? 301 : 0);
    }
}

// ---- pause and banners ----------------------------------------------------------------------

TEST_F(BattleScreenTest, ThePausePanelStopsTimeCoversTheBoardAndResumesAtTheSpeedUp) {
    Fresh();
    BattleMain* battle = Open();
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    // Set before pausing and different from 1, so that resuming at the player's speed can be told
    // from resuming at normal speed.
    Util::TimeScaleControl::SetBaseScale(2.0f);
    Frames(1);
    Tap(canvas->btn_pause_());
    pnl_pause* pause = canvas->pnl_pause_();
    ASSERT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(eng::Runtime::Current()->time().timeScale(), 0.0f);
    ASSERT_TRUE(canvas->board_Lock_()->gameObject()->activeSelf());
    EXPECT_EQ(canvas->board_Lock_()->Title(), "PAUSE");
    // Six frames pass on the real clock while the scale is 0; the battle's own clock must not move
    // with them.
    const float clock = battle->gameTime();
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(battle->gameTime(), clock) << "game time stands still";
    // About 0.15 s have passed since the panel opened: one frame from the tap, six from the wait
    // and two here. That is short of the 0.2 s the key needs.
    Escape();
    Frames(2);
    EXPECT_FALSE(pause->CloseFlag()) << "the back key counts only from 0.2 s";
    // Showing the pause while it is already open must neither close it nor start its closing.
    canvas->ShowPause();  // the app going to the background again
    EXPECT_FALSE(pause->CloseFlag());
    Seconds(0.2f);
    // By now the key would count for the panel, so the open dialog is the one thing left that can
    // hold it back.
    GameContext::DialogManager().ShowOk("options");
    Escape();
    Frames(2);
    EXPECT_FALSE(pause->CloseFlag()) << "not over a dialog (the key closed the dialog instead)";
    // Gives the dialog time to finish closing. The assertion after it makes sure the next key
    // press can reach the panel.
    Seconds(0.3f);
    ASSERT_FALSE(GameContext::DialogManager().HasOpenDialog());
    Escape();
    Frames(2);
    EXPECT_TRUE(pause->CloseFlag());
    EXPECT_FLOAT_EQ(eng::Runtime::Current()->time().timeScale(), 2.0f) << "the speed-up stays";
    // CloseFlag is set as soon as closing begins, whereas the panel and its cover go inactive a
    // little later, so they are checked after a wait.
    Seconds(0.3f);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_FALSE(canvas->board_Lock_()->gameObject()->activeSelf());
}

TEST_F(BattleScreenTest, GivingUpGoesHomeRecordingNothing) {
    Fresh();
    BattleMain* battle = Open();
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    SaveDictionary store(UserDataManager::kStoreName);
    store.Load();
    // The player data is taken from the saved store, not from the managers, because the test is
    // about what was recorded.
    const auto before = store.GetRaw(UserDataManager::kPlayerDataKey);
    canvas->ShowPause();
    Frames(1);
    Tap(canvas->pnl_pause_()->GiveUpButton());
    auto* box = dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(box, nullptr);
    // Giving up asks first; the move home happens on the yes button, not on the tap before it.
    Tap(box->button_yes_());
    EXPECT_EQ(moves, std::vector<std::string>{"ScMain"});
    // Loaded again so that the comparison sees what is in the store after the battle was given up,
    // not the copy read earlier.
    store.Load();
    EXPECT_EQ(store.GetRaw(UserDataManager::kPlayerDataKey), before);
}

TEST_F(BattleScreenTest, TheBoardLockCountsDownOnRealTimeSpedUpByTheGameSpeed) {
    struct Case {
        const char* what;
        float scale;
        float closesAfter;  // real seconds
    };
    // The 5 second countdown is divided by the game speed: 5 / 2 = 2.5 s and 5 / 1 = 5 s. A scale
    // of 0 cannot divide it and counts as normal speed, so the lock still closes while the game is
    // paused.
    const Case cases[] = {{"speed 2", 2.0f, 2.5f}, {"speed 1", 1.0f, 5.0f}, {"paused", 0.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Util::TimeScaleControl::ResetTo(c.scale);
        int closed = 0;
        pnl_board_lock* lock = canvas->board_Lock_();
        lock->SetData(0, [&closed] { ++closed; }, true, 5.0f);
        Frames(1);
        // One frame into the countdown the caption still names the full 5 seconds.
        EXPECT_EQ(lock->Desc(), GameContext::LocalizeManager().FormatSystemText(
                                    GameDefine::TextKey::AUTO_MOVE_BATTLE, 5));
        // Brackets the closing moment. At speed 2 the lock is still open after 2.4 s plus the
        // first frame, and closed 0.2 s later, with the callback run once.
        Seconds(c.closesAfter - 0.1f);
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(lock->gameObject()->activeSelf());
        Seconds(0.2f);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(lock->gameObject()->activeSelf());
    }
}

TEST_F(BattleScreenTest, TheBoardLockClosesOnceAndANewCaptionEndsARunningClose) {
    Fresh();
    pnl_board_lock* lock = canvas->board_Lock_();
    int closed = 0;
    lock->SetData(1, [&closed] { ++closed; }, false, 0.0f);
    Tap(lock->ContinueButton());
    // A second click on the same button, after the tap has already begun the close, must not run
    // the callback again.
    lock->ContinueButton()->onClick().Invoke();
    Frames(3);
    EXPECT_EQ(closed, 1);
    // Pausing again while the cover's close runs: the cover stays with its caption.
    lock->SetData(std::string("PAUSE"));
    // Hide begins a close and the new caption arrives before any frame has run, so the close is
    // still pending at that point.
    lock->Hide();
    lock->SetData(std::string("PAUSE"));
    // Gives a close that survived the new caption the frames to hide the cover after all.
    Frames(3);
    EXPECT_TRUE(lock->gameObject()->activeSelf());
    EXPECT_EQ(lock->Title(), "PAUSE");
}

TEST_F(BattleScreenTest, TheLastWaveBannerRunsOnRealTime) {
    Fresh();
    PanelLastWave* banner = canvas->pnl_last_wave_();
    // With game time at a standstill, any step of the banner that waited on it would never come.
    Util::TimeScaleControl::ResetTo(0.0f);
    banner->Show();
    EXPECT_EQ(banner->Text(),
              GameContext::LocalizeManager().GetSystemText(GameDefine::TextKey::LAST_WAVE));
    // The trigger must fall between 0.2 s and 0.3 s after Show, and the banner must go between 2.2
    // s and 2.4 s.
    Seconds(0.2f);
    EXPECT_EQ(banner->LastTrigger(), "");
    Seconds(0.1f);
    EXPECT_EQ(banner->LastTrigger(), "show");
    Seconds(1.9f);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

TEST_F(BattleScreenTest, TheLastWaveSoundPlaysOnTheBannersScaleUpEvent) {
    Fresh();
    auto& sound = GameContext::SoundPlayer();
    // The player has to be ready before the banner shows, otherwise a count of 0 would prove
    // nothing about the event.
    sound.Init(&GameContext::AssetLoader(), nullptr, &GameContext::SoundSettings().volume());
    ASSERT_TRUE(sound.IsReady());
    auto* mixer = eng::audio::AudioMixer::Current();
    ASSERT_NE(mixer, nullptr);
    PanelLastWave* banner = canvas->pnl_last_wave_();
    auto* animator = banner->GetComponent<eng::anim::Animator>();
    ASSERT_TRUE(animator && animator->isInitialized()) << "the banner animates";
    // Game time stopped: the banner's routine runs on and triggers "show", but its
    // animation, and so its event, waits.
    Util::TimeScaleControl::ResetTo(0.0f);
    banner->Show();
    // Well past the 0.3 s by which the banner has set its trigger, so a sound tied to the trigger
    // and not to the animation would already have been counted.
    Seconds(0.5f);
    ASSERT_EQ(banner->LastTrigger(), "show");
    EXPECT_EQ(mixer->CountPlays("se_sword_scale"), 0) << "no event yet, no sound";
    Util::TimeScaleControl::ResetTo(1.0f);
    // Frames advance by hand but the clip loads in real time, so each step also sleeps a
    // millisecond. The loop ends at the first play; the limit of 3000 steps makes a sound that
    // never comes fail instead of hang.
    for (int i = 0; i < 3000 && mixer->CountPlays("se_sword_scale") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the clip loads aside
        Frames(1);
    }
    EXPECT_EQ(mixer->CountPlays("se_sword_scale"), 1);
    Seconds(1.0f);
    EXPECT_EQ(mixer->CountPlays("se_sword_scale"), 1) << "once per showing";
}

TEST_F(BattleScreenTest, ThePvpBoardTimeUsesTwoDecimals) {
    // Needs no scene, since TimeText is static. The second decimal is kept even when it is zero.
    EXPECT_EQ(pnl_board_pvp::TimeText(12.5f), "12.50Sec");
}

// ---- HUD widgets ----------------------------------------------------------------------------

TEST(BattleStatusReportRule, TheTargetComparesBothSidesWithinTheMargin) {
    struct Case {
        long long a, b;
        float margin, target;
    };
    // With b below a the rows follow 1 - b / a / 2, so 100 against 50 gives 1 - 0.25 = 0.75;
    // otherwise a / b / 2, so 50 against 100 gives 0.25. The result is held between margin and 1 -
    // margin: 0.75 at margin 0.4 becomes 0.6, and 0 at margin 0.2 becomes 0.2. Where b is 0 the
    // share is full before the clamp, even if a is 0 too.
    const Case cases[] = {
        {0, 0, 0.4f, 0.6f},       // no enemy HP, no own HP either: 1 - margin
        {500, 0, 0.0f, 1.0f},     // no enemy HP
        {100, 50, 0.0f, 0.75f},   // b < a
        {100, 50, 0.4f, 0.6f},    // clamped
        {50, 100, 0.0f, 0.25f},   // b >= a
        {100, 100, 0.1f, 0.5f},   // even
        {0, 100, 0.2f, 0.2f},     // clamped from below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b << " margin " << c.margin);
        EXPECT_FLOAT_EQ(BattleStatusReport::Target(c.a, c.b, c.margin), c.target);
    }
}

TEST_F(BattleScreenTest, TheBalanceBarHoldsSixSecondsThenOpensItsMarginOverTwoMinutes) {
    Fresh();
    BattleMain* battle = Open();
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    BattleStatusReport* report = canvas->battle_status_report_();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->IsEnabled());
    EXPECT_FLOAT_EQ(report->Value(), 0.5f);
    // 5.9 s and then 0.2 s more step across the six second mark, so the bar must switch on between
    // the two checks.
    Seconds(5.9f);
    EXPECT_FALSE(report->IsEnabled());
    Seconds(0.2f);
    EXPECT_TRUE(report->IsEnabled());
    EXPECT_NEAR(report->margin(), 0.4f, 0.01f);
    // The margin falls evenly from 0.4 to 0 over 120 s. About 60 s in, half is left: 0.4 * (1 - 60
    // / 120) = 0.2. The tolerance of 0.01 covers the 0.1 s by which the checks run late.
    Seconds(60.0f);
    EXPECT_NEAR(report->margin(), 0.2f, 0.01f);
    // Roughly 127 s after the start, past the end at 126 s, so the margin must have stopped at
    // exactly 0 and not run below it.
    Seconds(61.0f);
    EXPECT_FLOAT_EQ(report->margin(), 0.0f);
}

TEST_F(BattleScreenTest, TheTipIsTypedInAFifthOfASecondAndHeldWhileNoChatLineShows) {
    Fresh();
    BattleTipNoticeLine* tip = canvas->tip_line_();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsShowing());
    // The tip line's callbacks capture these two locals by reference, so changing them later in
    // the test changes what the tip line sees without setting the callbacks again.
    bool chat = true;
    std::string next = "Merge two equal monsters";
    tip->SetTipSource([&next](int) { return next; });
    tip->SetChatShowing([&chat] { return chat; });
    tip->Show(1, 6.0f);
    EXPECT_FALSE(tip->IsShowing()) << "not while a chat line shows";
    chat = false;
    Util::TimeScaleControl::ResetTo(0.0f);  // real time all along
    // The refused call is not relied on to appear later; the tip is asked for anew once the chat
    // line is gone.
    tip->Show(1, 6.0f);
    ASSERT_TRUE(tip->IsShowing());
    // At 0.35 s the typing is under way, with some of the text out but not all; by 0.5 s the whole
    // tip must stand.
    Seconds(0.25f + 0.1f);
    EXPECT_FALSE(tip->Shown().empty());
    EXPECT_NE(tip->Shown(), next) << "still typing";
    Seconds(0.15f);
    EXPECT_EQ(tip->Shown(), next);
    // 6.3 s after Show the tip is still fully opaque, and 0.6 s later it must be gone, so its fade
    // has to fit between the two.
    Seconds(5.8f);
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_FLOAT_EQ(tip->Alpha(), 1.0f) << "held";
    Seconds(0.6f);
    EXPECT_FALSE(tip->IsShowing());
    struct Case {
        const char* tip;
        std::vector<std::string> lines;
    };
    // The text is cut at each slash and empty pieces are dropped, so "a//b/" gives a and b, and a
    // lone slash gives no lines at all.
    const Case splits[] = {{"", {}}, {"one", {"one"}}, {"a//b/", {"a", "b"}}, {"/", {}}};
    for (const Case& c : splits) EXPECT_EQ(BattleTipNoticeLine::SplitLines(c.tip), c.lines) << c.tip;
    // The source returns this variable, so emptying it makes the next tip empty. Hide comes first
    // to rule out a tip left from before.
    next.clear();
    tip->Hide();
    tip->Show(1, 6.0f);
    EXPECT_FALSE(tip->IsShowing()) << "an empty tip shows nothing";
}

TEST_F(BattleScreenTest, ABattleFromTheSceneShowsATipOfItsMap) {
    Fresh();
    BattleMain* battle = Open(BattleMode::NORMAL, 1, 1);
    ASSERT_TRUE(battle && battle->IsInitialised()) << battle->InitError();
    BattleTipNoticeLine* tip = canvas->tip_line_();
    // The scene shows the tip by itself some time after the battle opens; by 3.2 s it must be up.
    Seconds(3.2f);
    ASSERT_TRUE(tip->IsShowing());
    // Without loaded tips the last check could not succeed, so this tells missing content from a
    // tip line that does not work. Which tip was picked is left open; it just has to have text.
    ASSERT_FALSE(GameContext::LocalizeManager().tips().empty());
    EXPECT_FALSE(tip->Tip().empty());
}

}  // namespace
}  // namespace Brevik
