// The main menu and the stage list on a booted game's main scene, tapped as a finger would.
#include "app/main/common_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_uid.h"
#include "app/save_dictionary.h"
#include "app/main/stage_list_carousel.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "hub_fixture.h"
#include "net/cloud_backend.h"
#include "net/remote_gift_list.h"
#include "net/remote_switches.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "pvp/dlg_battle_start.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_nickname_input.h"
#include "platform/input/input.h"
#include "foundation/util/game_services.h"
#include "player/monster_save_entry.h"
#include "player/treasure_progress.h"
#include "player/unit_slot_list.h"
#include "platform/codec/json_record.h"
#include "platform/services/services.h"
#include "platform/services/url_opener.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;
using Core::Dialog::DialogOption;

// Boots a game in this process and plays its main scene by object name, then reads the dialogs,
// badges and saved data that result. Enter writes a player made from the start snapshot plus a
// test's edits and opens a new main scene, so cases in one test do not inherit each other's
// player. Preferences, remote config and the clock are not part of that player, and tests set them
// directly. A test that reboots with other master data must take start again before Enter.
// ExpForLevel turns a level into the experience to save, or 0 for a level the table lacks.
int ExpForLevel(int level) {
    for (const auto& row : GameContext::MasterDatabase().GetUserLevelList())
        if (row.Level == level) return row.Exp;
    return 0;
}

class MenuTest : public ::testing::Test {
  protected:
    // The snapshot is taken in the body, after the game member has booted and there is player data
    // to copy.
    MenuTest() : game(folder.root()) { start = GameContext::UserDataManager().GetUserData().GetDto(); }

    // The boot's player with the edits, on a new main scene (entry over, no dialog open).
    ScMain* Enter(const std::function<void(UserData::DTO&)>& edit) {
        HubGame::EditPlayer([&](UserData::DTO& form) {
            // Starting from the snapshot drops the edits of an earlier Enter in the same test. The
            // caller's edit runs last, so it can also replace the tuto and exp values set here.
            form = start;
            form.tuto = {1, 2, 3, 4};
            form.exp = 10;
            if (edit) edit(form);
        });
        ScMain* main = game.EnterMain();
        // The result is not checked, so running out of time here is not a failure in itself. The
        // same holds for the wait for open dialogs below.
        game.RunUntil([] { return HubGame::Dialog("dlg_login_bonus") != nullptr; }, 2);
        game.CloseLoginBonus();
        game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 3);
        return main;
    }
    // Looked up on each call, because every Enter brings a new scene and a kept reference would
    // belong to the old one. It needs a current main scene with a menu, as neither pointer is
    // checked.
    CommonMenu& Menu() { return *ScMain::Current()->Menu(); }
    // Empty when there is no DefaultOk box, and also when the box lacks its text. Comparing with
    // an empty string therefore says that no message is up.
    static std::string OkText() {
        eng::GameObject* box = HubGame::Dialog("DefaultOk");
        if (box == nullptr) return "";
        auto* text = box->transform()->Find("txt_desc");
        auto* t = text ? text->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // A null object counts as hidden, so callers can pass a badge without checking it first.
    static bool Shown(eng::GameObject* go) { return go != nullptr && go->activeSelf(); }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // game boots on it and outlives the game.
    Brevik::testing::PersistentFolder folder{"brevik-menu"};
    HubGame game;
    UserData::DTO start;
};

TEST_F(MenuTest, ThePvpLockOpensAtTheLeagueLevelAndItsBadgeStaysUntilTapped) {
    const int league = GameContext::MasterDatabase().GetCommonInt(
        GameDefine::CommonValueKey::UNLOCK_LEAGUE, 10);
    Enter([&](UserData::DTO& f) { f.exp = ExpForLevel(league - 1); });
    // Guards the setup: a level without a row gives 0 experience, and the lock would then be
    // tested at some other level.
    ASSERT_EQ(GameContext::UserDataManager().GetUserLevel(), league - 1);
    EXPECT_TRUE(Menu().PvpLocked());
    // Nothing is stored while the lock is closed, so the 1 read after the next Enter must come
    // from entering with the lock open.
    EXPECT_FALSE(GameContext::Prefs().HasKey(CommonMenu::kPvpNew));
    ASSERT_TRUE(game.Tap("btn_pvp"));
    EXPECT_EQ(OkText(), GameContext::LocalizeManager().FormatSystemText(
                            GameDefine::TextKey::REQUIRE_UNLOCK_STAGE, league));
    // Closes the message before the next part, so OkText cannot read an old box.
    GameContext::DialogManager().CloseAll(false);

    Enter([&](UserData::DTO& f) { f.exp = ExpForLevel(league); });
    EXPECT_FALSE(Menu().PvpLocked());
    EXPECT_EQ(GameContext::Prefs().GetInt(CommonMenu::kPvpNew, 0), 1);
    EXPECT_TRUE(Shown(Menu().PvpNew()));
    Menu().UpdateInfo();
    EXPECT_TRUE(Shown(Menu().PvpNew())) << "until tapped";
    GameContext::ServerTime().SetSynced(false);  // stops the road at the clock
    ASSERT_TRUE(game.Tap("btn_pvp"));
    EXPECT_FALSE(Shown(Menu().PvpNew()));
    // Another refresh tells a badge that is really spent from one that was merely hidden by the
    // tap.
    Menu().UpdateInfo();
    EXPECT_FALSE(Shown(Menu().PvpNew()));
    EXPECT_EQ(OkText(), GameContext::LocalizeManager().GetSystemText(
                            GameDefine::TextKey::NTP_LOADING_WAIT));
}

TEST_F(MenuTest, BoxButtonsAndBadgesFollowLevelTicketsAndTeam) {
    struct Case {
        const char* name;
        std::function<void(UserData::DTO&)> edit;
        // What should be visible after entering: the equip box button, the monster box button and
        // the badge on the latter.
        bool equipBox, monsterBox, monsterBoxNew;
    };
    // The ticket matters below level 3: at level 2 a single one brings the monster box and its
    // badge, while level 3 shows both boxes without a ticket and without the badge.
    const std::vector<Case> cases = {
        {"level 2, no ticket", [](UserData::DTO& f) { f.exp = ExpForLevel(2); }, false, false,
         false},
        {"level 2, a ticket",
         [](UserData::DTO& f) {
             f.exp = ExpForLevel(2);
             f.s_ticket = 1;
         },
         false, true, true},
        {"level 3", [](UserData::DTO& f) { f.exp = ExpForLevel(3); }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.edit);
        EXPECT_EQ(Menu().EquipBoxButton()->gameObject()->activeSelf(), c.equipBox);
        EXPECT_EQ(Menu().MonsterBoxButton()->gameObject()->activeSelf(), c.monsterBox);
        EXPECT_EQ(Shown(Menu().MonsterBoxNew()), c.monsterBoxNew);
    }
    // Two owned monsters, both on the team: nothing to add.
    Enter(nullptr);
    // The badge checks below depend on this count: with a third monster off the team, the badge
    // could be right to show.
    ASSERT_EQ(GameContext::UserDataManager().GetUserData().GetMonsterEntries().size(), 2u);
    EXPECT_FALSE(Shown(Menu().TeamNew()));
    // One of them off the team: the badge asks for it.
    Enter([](UserData::DTO& f) {
        ASSERT_TRUE(f.unit_teams && !f.unit_teams->empty());
        auto& units = (*f.unit_teams)[0].units;
        // Begins at index 1, so the first monster stays on the team; a 0 marks an empty slot.
        for (std::size_t i = 1; i < units.size(); ++i) units[i] = 0;
    });
    EXPECT_TRUE(Shown(Menu().TeamNew()));
}

TEST_F(MenuTest, TheChallengeLockNamesTheLevelItWaitsFor) {
    Enter([](UserData::DTO& f) { f.exp = ExpForLevel(4); });
    ASSERT_TRUE(Menu().ChallengeLocked());
    ASSERT_TRUE(game.Tap("btn_challenge"));
    // Both unlocks are needed, so the message names the higher level. Players of level 4 and 5 are
    // fixed in this test, which holds while the higher of the two unlocks is 5.
    const int needed = std::max(
        GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5),
        GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::UNLOCK_CHALLENGE_DEFENCE,
                                                   5));
    EXPECT_EQ(OkText(), GameContext::LocalizeManager().FormatSystemText(
                            GameDefine::TextKey::REQUIRE_UNLOCK_STAGE, needed));
    GameContext::DialogManager().CloseAll(false);
    Enter([](UserData::DTO& f) { f.exp = ExpForLevel(5); });
    EXPECT_FALSE(Menu().ChallengeLocked());
}

TEST_F(MenuTest, ARemoteGiftLightsTheBadgeOnlyForThisInstallation) {
    // Entered once for all three cases: the badge has to follow a new gift list while the scene is
    // already running.
    Enter(nullptr);
    auto& remote = GameContext::CloudBackend().GetRemoteConfig();
    const auto gift = [](int uid, std::string target) {
        RemoteGiftEntry e;
        e.uid = uid;
        e.title = e.titleEng = e.titleJp = "gift";
        e.item_id = 1;
        e.item_count = 1;
        e.item_category = "GEM";
        e.target = std::move(target);
        return e;
    };
    struct Case {
        const char* name;
        std::string target;
        bool badge;
    };
    for (const Case& c : std::vector<Case>{{"another installation", "someone-else", false},
                                           {"this installation", AppUid::Get(), true},
                                           {"everyone", "", true}}) {
        SCOPED_TRACE(c.name);
        RemoteGiftList::DTO dto;
        // A new list in each round, so the gifts do not add up from case to case.
        dto.gifts.push_back(gift(900001, c.target));
        auto list = std::make_shared<const RemoteGiftList>(dto);
        // The list is stored and then also sent through the stream, the same shared object both
        // times, so code that reads it later and code that listens see the same gifts.
        remote.SetGiftList(list);
        remote.GetGiftListStream().OnNext(list);
        EXPECT_EQ(Shown(Menu().GiftNew()), c.badge);
    }
    // Tapped: the list opens with the remote gifts.
    ASSERT_TRUE(game.Tap("btn_gift"));
    eng::GameObject* open = HubGame::Dialog("dlg_gift_list");
    ASSERT_NE(open, nullptr);
    // The list of the last case, addressed to everyone, is still in place, so there is one gift
    // and not three.
    EXPECT_EQ(open->GetComponent<Dialogs::dlg_gift_list>()->Gifts().size(), 1u);
}

TEST_F(MenuTest, EveryDialogButtonOpensItsDialogWithItsOptions) {
    // Level 5 opens both boxes and the challenge hub, so none of the buttons below is hidden or
    // answers with a lock message.
    Enter([](UserData::DTO& f) { f.exp = ExpForLevel(5); });
    const auto black = DialogOption::BLACK_MASK;
    const auto pause = DialogOption::BLACK_MASK | DialogOption::STOP_TIME_SCAIL;
    const auto stay = DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE;
    struct Case {
        const char* button;
        const char* dialog;
        DialogOption option;
        const char* preference;  // its badge's, cleared by the tap
        bool ownClose = true;      // a first form of this scene's, closed by its button
    };
    const std::vector<Case> cases = {
        {"btn_shop", "dlg_shop", pause, nullptr, false},
        {"btn_monsterbox", "dlg_random_soul", stay, nullptr},
        {"btn_equipbox", "dlg_random", stay, nullptr},
        {"btn_Equip", "dlg_player_equip", black, CommonMenu::kEquipNew},
        {"btn_mission", "dlg_mission", black, CommonMenu::kMissionNew},
        {"btn_inventory", "dlg_inventory", black, CommonMenu::kInventoryNew},
        {"btn_team", "dlg_summon_unit_edit_main", pause, nullptr},
        {"btn_challenge", "dlg_challenge_select_mode", pause, CommonMenu::kBossNew, false},
    };
    // The soul box's goods count as announced: no release notice over it.
    GameContext::Prefs().SetInt("RANDOMBOX_SOUL_VERSION", 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Lights the badge's preference before the tap; otherwise the 0 expected afterwards could
        // have been there from the start.
        if (c.preference) GameContext::Prefs().SetInt(c.preference, 1);
        Menu().UpdateInfo();
        ASSERT_TRUE(game.Tap(c.button));
        eng::GameObject* open = HubGame::Dialog(c.dialog);
        ASSERT_NE(open, nullptr);
        auto* dialog = open->GetComponent<Core::Dialog::DialogBase>();
        ASSERT_NE(dialog, nullptr);
        // Compared as a whole, so a dialog opened with one flag too many fails just like one with
        // a flag missing.
        EXPECT_EQ(dialog->Option(), c.option);
        if (c.preference) {
            EXPECT_EQ(GameContext::Prefs().GetInt(c.preference, 0), 0);
        }
        if (!c.ownClose) {
            // The shop and the challenge hub are closed from outside, and the ticks let the scene
            // run on before the next button is tapped.
            GameContext::DialogManager().CloseAll(false);
            game.Tick(2);
            continue;
        }
        // Its close button closes it.
        ASSERT_NE(open->transform()->Find("btn_close"), nullptr);
        ASSERT_TRUE(game.TapObject(*open->transform()->Find("btn_close")->gameObject()));
        // Waits until the dialog is gone, so the next case does not start with this one still
        // open.
        ASSERT_TRUE(game.RunUntil([&] { return HubGame::Dialog(c.dialog) == nullptr; }, 2));
    }
}

TEST_F(MenuTest, ThePvpRoadWithoutSignInAndWithoutANickname) {
    // The level gets the player past the league lock, and the empty nickname is what the second
    // half of the road has to stop at.
    Enter([](UserData::DTO& f) {
        f.exp = ExpForLevel(10);
        f.nick = "";
    });
    // Without a synced clock the road would end at the loading message, before the sign-in
    // question.
    GameContext::ServerTime().SetSynced(true);
    ASSERT_FALSE(GameContext::GameServices().IsSignedIn());
    ASSERT_TRUE(game.Tap("btn_pvp"));
    ASSERT_NE(HubGame::Dialog("DefaultYesNo"), nullptr) << "the sign-in question";
    EXPECT_EQ(HubGame::Dialog("dlg_pvp_list"), nullptr);
    ASSERT_TRUE(game.Tap("button_no"));
    // Answering no ends the road. The dialogs must be gone before the second tap, or the old
    // question could be taken for a new one.
    ASSERT_TRUE(game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 2));

    // With sign-in waived by the operators: the nickname first, then the list.
    RemoteSwitches::DTO switches;
    switches.close_pvp_signin_and = 1;
    // Changed under the running scene without a new Enter, so the next tap must already go by the
    // new switches.
    GameContext::CloudBackend().GetRemoteConfig().SetSwitches(
        std::make_shared<const RemoteSwitches>(switches));
    ASSERT_TRUE(game.Tap("btn_pvp"));
    EXPECT_EQ(OkText(), GameContext::LocalizeManager().GetSystemText(
                            GameDefine::TextKey::NEED_INPUT_NICKNAME));
    ASSERT_TRUE(game.Tap("button_ok"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_nickname_input") != nullptr; }, 2));
    // RunUntil returns as soon as the dialog can be found; these ticks let it run a little before
    // it is tapped.
    game.Tick(30);
    // Continues with the field still empty, which must leave the dialog open.
    ASSERT_TRUE(game.Tap("btn_continue"));
    game.Tick(30);
    EXPECT_NE(HubGame::Dialog("dlg_nickname_input"), nullptr) << "no nickname yet";
    // The field is tapped first because the text goes to the shared input queue and names no
    // target. The ticks after PushText let the queue be read before continue is tapped.
    ASSERT_TRUE(game.Tap("input_code"));
    eng::input::Input::Current().queue().PushText("Tester");
    game.Tick(2);
    ASSERT_TRUE(game.Tap("btn_continue"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("DefaultYesNo") != nullptr; }, 2));
    game.Tick(30);
    ASSERT_TRUE(game.Tap("button_yes"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_pvp_list") != nullptr; }, 2));
}

TEST_F(MenuTest, TheChallengeLockWaitsForTheDefenceLevelAndNamesIt) {
    // The defence unlock above the boss unlock: a player at the boss level is still locked
    // out, and the message names the level still to reach, not the one already reached.
    game.RebootWithMaster([](const std::string& table, std::vector<nlohmann::json>& rows) {
        // Called for each table; returning here leaves the other tables as they are.
        if (table != "CommonValueMaster") return;
        HubGame::SetCommon(rows, "UNLOCK_CHALLENGE_BOSS", "5");
        HubGame::SetCommon(rows, "UNLOCK_CHALLENGE_DEFENCE", "6");
    });
    // The reboot loads the player again, so the snapshot that Enter builds on is taken anew.
    start = GameContext::UserDataManager().GetUserData().GetDto();
    struct Case {
        int level;
        bool hubOpens;
        int namedLevel;  // in the lock's message
    };
    // At level 5 the boss unlock is reached but the defence unlock of 6 is not, so the hub stays
    // shut and the message says 6. At level 6 it opens, and the 0 is never used because no message
    // is expected.
    for (const Case& c : std::vector<Case>{{4, false, 6}, {5, false, 6}, {6, true, 0}}) {
        SCOPED_TRACE(c.level);
        Enter([&](UserData::DTO& f) { f.exp = ExpForLevel(c.level); });
        ASSERT_EQ(GameContext::UserDataManager().GetUserLevel(), c.level);
        ASSERT_TRUE(game.Tap("btn_challenge"));
        EXPECT_EQ(HubGame::Dialog("dlg_challenge_select_mode") != nullptr, c.hubOpens);
        // When the hub opens, the empty text also proves that no lock message came up beside it.
        EXPECT_EQ(OkText(), c.hubOpens ? std::string()
                                       : GameContext::LocalizeManager().FormatSystemText(
                                             GameDefine::TextKey::REQUIRE_UNLOCK_STAGE,
                                             c.namedLevel));
        GameContext::DialogManager().CloseAll(false);
        game.Tick(2);
    }
}

TEST_F(MenuTest, TheTeamBadgeAsksForAMonsterOnlyWhileASlotAndAnOwnedMonsterAreFree) {
    // MAX_TEAM_NUMBER is the sample's default 7.
    ASSERT_EQ(GameContext::MasterDatabase().GetCommonInt(
                  GameDefine::CommonValueKey::MAX_TEAM_NUMBER, 7),
              7);
    struct Case {
        const char* name;
        int owned, onTeam;
        bool badge;
    };
    // The badge needs a free slot and a spare monster together. Seven of seven leaves no slot, and
    // two of two owned leaves no monster; six of seven with eight owned, or two on the team with
    // three owned, leaves both.
    const std::vector<Case> cases = {
        {"7 of 7 slots, 8 owned", 8, 7, false},
        {"6 of 7 slots, 8 owned", 8, 6, true},
        {"2 slots, 2 owned", 2, 2, false},
        {"2 slots, 3 owned", 3, 2, true},
    };
    const char* kinds[] = {"mon_goblin", "mon_archer", "mon_knight", "mon_mage", "mon_slime"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter([&](UserData::DTO& f) {
            f.monsters.clear();
            std::vector<std::int64_t> team;
            for (int i = 0; i < c.owned; ++i) {
                MonsterSaveEntry::DTO m;
                // Counted from 100 so that no uid is 0, the mark of an empty slot.
                m.uid = 100 + i;
                // Five kinds serve up to eight monsters, so the sixth is a goblin again; the uid
                // tells the two apart.
                m.id = kinds[i % 5];
                m.level = 1;
                f.monsters.push_back(m);
                // The first onTeam monsters join, and the rest are owned but spare.
                if (i < c.onTeam) team.push_back(m.uid);
            }
            f.cur_team = 1;
            // The one team carries the number 1, matching cur_team above, so it is the team the
            // menu looks at.
            f.unit_teams = std::vector<UnitSlotList::DTO>{{1, team}};
        });
        const UnitSlotList* slots = GameContext::UserDataManager().GetUnitSlotList();
        ASSERT_NE(slots, nullptr);
        // Confirms that the team came through the load as it was built; a monster lost on the way
        // would turn this into a different case.
        ASSERT_EQ(std::count_if(slots->GetUnits().begin(), slots->GetUnits().end(),
                                [](std::int64_t id) { return id > 0; }),
                  c.onTeam);
        EXPECT_EQ(Shown(Menu().TeamNew()), c.badge);
    }
}

TEST_F(MenuTest, AnUpdateTargetStopsThePvpRoadBeforeTheList) {
    // Static, so the lambda below can use it without a capture.
    static constexpr const char* kStore = "market://details?id=brevik.test";
    game.RebootWithMaster([](const std::string& table, std::vector<nlohmann::json>& rows) {
        if (table == "CommonValueMaster") HubGame::SetCommon(rows, "URL_STORE_AOS", kStore);
    });
    start = GameContext::UserDataManager().GetUserData().GetDto();
    enum class Target { None, Offered, Forced };
    struct Case {
        const char* name;
        Target target;
        // Null where no question is expected; the tap then has to lead straight to the list.
        const char* answer;  // to the update question
        bool storeOpened;
        bool listOpens;
        const char* scene;  // after the answer
    };
    // The list opens only without a target. Yes opens the store and stays on the main scene, for
    // either kind of target. No also stays when the update is merely offered, but leads to the
    // title when it is forced.
    const std::vector<Case> cases = {
        {"no target", Target::None, nullptr, false, true, "ScMain"},
        {"offered, yes", Target::Offered, "button_yes", true, false, "ScMain"},
        {"offered, no", Target::Offered, "button_no", false, false, "ScMain"},
        {"forced, yes", Target::Forced, "button_yes", true, false, "ScMain"},
        {"forced, no", Target::Forced, "button_no", false, false, "ScTitle"},
    };
    // The manifest and the sign-in waiver as the operators publish them.
    const auto publish = [&](Target target) {
        MasterDataVersions::DTO manifest;
        // The data versions are those of a default MasterDataVersions, so the manifests differ
        // from case to case in their update targets alone.
        manifest.datas = MasterDataVersions().ToDto().datas;
        // Naming the running version is what makes this app a target; each case fills at most one
        // of the two lists.
        if (target == Target::Offered)
            manifest.app_update_target_and.push_back(MasterDataVersions::RunningAppVersion());
        if (target == Target::Forced)
            manifest.force_update_target_and.push_back(MasterDataVersions::RunningAppVersion());
        // The sign-in waiver goes out with each manifest, so the sign-in question does not step in
        // before the list.
        return game.UseRemoteConfig({{"master_version", eng::codec::ToJson(manifest).dump()},
                                     {"open_close", R"({"close_pvp_signin_and": 1})"}});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entered without a target (a forced one asks at the entry already).
        ASSERT_TRUE(publish(Target::None));
        Enter([](UserData::DTO& f) {
            f.exp = ExpForLevel(10);
            f.nick = "Tester";
        });
        // Published after the entry, so it is the tap that has to notice the target.
        ASSERT_TRUE(publish(c.target));
        const auto versions = GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions();
        ASSERT_TRUE(versions);
        // Makes sure that the manifest was read as the intended kind of target and not as the
        // other one too.
        ASSERT_EQ(versions->IsUpdateTarget(), c.target == Target::Offered);
        ASSERT_EQ(versions->IsForceUpdateTarget(), c.target == Target::Forced);
        GameContext::ServerTime().SetSynced(true);
        auto& urls = eng::services::Services::Current().localUrls();
        // The record of opened links runs on across the cases, so the check below counts from
        // here.
        const auto openedBefore = urls.opened().size();

        ASSERT_TRUE(game.Tap("btn_pvp"));
        if (c.answer) {
            ASSERT_NE(HubGame::Dialog("DefaultYesNo"), nullptr) << "the update question";
            game.Tick(30);
            ASSERT_TRUE(game.Tap(c.answer));
        }
        // For ScMain this is true at once, and the ticks that follow are what give a list or a
        // store link time to appear. For ScTitle it is a real wait, with the outcome checked
        // further down.
        game.RunUntil([&] { return game.SceneIs(c.scene); }, 5);
        game.Tick(30);
        EXPECT_EQ(HubGame::Dialog("dlg_pvp_list") != nullptr, c.listOpens);
        EXPECT_EQ(urls.opened().size() - openedBefore, c.storeOpened ? 1u : 0u);
        // The count check above does not stop the test, so the list is tested again before back,
        // which must not be called on an empty one.
        if (c.storeOpened && !urls.opened().empty()) {
            EXPECT_EQ(urls.opened().back(), kStore);
        }
        EXPECT_TRUE(game.SceneIs(c.scene));
        if (std::string(c.scene) == "ScTitle") {
            EXPECT_FALSE(GameContext::DialogManager().HasOpenDialog()) << "every box closed";
        }
        GameContext::DialogManager().CloseAll(false);
        game.Tick(2);
    }
}

TEST_F(MenuTest, TheUpgradeButtonsSwapInTheirBoardsOnce) {
    ScMain* main = Enter(nullptr);
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* button;
        const char* board;
    };
    // The order matters: each button must ask for a board other than the one shown. The summon
    // button comes last, because on the stage list it opens a battle instead of swapping boards.
    for (const Case& c : std::vector<Case>{{"btn_player_upgrade", ScMain::kPlayerUpgradeName},
                                           {"btn_monster_upgrade", ScMain::kMonsterUpgradeName},
                                           {"btn_summon", ScMain::kStageListName}}) {
        SCOPED_TRACE(c.button);
        // A Ref turns false once its object is destroyed, which a plain pointer could not show
        // after the swap.
        eng::Ref<eng::Transform> before(main->CurretnBoard());
        ASSERT_TRUE(game.Tap(c.button));
        ASSERT_TRUE(game.RunUntil([&] { return !main->IsSwapping(); }, 2));
        ASSERT_NE(main->CurretnBoard(), nullptr);
        EXPECT_EQ(main->CurretnBoard()->gameObject()->name(), c.board);
        EXPECT_FALSE(before) << "the board it replaced is gone";
        // Tapped again while shown: nothing new (the summon button starts the next stage).
        if (std::string(c.button) != "btn_summon") {
            // A second tap must neither start a swap nor leave another board under the panel root,
            // so the number of children is compared too.
            const int boards = main->PanelRoot()->childCount();
            ASSERT_TRUE(game.Tap(c.button));
            EXPECT_FALSE(main->IsSwapping());
            EXPECT_EQ(main->PanelRoot()->childCount(), boards);
        }
    }
    EXPECT_EQ(main->CurretnBoard()->gameObject()->name(), ScMain::kStageListName);
}

// ---- the stage list

class StageListBoardTest : public MenuTest {
  protected:
    // Null when there is no board or when the board shown is not the stage list.
    static StageListCarousel* List() {
        eng::Transform* board = ScMain::Current()->CurretnBoard();
        return board ? board->gameObject()->GetComponent<StageListCarousel>() : nullptr;
    }
    // Stage buttons are found by a name made of map and stage, such as 2_4 for stage 4 of map 2.
    static StageListCarouselItemView* Button(const std::string& name) {
        eng::GameObject* go = HubGame::Find(name);
        return go ? go->GetComponent<StageListCarouselItemView>() : nullptr;
    }
};

TEST_F(StageListBoardTest, LocksAndClearsFollowTheLastStage) {
    struct Case {
        const char* name;
        int lastMap, lastStage;
        int maps;                      // pages listed
        std::vector<int> clearedMap1;  // of map lastMap: cleared stages
    };
    // With map 2 stage 4 as the last stage, stages 1 to 3 are cleared, 4 is open but not cleared,
    // and 5 to 10 are locked. A new player has stage 1 open and nothing cleared.
    for (const Case& c : std::vector<Case>{{"a new player", 1, 1, 1, {}},
                                           {"map 2 stage 4", 2, 4, 2, {1, 2, 3}}}) {
        SCOPED_TRACE(c.name);
        Enter([&](UserData::DTO& f) {
            f.last_map = c.lastMap;
            f.last_stage = c.lastStage;
            f.cur_map = c.lastMap;
        });
        StageListCarousel* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(static_cast<int>(list->Items().size()), c.maps);
        for (int stage = 1; stage <= 10; ++stage) {
            SCOPED_TRACE(stage);
            auto* b = Button(std::to_string(c.lastMap) + "_" + std::to_string(stage));
            ASSERT_NE(b, nullptr);
            const bool cleared = std::find(c.clearedMap1.begin(), c.clearedMap1.end(), stage) !=
                                 c.clearedMap1.end();
            // The data and the marks on the button are checked separately, so a right state that
            // is drawn wrongly also fails.
            EXPECT_EQ(b->Data().cleared, cleared);
            EXPECT_EQ(b->Data().locked, stage > c.lastStage);
            EXPECT_EQ(b->LockMark()->activeSelf(), stage > c.lastStage);
            EXPECT_EQ(b->ClearMark()->activeSelf(), cleared);
        }
        if (c.lastMap > 1) {
            ASSERT_NE(list->SelectedData(), nullptr);
            EXPECT_EQ(list->SelectedData()->mapId, c.lastMap) << "the current map's page";
        }
    }
}

TEST_F(StageListBoardTest, ALockedStageOpensNothingAndAnOpenOneStartsItsBattle) {
    Enter([](UserData::DTO& f) {
        f.last_map = 1;
        f.last_stage = 2;
    });
    ASSERT_TRUE(game.Tap("1_3"));
    EXPECT_EQ(HubGame::Dialog("dlg_battle_start"), nullptr) << "stage 3 is locked";
    ASSERT_TRUE(game.Tap("1_2"));
    eng::GameObject* open = HubGame::Dialog("dlg_battle_start");
    ASSERT_NE(open, nullptr);
    auto* start = open->GetComponent<dlg_battle_start>();
    EXPECT_EQ(start->MapId(), 1);
    EXPECT_EQ(start->StageId(), 2);
    EXPECT_EQ(start->Cost(), Button("1_2")->Data().cost);
    const int before = GameContext::UserDataManager().GetStamina();
    // Copied before the tap that leaves the main scene, so the dialog pointer is not used after
    // the scene has changed.
    const int cost = start->Cost();
    ASSERT_TRUE(game.Tap("btn_start"));
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneIs("ScBattle"); }));
    EXPECT_EQ(GameContext::UserDataManager().GetStamina(), before - cost);
}

TEST_F(StageListBoardTest, TheSummonButtonOnTheListOpensTheNextStageAndMakesItsMapCurrent) {
    // The current map and the last map differ, which shows that the button goes by the last stage,
    // 2-3, and not by the page being shown.
    Enter([](UserData::DTO& f) {
        f.last_map = 2;
        f.last_stage = 3;
        f.cur_map = 1;
    });
    // On another board the same button would bring back the stage list instead of opening a stage.
    ASSERT_EQ(ScMain::Current()->CurretnBoard()->gameObject()->name(), ScMain::kStageListName);
    ASSERT_TRUE(game.Tap("btn_summon"));
    eng::GameObject* open = HubGame::Dialog("dlg_battle_start");
    ASSERT_NE(open, nullptr);
    auto* start = open->GetComponent<dlg_battle_start>();
    EXPECT_EQ(start->MapId(), 2);
    EXPECT_EQ(start->StageId(), 3);
    EXPECT_EQ(GameContext::UserDataManager().GetCurrentMap(), 2);
}

TEST_F(StageListBoardTest, PagesStopAtMaxStageAndACurrentMapNotListedFallsToTheFirstPage) {
    // Twelve story maps (copies of map 1 from map 3 on), MAX_STAGE 10.
    game.RebootWithMaster([](const std::string& table, std::vector<nlohmann::json>& rows) {
        if (table == "CommonValueMaster") HubGame::SetCommon(rows, "MAX_STAGE", "10");
        if (table != "MapMaster") return;
        nlohmann::json first;
        int pid = 0;
        for (const auto& r : rows) {
            // The highest pid over all rows, whatever their map type, so the copies added below
            // get numbers that are not taken.
            pid = std::max(pid, r.value("pid", 0));
            if (r.value("MapType", std::string()) == "Story" && r.value("MapId", 0) == 1) first = r;
        }
        ASSERT_FALSE(first.is_null());
        // Starts at 3, leaving maps 1 and 2 as they are, and brings the story maps to twelve.
        for (int map = 3; map <= 12; ++map) {
            nlohmann::json copy = first;
            copy["pid"] = ++pid;
            copy["MapId"] = map;
            rows.push_back(copy);
        }
    });
    start = GameContext::UserDataManager().GetUserData().GetDto();
    ASSERT_EQ(GameContext::MasterDatabase().GetMapsOfKind(GameDefine::MapKind::Story).size(), 12u);
    struct Case {
        const char* name;
        int lastMap, currentMap;
        int pages;     // listed
        int selected;  // the selected page's map, which becomes the current map
    };
    // The pages listed are the smaller of the last map and MAX_STAGE: 12 gives 10 and 5 gives 5.
    // Current map 10 still has its page, while 12 and 7 do not, so map 1 is selected and becomes
    // the current map.
    const std::vector<Case> cases = {
        {"last map 12, current 10", 12, 10, 10, 10},
        {"last map 12, current 12 past MAX_STAGE", 12, 12, 10, 1},
        {"last map 5, current 7 not listed", 5, 7, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter([&](UserData::DTO& f) {
            f.last_map = c.lastMap;
            f.last_stage = 1;
            f.cur_map = c.currentMap;
        });
        StageListCarousel* list = List();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(static_cast<int>(list->Items().size()), c.pages);
        for (int i = 0; i < c.pages; ++i) EXPECT_EQ(list->Items()[i].mapId, i + 1);
        game.Tick(60);  // the selection scrolls there
        ASSERT_NE(list->SelectedData(), nullptr);
        EXPECT_EQ(list->SelectedData()->mapId, c.selected);
        EXPECT_EQ(GameContext::UserDataManager().GetCurrentMap(), c.selected);
        // A separate dictionary loaded from the store, so this reads what was written and not what
        // the running game holds in memory.
        SaveDictionary store(UserDataManager::kStoreName);
        ASSERT_TRUE(store.Load());
        const auto saved = store.GetRaw(UserDataManager::kPlayerDataKey);
        ASSERT_TRUE(saved);
        // The stored value is itself JSON text. A missing cur_map reads as 0, which matches none
        // of the cases.
        EXPECT_EQ(nlohmann::json::parse(*saved).value("cur_map", 0), c.selected) << "saved";
    }
}

TEST_F(StageListBoardTest, AStageCostsItsRateBetweenTheMapsCostsRoundedHalfToEven) {
    // Map 1 costs 10 to 15; its stages' rates in stage order.
    const std::vector<double> rates = {0.5, 0.1, 0.9, 0.0, 1.0, 2.0, -1.0};
    // Rate 0.5 gives 10 + 0.5 * 5 = 12.5, which goes to the even 12; 0.1 gives 10.5 and so 10; 0.9
    // gives 14.5 and so 14. Rates 2.0 and -1.0 are held to the ends of the range, 15 and 10.
    const std::vector<int> costs = {12, 10, 14, 10, 15, 15, 10};
    game.RebootWithMaster([&](const std::string& table, std::vector<nlohmann::json>& rows) {
        if (table == "MapMaster")
            for (auto& r : rows)
                if (r.value("MapType", std::string()) == "Story" && r.value("MapId", 0) == 1) {
                    r["CostMin"] = 10;
                    r["CostMax"] = 15;
                }
        if (table == "StageGroupMaster")
            for (auto& r : rows) {
                // Stage ids count from 1, so stage 1 takes rates[0]. A row without an id reads as
                // 0 and is passed over, and stages past the seventh keep their own rates.
                const auto stage = static_cast<std::size_t>(r.value("stage_id", 0));
                if (r.value("GroupId", std::string()) == "SG_STORY_1" && stage >= 1 &&
                    stage <= rates.size())
                    r["CostRate"] = rates[stage - 1];
            }
    });
    start = GameContext::UserDataManager().GetUserData().GetDto();
    Enter([](UserData::DTO& f) {
        f.last_map = 1;
        f.last_stage = 10;
    });
    for (std::size_t i = 0; i < costs.size(); ++i) {
        SCOPED_TRACE("rate " + std::to_string(rates[i]));
        auto* b = Button("1_" + std::to_string(i + 1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Data().cost, costs[i]);
        EXPECT_EQ(b->CostText()->text(), std::to_string(costs[i]));
    }
    // The battle-start dialog asks the same.
    ASSERT_TRUE(game.Tap("1_1"));
    eng::GameObject* open = HubGame::Dialog("dlg_battle_start");
    ASSERT_NE(open, nullptr);
    // Stage 1 has rate 0.5, so the dialog must arrive at the rounded 12 as well.
    EXPECT_EQ(open->GetComponent<dlg_battle_start>()->Cost(), 12);
}

TEST_F(StageListBoardTest, TheTreasureTipAddsTheCompletionOnceEveryStageHasAGrade) {
    // Builds an edit for Enter. The inner lambda outlives this call, so it holds the number by
    // value.
    const auto graded = [](int gradedStages) {
        return [gradedStages](UserData::DTO& f) {
            f.last_map = 2;
            f.last_stage = 1;
            f.cur_map = 1;
            TreasureProgress::DTO t;
            t.map = 1;
            // Ten stages, where 0 means no grade; the loop then gives the first gradedStages of
            // them grade 1.
            t.treasure.assign(10, 0);
            for (int i = 0; i < gradedStages; ++i) t.treasure[static_cast<std::size_t>(i)] = 1;
            f.treasures = {t};
        };
    };
    const std::string tip = GameContext::LocalizeManager().GetTreasureTip(
        GameContext::MasterDatabase().GetTreasure(1)->TreasureType);
    Enter(graded(9));
    auto* cell = List()->SelectedCellObject();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->TreasureTip()->text(), tip) << "one stage without a grade";
    EXPECT_EQ(cell->StageText()->text(), "WORLD 1");
    EXPECT_TRUE(cell->Blinking());
    // With nine grades the first stage shows its grade and the tenth shows none, so the grades sit
    // on the right buttons.
    EXPECT_EQ(Button("1_1")->ShownGrade(), 1);
    EXPECT_EQ(Button("1_10")->ShownGrade(), 0);

    Enter(graded(10));
    // Fetched again, because the cell from before belongs to the scene that Enter has replaced.
    cell = List()->SelectedCellObject();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->TreasureTip()->text(), tip);
    // Finding the tip at position 0 means the text begins with it; as the text also differs from
    // the tip, something must follow.
    EXPECT_EQ(cell->TreasureTip()->text().rfind(tip, 0), 0u) << "the tip, then the completion";
}

}  // namespace
}  // namespace Brevik::Scene
