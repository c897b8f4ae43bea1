// The boss and defence lists on the game's road: opened through the dialog manager, rows
// read from the edited sample master data, taps through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main/sc_main.h"
#include "app/scene_table.h"
#include "battle/stage_group_progress.h"
#include "data/recharge_counter.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialogs.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "player/stage_group_progress_pair.h"
#include "player/user_data.h"
#include "pvp/dlg_boss_battle.h"
#include "pvp/dlg_defence_battle.h"
#include "dialogs/system_road.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;
using GameDefine::TextKey;
using nlohmann::json;

// Maps 1..count of the kind, copies of the sample's first map of it; `change` edits each.
using MasterEdit =
    std::function<void(const std::string& collection, std::vector<nlohmann::json>& rows)>;
// Builds a master data edit to hand to Fresh. The tests rely on its contiguous ids: row index i of
// a list is map i + 1.
MasterEdit Maps(const std::string& kind, int count, int maxStage = 10,
                            std::function<void(json&)> change = {},
                            std::function<void(json&)> monster = {}) {
    // Everything is captured by value, because the edit runs after Maps has returned and its
    // parameters are gone.
    return [=](const std::string& name, std::vector<json>& rows) {
        if (name == "MapMaster") {
            // The template row is copied out before the erase below removes it. The sample must
            // hold at least one map of the kind, otherwise the copies have nothing to start from.
            json first;
            for (const auto& r : rows)
                if (r.value("MapType", "") == kind) {
                    first = r;
                    break;
                }
            // The sample's own maps of this kind go, so the row count of a list depends on `count`
            // and MAX_STAGE alone; maps of other kinds stay.
            std::erase_if(rows, [&](const json& r) { return r.value("MapType", "") == kind; });
            int pid = 90000;
            for (int id = 1; id <= count; ++id) {
                json r = first;
                r["MapId"] = id;
                r["pid"] = pid++;
                // The caller's change comes after MapId and pid are set, so it can read them or
                // override them.
                if (change) change(r);
                rows.push_back(r);
            }
        }
        // MAX_STAGE is rewritten on every use, 10 unless given. A test that wants more than ten
        // rows has to raise it as well as `count`.
        if (name == "CommonValueMaster")
            for (auto& r : rows)
                if (r.value("Key", "") == "MAX_STAGE") r["CommonValue"] = std::to_string(maxStage);
        if (name == "MonsterMaster" && monster)
            for (auto& r : rows) monster(r);
    };
}

// Each test calls Fresh with a save and a Maps edit first, then opens a list; the helpers read
// whatever run is current, so the order matters.
class ChallengeLists : public SystemRoad {
  protected:
    template <class T>
    T* OpenList(bool inBattle = false) {
        auto* d = Open<T>(DialogOption::STOP_TIME_SCAIL | DialogOption::BLACK_MASK);
        d->SetData(inBattle);
        Frames(5);
        return d;
    }
    // The row of the index, filled as the list fills it.
    template <class Row, class T>
    static Row* RowAt(T* d, int index) {
        // Asks the dialog for the cell directly instead of looking among the visible ones, so a
        // row far down the list can be checked without scrolling. The cast gives null when the
        // cell is of another type.
        auto* cell = d->GetCellView(*d->List(), index, index);
        return dynamic_cast<Row*>(cell);
    }
    // A missing child counts as inactive, so an expectation of false also holds when the path does
    // not exist. Just the child's own flag is read, not that of its parents.
    static bool ChildActive(eng::Component* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    static std::string ChildText(eng::Component* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Gives a reference to the user's own counter, so Use and Refill here change what an open
    // dialog works with.
    static RechargeCounter& Counter(const std::string& key) {
        return User().GetUserData().GetOrAddTicket(key, 0);
    }
};

TEST_F(ChallengeLists, RowsUpToMaxStageUnlockAfterTheLastCleared) {
    struct Case {
        int lastBoss;
        int unlockedRows;
    };
    // The unlocked rows are the cleared maps plus the next one: with last_boss 3 the rows 0 to 3
    // are open, which makes four, and a new player has one.
    for (const Case c : {Case{0, 1}, Case{3, 4}}) {
        SCOPED_TRACE(c.lastBoss);
        Fresh(json{{"nick", "Tester"}, {"last_boss", c.lastBoss}}, Maps("Boss", 12));
        auto* d = OpenList<dlg_boss_battle>();
        ASSERT_EQ(d->Rows().size(), 10u);  // maps 11 and 12 lie above MAX_STAGE
        for (int i = 0; i < 10; ++i) {
            auto* row = RowAt<dlg_boss_battle_item>(d, i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Unlocked(), i < c.unlockedRows) << i;
            EXPECT_EQ(ChildActive(row, "lock_root"), i >= c.unlockedRows) << i;
        }
    }
}

TEST_F(ChallengeLists, BossNamesTurnHardAtTheColourChange) {
    // MAX_STAGE is 25 here so that it does not cut the twenty maps down to the default ten.
    Fresh(json{{"nick", "Tester"}}, Maps("Boss", 20, 25));
    auto* d = OpenList<dlg_boss_battle>();
    ASSERT_EQ(d->Rows().size(), 20u);
    const std::string name = GameContext::LocalizeManager().GetMonsterText("boss_troll").name;
    // Index 18 is map 19, the last with the plain name; index 19 is map 20, the first hard one.
    auto* at19 = RowAt<dlg_boss_battle_item>(d, 18);
    EXPECT_EQ(ChildText(at19, "bossname"), Text(TextKey::BOSS) + " " + name);
    auto* at20 = RowAt<dlg_boss_battle_item>(d, 19);
    EXPECT_NE(ChildText(at20, "bossname"), Text(TextKey::BOSS) + " " + name);
    // The hard name differs from the plain form but must still contain the monster's name.
    EXPECT_NE(ChildText(at20, "bossname").find(name), std::string::npos);
    const auto colour =
        at20->transform()->Find("mainbutton/bg")->gameObject()->GetComponent<eng::ui::Image>()->color();
    EXPECT_NEAR(colour.r, 1.0f, 0.01f);
    // 0x8A is 138, so the green channel is about 0.54; the tolerance of 0.01 covers rounding in
    // the colour conversion.
    EXPECT_NEAR(colour.g, 0x8A / 255.0f, 0.01f);
}

TEST_F(ChallengeLists, AMissingBossSkeletonStopsTheSpinner) {
    // The monster row stays and just its resource name is broken, so the row can still be built
    // and the failure comes when the skeleton is loaded.
    Fresh(json{{"nick", "Tester"}}, Maps("Boss", 1, 10, {}, [](json& m) {
              if (m.value("MonsterId", "") == "boss_troll") m["ResourceName"] = "no_such_boss";
          }));
    auto* d = OpenList<dlg_boss_battle>();
    auto* row = RowAt<dlg_boss_battle_item>(d, 0);
    ASSERT_NE(row, nullptr);
    // Checked before any time passes: the spinner must run first, otherwise its being off after
    // half a second would prove nothing.
    EXPECT_TRUE(row->Spinning());
    Seconds(0.5f);
    EXPECT_FALSE(row->Spinning());
    EXPECT_FALSE(ChildActive(row, "boss"));
}

TEST_F(ChallengeLists, TheBossAppearsAfterTheSpinner) {
    Fresh(json{{"nick", "Tester"}}, Maps("Boss", 1));
    auto* d = OpenList<dlg_boss_battle>();
    auto* row = RowAt<dlg_boss_battle_item>(d, 0);
    Seconds(0.5f);
    EXPECT_FALSE(row->Spinning());
    // This is the counterpart of the missing skeleton: the same half second ends with the boss
    // visible.
    EXPECT_TRUE(ChildActive(row, "boss"));
}

TEST_F(ChallengeLists, ADefenceRowShowsEachEnemyOnce) {
    // The edit names en_skeleton twice, in two different columns, and one monster that does not
    // exist. The row should list the skeleton once, then the bat, and drop the unknown id.
    Fresh(json{{"nick", "Tester"}}, Maps("Defence", 1, 10, [](json& r) {
              r["Zako1"] = "en_skeleton";
              r["MidBoss1st"] = "en_skeleton";
              r["Zako2"] = "en_bat";
              r["Zako3"] = "no_such_monster";
          }));
    auto* d = OpenList<dlg_defence_battle>();
    auto* row = RowAt<dlg_defence_battle_item>(d, 0);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> ids;
    for (const auto& m : row->Enemies()) ids.push_back(m->MonsterId);
    // A lower bound and not an exact count, since the copied sample map may name more enemies in
    // columns the edit leaves alone.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], "en_skeleton");
    EXPECT_EQ(ids[1], "en_bat");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "en_skeleton"), 1);
    // One icon per listed enemy: a duplicate or an unknown id must not leave an extra child in the
    // grid.
    EXPECT_EQ(row->transform()->Find("monster_grid")->childCount(),
              static_cast<int>(ids.size()));
}

TEST_F(ChallengeLists, InBattleTheDefenceListShowsOnlyMoveScene) {
    Fresh(json{{"nick", "Tester"}}, Maps("Defence", 1));
    auto* d = OpenList<dlg_defence_battle>(true);
    EXPECT_FALSE(Active(d, "btn_close"));
    EXPECT_TRUE(Active(d, "btn_movescene"));
    EXPECT_EQ(TextAt(d, "btn_movescene/txt_movescene"), Text(TextKey::MOVE_OUT));
    // The boss list opened outside a battle gives the contrast: the same button then reads as a
    // plain close.
    auto* boss = OpenList<dlg_boss_battle>(false);
    EXPECT_TRUE(Active(boss, "btn_close"));
    EXPECT_EQ(TextAt(boss, "btn_movescene/txt_movescene"), Text(TextKey::CLOSE));
}

TEST_F(ChallengeLists, LeavingTheBattleFromEitherListReachesTheMainScene) {
    for (const bool defence : {false, true}) {
        SCOPED_TRACE(defence);
        Fresh(json{{"nick", "Tester"}}, Maps(defence ? "Defence" : "Boss", 1));
        // The scenes are registered before the tap, because leaving the battle starts a move to
        // the main scene.
        Scene::RegisterScenes();
        // The two branches have different pointer types, so one is cast to the common base and the
        // other converts to it.
        Core::Dialog::DialogBase* d = defence
                                          ? static_cast<Core::Dialog::DialogBase*>(
                                                OpenList<dlg_defence_battle>(true))
                                          : OpenList<dlg_boss_battle>(true);
        Tap(d, "btn_movescene");
        EXPECT_TRUE(GameContext::SceneMover().IsLoading());
        // The tap just starts the loading; the wait ends when the current scene really is the main
        // one.
        EXPECT_TRUE(Until([] {
            auto* scene = GameContext::SceneMover().GetCurrentScene();
            return dynamic_cast<Scene::ScMain*>(scene) != nullptr;
        }));
    }
}

TEST_F(ChallengeLists, NoEntryShowsTheMessageAndSpendsNothing) {
    Fresh(json{{"nick", "Tester"}}, Maps("Boss", 1));
    // Spends whatever the counter holds, so the test does not depend on its maximum.
    ASSERT_TRUE(Counter("BOSS").Use(Counter("BOSS").GetCurrent()));
    auto* d = OpenList<dlg_boss_battle>();
    Tap(*RowAt<dlg_boss_battle_item>(d, 0)->MainButton()->gameObject());
    Frames(30);
    EXPECT_EQ(TopBox(), Text(TextKey::NEED_CHALLENGE_PLAY_COUNT));
    // No boss stage was set up, so the refusal came before anything was handed over.
    EXPECT_EQ(GameContext::StageGroupProgress().GetBoss(), nullptr);
}

TEST_F(ChallengeLists, AStartSpendsOneEntryAndHandsTheRowOver) {
    json save = json{{"nick", "Tester"}, {"last_boss", 5}};
    Fresh(save, Maps("Boss", 6));
    Scene::RegisterScenes();
    // Leaves exactly one entry, whatever the maximum is.
    Counter("BOSS").Use(Counter("BOSS").GetCurrent() - 1);
    auto* d = OpenList<dlg_boss_battle>();
    // Index 4 is map 5. With last_boss 5 the rows 0 to 5 are open, so the lock plays no part here
    // or in the second call below.
    ASSERT_TRUE(d->StartRow(4));
    EXPECT_TRUE(GameContext::SceneMover().IsLoading());
    EXPECT_EQ(Counter("BOSS").GetCurrent(), 0);
    // The index is stored, not the map id: 4 here, while the stage handed over carries MapId 5.
    EXPECT_EQ(GameContext::Prefs().GetInt("last_boss_index", 0), 4);
    ASSERT_NE(GameContext::StageGroupProgress().GetBoss(), nullptr);
    EXPECT_EQ(GameContext::StageGroupProgress().GetBoss()->GetMapIndex().GetMap()->MapId, 5);
    EXPECT_FALSE(d->StartRow(3));  // no entry left
}

TEST_F(ChallengeLists, TheRefillPaysNothingWhenTheCounterFilledDuringTheQuestion) {
    Fresh(json{{"nick", "Tester"}, {"gem", 100}}, Maps("Boss", 1));
    // One entry is spent so that the counter is not full and the refill has something to ask
    // about.
    Counter("BOSS").Use(1);
    auto* d = OpenList<dlg_boss_battle>();
    Tap(d, "btn_recovery");
    Frames(30);
    ASSERT_NE(Top<Dialogs::dlg_pay_yesno>(), nullptr);
    Counter("BOSS").Refill();  // as a timer would fill it while the box is open
    Answer("button_yes");
    EXPECT_EQ(User().GetUserData().GetGem(), 100);

    // Now the counter is still short when the answer comes: two of three entries are missing, the
    // price is 10 gems for the whole refill, and 100 becomes 90.
    Counter("BOSS").Use(2);
    Tap(d, "btn_recovery");
    Frames(30);
    ASSERT_NE(Top<Dialogs::dlg_pay_yesno>(), nullptr);
    Answer("button_yes");
    EXPECT_EQ(User().GetUserData().GetGem(), 90);
    EXPECT_TRUE(Counter("BOSS").IsFull());
    // The label is not read at once; the wait gives the open dialog more than a second to show the
    // new count.
    Seconds(1.5f);
    EXPECT_EQ(TextAt(d, "txt_current_playcount"), "3/3");
}

}  // namespace
}  // namespace Brevik::testing
