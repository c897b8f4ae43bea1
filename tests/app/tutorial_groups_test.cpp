// Each tutorial group of the sample texts plays to its end by taps (the script's tutorial
// step as the finger): group 1 from the stage list into stage 1-1, groups 2 to 5 on the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script/script_player.h"
#include "hub_fixture.h"
#include "data/prefs_store.h"
#include "player/monster_save_entry.h"
#include "platform/log/log.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;

// Plays the tutorial step until the group ends; the failure, if any.
std::string PlayGroup(HubGame& game, double limit = 120) {
    // The limit is cut to whole units for the script line, so the default gives "tutorial 120".
    Script::ScriptPlayer player(
        Script::ParseScript("tutorial " + std::to_string(static_cast<int>(limit)), "group"));
    // A backstop for a step that reports neither state: with the default limit it gives up after
    // 120 * 60 + 600 = 7800 ticks.
    for (int frame = 0; frame < static_cast<int>(limit * 60) + 600; ++frame) {
        game.Tick();
        // Advanced after the tick, so the script acts on the frame that has just run.
        const auto state = player.Advance();
        if (state == Script::ScriptPlayer::State::Failed) return player.failure();
        if (state == Script::ScriptPlayer::State::Finished) return "";
    }
    return "the step did not finish";
}

class TutorialGroups : public ::testing::Test {
  protected:
    // Keeps a copy of the untouched player data, from which each menu case starts afresh.
    TutorialGroups() : game(folder.root()) { start = GameContext::UserDataManager().GetUserData().GetDto(); }
    // Declared before the game, so the folder exists when the game is built from its root and is
    // removed after the game is gone.
    Brevik::testing::PersistentFolder folder{"brevik-groups"};
    HubGame game;
    UserData::DTO start;
};

TEST_F(TutorialGroups, TheFirstGroupLeadsFromTheStageListIntoTheFirstBattle) {
    ScMain* main = game.EnterMain();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(GameContext::Tutorial().IsTutorialMode(1));
    // Read before the group plays, because the battle it leads into spends from this amount.
    const int tickets = GameContext::UserDataManager().GetStamina();
    EXPECT_EQ(PlayGroup(game), "");
    EXPECT_TRUE(game.SceneIs("ScBattle"));
    EXPECT_TRUE(GameContext::UserDataManager().GetUserData().IsTutorialIdDone(1));
    EXPECT_LT(GameContext::UserDataManager().GetStamina(), tickets) << "the battle's tickets";
}

TEST_F(TutorialGroups, TheMenuGroupsEndByTaps) {
    struct Case {
        int group;
        std::function<void(UserData::DTO&)> edit;
    };
    // Each edit brings the save into the state that makes its group start. Groups 3, 4 and 5 share
    // the same finished groups; extra monsters, a ticket or the GAMEOVER value decides between
    // them.
    const std::vector<Case> cases = {
        {2, [](UserData::DTO& f) { f.exp = 10; f.tuto = {1}; }},
        {3, [](UserData::DTO& f) {
             f.exp = 10;
             f.tuto = {1, 2};
             f.monsters[0].level = 2;
             // Finds the first free uid: owned uids 1 and 2 give 3. The added monsters then count
             // up from there, so no uid occurs twice.
             std::int64_t uid = 1;
             for (const auto& m : f.monsters) uid = std::max(uid, m.uid + 1);
             for (const char* id : {"mon_slime", "mon_wolf", "mon_goblin"}) {
                 bool owned = false;
                 for (const auto& m : f.monsters) owned = owned || m.id == id;
                 if (owned) continue;
                 MonsterSaveEntry::DTO extra;
                 extra.uid = uid++;
                 extra.id = id;
                 extra.level = 1;
                 f.monsters.push_back(extra);
             }
         }},
        {4, [](UserData::DTO& f) {
             f.exp = 10;
             f.tuto = {1, 2};
             f.s_ticket = 1;
             f.monsters[0].level = 2;
         }},
        {5, [](UserData::DTO& f) {
             f.exp = 10;
             f.tuto = {1, 2};
             f.monsters[0].level = 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // A failed expectation does not end the loop, so the previous group may still be running.
        if (GameContext::Tutorial().IsTutorialMode()) GameContext::Tutorial().StopTutorial();
        GameContext::Prefs().SetInt("GAMEOVER", c.group == 5 ? 1 : 0);
        HubGame::EditPlayer([&](UserData::DTO& f) {
            // Also discards the progress the previous case saved.
            f = start;
            c.edit(f);
        });
        // Entering the menu selects the group, so the save and the preference must be set before
        // it.
        game.EnterMain();
        ASSERT_TRUE(GameContext::Tutorial().IsTutorialMode(c.group));
        EXPECT_EQ(PlayGroup(game), "");
        EXPECT_FALSE(GameContext::Tutorial().IsTutorialMode());
        EXPECT_TRUE(GameContext::UserDataManager().GetUserData().IsTutorialIdDone(c.group));
        GameContext::DialogManager().CloseAll(false);
    }
}

}  // namespace
}  // namespace Brevik::Scene
