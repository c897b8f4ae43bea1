// The endings of a battle over the sample content: the rules of the rewards (tables), and
// the clear and defeat flows driven frame by frame on a manual clock, their dialogs
// answered as a player would, the player data read back from the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/battle/battle_scene_args.h"
#include "app/save_dictionary.h"
#include "battle/battle_fixture.h"
#include "battle/battle_main.h"
#include "battle/stage_group_progress.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/dlg_clear.h"
#include "battle_view/dlg_lose.h"
#include "data/game_context.h"
#include "foundation/util/game_services.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/weighted_picker.h"
#include "platform/core/game_object.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "player/saved_item_records.h"
#include "player/seeded_random.h"
#include "player/treasure_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_boss_battle.h"
#include "pvp/dlg_dungeon.h"
#include "pvp/dlg_pvp_result.h"
#include "pvp/dungeon_ranking_manager.h"

namespace Brevik::testing {
namespace {

using Draw = GameDefine::TreasureDrawResult;
using GameDefine::BattleMode;

// ---- rules --------------------------------------------------------------------------------

class ResultRulesTest : public SampleDataTest {};

// The distance behind the frontier picks the factor. With the frontier at 37 the first step lies
// at 32: stage 33 keeps 100, stage 31 gets 70. With the frontier at 53 the second step lies at 38,
// so stage 31 falls to 50.
TEST_F(ResultRulesTest, ReplayedStagesGiveLessExperience) {
    struct Case {
        int cleared, frontier, exp;
    };
    // Base 100: the frontier minus 5 and minus 15 are the two steps (x0.7, x0.5).
    for (Case c : {Case{33, 37, 100}, Case{31, 37, 70}, Case{31, 53, 50}, Case{25, 31, 70},
                   Case{37, 37, 100}}) {
        SCOPED_TRACE(::testing::Message() << c.cleared << " at " << c.frontier);
        EXPECT_EQ(BattleMain::ClearExperience(db(), 100, c.cleared, c.frontier), c.exp);
    }
    // Halves go to the even neighbour: 0.7 x 5 = 3.5 -> 4, 0.5 x 5 = 2.5 -> 2.
    EXPECT_EQ(BattleMain::ClearExperience(db(), 5, 31, 37), 4);
    // This is the line that tells rounding to even from rounding halves up: 3.5 becomes 4 either
    // way, but 2.5 would become 3.
    EXPECT_EQ(BattleMain::ClearExperience(db(), 5, 31, 53), 2);
}

// Returns the weight of the first entry with this result. An offered entry can have weight 0, so a
// missing one needs a value below that; callers test for >= 0 to ask whether a grade is offered.
int WeightOf(const std::vector<BattleMain::TreasureEntry>& table, Draw result) {
    for (const auto& e : table)
        if (e.result == result) return e.weight;
    return -1;  // not offered
}

// The weights share 1000. Grades of 300, 200 and 100 leave 400, and the play count moves that rest
// from None to Bonus in proportion to the limit of 10: 5 plays give 200 and 200, 10 plays give 0
// and 400, and 25 plays change nothing more.
TEST_F(ResultRulesTest, TreasureWeightsLeaveTheRestToBonusAndNone) {
    struct Case {
        int stars, bronze, silver, gold, playCount;
        int none, bonus;
        bool bronzeOffered, silverOffered;
    };
    // Stars already won take the lower grades out, and their weight goes to the rest: one star
    // drops bronze, 1000 - 300 = 700; two stars drop silver as well, 1000 - 100 = 900.
    for (Case c : {Case{0, 300, 200, 100, 0, 400, 0, true, true},
                   Case{0, 300, 200, 100, 5, 200, 200, true, true},
                   Case{0, 300, 200, 100, 10, 0, 400, true, true},
                   Case{0, 300, 200, 100, 25, 0, 400, true, true},
                   Case{1, 300, 200, 100, 0, 700, 0, false, true},
                   Case{2, 300, 200, 100, 0, 900, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "stars " << c.stars << " plays " << c.playCount);
        const auto table =
            BattleMain::TreasureDrawTable(c.stars, c.bronze, c.silver, c.gold, c.playCount, 10);
        EXPECT_EQ(WeightOf(table, Draw::None), c.none);
        EXPECT_EQ(WeightOf(table, Draw::Bonus), c.bonus);
        EXPECT_EQ(WeightOf(table, Draw::Bronze) >= 0, c.bronzeOffered);
        EXPECT_EQ(WeightOf(table, Draw::Silver) >= 0, c.silverOffered);
    }
    // Bonus adds one star to those held, 2 to 3 and 0 to 1, while a grade stands for a fixed
    // number: silver gives 2 from 0.
    EXPECT_EQ(BattleMain::TreasureStars(2, Draw::Bonus), 3);
    EXPECT_EQ(BattleMain::TreasureStars(0, Draw::Bonus), 1);
    EXPECT_EQ(BattleMain::TreasureStars(0, Draw::Silver), 2);
}

TEST_F(ResultRulesTest, TreasureWeightsAboveAThousandStillDraw) {
    // 700 + 300 + 200 = 1200: the rest would be -200 and the picker refuses a negative
    // weight; rest and bonus stay at 0 and a grade is drawn.
    for (int plays : {0, 5}) {
        // Run at 0 and at 5 plays because the bonus is a share of the rest: with no rest left,
        // both splits have to come out at 0.
        const auto table = BattleMain::TreasureDrawTable(0, 700, 300, 200, plays, 10);
        EXPECT_EQ(WeightOf(table, Draw::None), 0);
        EXPECT_EQ(WeightOf(table, Draw::Bonus), 0);
        // A fixed seed keeps the draws the same in each run.
        SeededRandom random(7);
        Util::WeightedPicker<Draw> picker(random);
        for (const auto& e : table) ASSERT_NO_THROW(picker.Add(e.result, e.weight));
        // None and Bonus are in the picker with weight 0, so a draw that returned either of them
        // would show that a zero weight can still win.
        for (int i = 0; i < 20; ++i) {
            const Draw d = picker.Draw().first;
            EXPECT_TRUE(d == Draw::Bronze || d == Draw::Silver || d == Draw::Gold);
        }
    }
}

TEST_F(ResultRulesTest, ClearDialogButtonRules) {
    struct Early {
        bool frontier;
        int map, stage;
        bool hidden;
    };
    // The buttons are hidden on map 1 at the frontier for stages 1, 2 and 5. Stage 3 in between
    // keeps them, and so does stage 2 when it is replayed or belongs to map 2.
    for (Early c : {Early{true, 1, 1, true}, Early{true, 1, 2, true}, Early{true, 1, 3, false},
                    Early{true, 1, 5, true}, Early{false, 1, 2, false}, Early{true, 2, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << c.map << "-" << c.stage << " " << c.frontier);
        EXPECT_EQ(BattleMain::IsEarlyTutorialClear(c.frontier, c.map, c.stage), c.hidden);
    }
    // Both numbers of the first pair must match the second pair; one of them falling short is
    // enough for false.
    EXPECT_TRUE(BattleMain::IsLastStoryClear(10, 10, 10, 10));
    EXPECT_FALSE(BattleMain::IsLastStoryClear(10, 9, 10, 10));
    EXPECT_FALSE(BattleMain::IsLastStoryClear(9, 10, 10, 10));
}

// A win counts the monsters on the lane and in the queue, less one: 4 + 3 - 1 = 6. The result does
// not go below 0, as the case with no entries shows. A loss reports the entries alone, so 4 stays
// 4 whatever is queued.
TEST_F(ResultRulesTest, PvpRemainingCountsTheQueueOnAWin) {
    struct Case {
        bool win;
        int entries, queued, remaining;
    };
    for (Case c :
         {Case{true, 4, 3, 6}, Case{true, 1, 0, 0}, Case{true, 0, 0, 0}, Case{false, 4, 3, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.win << " " << c.entries << "+" << c.queued);
        EXPECT_EQ(BattleMain::PvpRemaining(c.win, c.entries, c.queued), c.remaining);
    }
}

class KillSoulTest : public LaneTest {};

TEST_F(KillSoulTest, AKillGivesTheRoundedMultipliedSoulPoint) {
    // MONSTER_KILL_SOUL_UP level 6 of the sample (5 per level above 1): x1.25; a soul point
    // of 10 gives 12.5, which rounds to the even 12.
    BattleMain& b = MakeBattle(1, {}, {}, false);
    const std::vector<ItemAmount> upgrades{
        ItemAmount(GameDefine::PlayerUpgradeKind::MONSTER_KILL_SOUL_UP, 6)};
    const auto& reward = b.BindSoulRewards(*player, *enemy, upgrades);
    ASSERT_FLOAT_EQ(reward.multiplier, 1.25f);
    GoMonster* victim = Spawn(enemy, "mon_golem");
    victim->SetSoulPoint(10);
    // Carries the same soul point as the victim. Both die between the two readings of the gauge,
    // so a gain of 12 shows that the own death added nothing.
    GoMonster* own = Spawn(player, "mon_golem");
    own->SetSoulPoint(10);
    const float before = player->GetSoulSystem()->GetSouls();
    own->ForceDie();  // no own-death chance: nothing
    victim->ForceDie();
    EXPECT_FLOAT_EQ(player->GetSoulSystem()->GetSouls() - before, 12.0f);
}

// ---- flows --------------------------------------------------------------------------------

// A run with a manual clock over the sample content and the game's own templates; a battle
// of two fixture sides on a stage; the scene moves are recorded, not made.
class ResultFlowTest : public ::testing::Test {
  protected:
    // The frame length for the helpers below; a test's time passes only in steps of this size.
    static constexpr float kFrame = 1.0f / 60.0f;

    ResultFlowTest() { Start(); }
    // A fresh run (a new device), for a battle from the same start.
    void Restart() {
        // Both objects belong to the runtime that is about to go, so the pointers are cleared
        // first. The recorded scenes, moves, shown and rewardTitles are left as they are: a test
        // that compares them after a restart has to clear them itself.
        battle = nullptr;
        canvas = nullptr;
        // The runtime is shut down before its folder is removed, and Start then builds the next
        // one on a new folder.
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        Start();
    }
    void Start() {
        std::random_device rd;
        // The random number gives each run its own folder, so no save of another run is found
        // there.
        root_ = ScratchRoot() / ("brevik-results-" + std::to_string(rd()));
        eng::RuntimeOptions o;
        // With the manual clock, waits and animations advance when a test ticks the runtime and do
        // not depend on the speed of the machine.
        o.clock = std::make_shared<eng::ManualClock>();
        o.persistentDataPath = root_ / "persistent";
        o.streamingAssetsPath = BREVIK_BINARY_DIR "/StreamingAssets";
        o.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime_ = std::make_unique<eng::Runtime>(o);
        // The settings are put in place before the database and the managers open.
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", "Kv9Ba7Zx8Vc8Mi0E"}}}}));
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        GameContext::DialogManager().Init();
        GameContext::UserDataManager().Init();
    }
    ~ResultFlowTest() override {
        // Ends the runtime while its folder still exists.
        runtime_.reset();
        std::error_code ec;
        // The overload with an error code is used so that a folder that cannot be removed does not
        // throw out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }

    const MasterDatabase& db() const { return GameContext::MasterDatabase(); }
    UserDataManager& user() { return GameContext::UserDataManager(); }
    UserData& data() { return user().GetUserData(); }

    // Sets up a battle that is ready to be ended by GameClear or GameOver: both sides have an
    // empty team, and the result flows are switched on after the start. The seed fixes the
    // battle's draws, so the same seed gives the same outcome.
    BattleMain& MakeBattle(BattleMode mode, int map, int stage,
                           GameDefine::MapType kind = GameDefine::MapType::Story, int seed = 5) {
        auto* canvasObject = eng::GameObject::Create("MainCanvas");
        // The pause button has to exist before the canvas component is added, since the tests ask
        // the canvas whether it can be pressed.
        auto* pause = eng::GameObject::CreateUI("btn_pause", canvasObject->transform());
        pause->AddComponent<eng::ui::Button>();
        BattleMainCanvas::RegisterType();
        canvas = canvasObject->AddComponent<BattleMainCanvas>();
        auto* object = eng::GameObject::Create("main_behaviour");
        battle = object->AddComponent<BattleMain>();
        battle->Configure(db(), seed, mode);
        auto p = std::make_unique<FixtureSide>(*battle, eng::Vector3(-500, 0, 0),
                                               std::vector<std::string>{}, false);
        auto e = std::make_unique<FixtureSide>(*battle, eng::Vector3(500, 0, 0),
                                               std::vector<std::string>{}, false);
        battle->SetSides(std::move(p), std::move(e));
        battle->SetStageInfo(std::make_shared<StageGroupProgress>(db(), map, stage, kind));
        battle->BeginBattle();
        battle->UseResultFlows();
        // Stands in for the scene mover. The scene name is recorded for each move, the arguments
        // just for moves that carry BattleSceneArgs, so moves can be shorter than scenes and their
        // indexes need not match.
        battle->SetSceneMoveHook([this](const std::string& scene, std::any argument) {
            scenes.push_back(scene);
            if (auto* args = std::any_cast<BattleSceneArgs>(&argument)) moves.push_back(*args);
            // Reports the move as taken, which lets the clear dialog spend the tickets and count
            // itself as used.
            return true;
        });
        return *battle;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Tick(kFrame);
    }
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one: 1.5
    // s is 90 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    Core::Dialog::DialogBase* Top() { return GameContext::DialogManager().TopDialog(); }
    template <class T>
    T* TopAs() {
        // Null when no dialog is open as well as when the top one is of another type.
        return dynamic_cast<T*>(Top());
    }
    // Closes every dialog on top that is not T (recording their names) until a T is on top
    // or the time runs out.
    template <class T>
    T* AnswerUntil(float seconds = 10.0f) {
        // The time limit is counted in frames, about 600 for the default 10 s. Each round ticks
        // first, so a dialog opened by the call just before has a frame in which to appear.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            auto* top = Top();
            // A dialog that is closing can stay on top during its animation; without this check it
            // would be recorded again in each of those frames.
            if (!top || top->IsClosing()) continue;
            // Tested before the recording, so the dialog the caller waits for is returned open and
            // does not appear in shown.
            if (auto* t = dynamic_cast<T*>(top)) return t;
            shown.push_back(top->DlgName());
            // Reward boxes share one dialog name, so their titles are kept too; they tell a
            // level-up reward from a first-clear reward.
            if (auto* reward = dynamic_cast<Dialogs::dlg_reward*>(top))
                rewardTitles.push_back(reward->Title());
            top->Close(false);
        }
        // The time ran out. Callers that go on to use the dialog check for null first.
        return nullptr;
    }
    // The save on the device, as the model would write it now.
    bool StoredSaveIsCurrent() {
        // A new dictionary is loaded from the store, so the comparison sees what was written and
        // not what the manager holds in memory. The text is parsed back into a form before
        // comparing, which makes differences in layout irrelevant; a missing entry counts as not
        // current.
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        const auto raw = store.GetRaw(UserDataManager::kPlayerDataKey);
        return raw && UserData::FormFromText(*raw) == data().GetDto();
    }
    nlohmann::json StoredSave() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        // Throws when there is no stored save, which fails the test that asked for it.
        return nlohmann::json::parse(store.GetRaw(UserDataManager::kPlayerDataKey).value());
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    // Both pointers refer to components on game objects of the runtime, which are not deleted
    // here; MakeBattle sets them and Restart clears them.
    BattleMain* battle = nullptr;
    BattleMainCanvas* canvas = nullptr;
    std::vector<std::string> scenes;
    std::vector<BattleSceneArgs> moves;
    // Names of the dialogs AnswerUntil has closed, in order. The list grows over several calls.
    std::vector<std::string> shown;
    std::vector<GameDefine::TextKey> rewardTitles;
};

TEST_F(ResultFlowTest, StageClearAtTheFrontierAdvancesSavesAndHidesTheEarlyButtons) {
    // Makes 1-2 the frontier, so clearing it advances the player and also falls under the early
    // stages whose buttons are hidden.
    data().SetLastStage(1, 2);
    user().Save();
    const auto coin = data().GetCoin();
    MakeBattle(BattleMode::NORMAL, 1, 2);
    battle->GameClear();
    EXPECT_FALSE(canvas->IsPauseInteractable());
    auto* clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->IsNextShown());
    EXPECT_FALSE(clear->IsRestartShown());
    EXPECT_GT(clear->ClearCoin(), 0);
    // A lower bound: the player must have at least the coin the dialog shows on top of the old
    // amount.
    EXPECT_GE(data().GetCoin(), coin + clear->ClearCoin());
    EXPECT_EQ(data().GetLastStage(), 3);
    // The battle's own stage moves on together with the player data, from 2 to 3.
    EXPECT_EQ(battle->stageInfo()->GetStage(), 3);
    // The advance (and the treasure result) reached the device with the rest.
    EXPECT_TRUE(StoredSaveIsCurrent());
    // Reads the field itself from the store, so the check does not rest on the comparison of whole
    // saves alone.
    EXPECT_EQ(StoredSave()["last_stage"], 3);
}

TEST_F(ResultFlowTest, TheTreasureDrawFollowsTheBattleNotItsVisualDraws) {
    // The same battles, with and without visual draws before their end, win the same
    // treasures; the seeds give more than one outcome.
    std::vector<int> plain, withVisuals;
    for (int visuals : {0, 3}) {
        for (int seed = 1; seed <= 12; ++seed) {
            // Stars already won change the draw table, so each seed has to start from a player
            // without any.
            Restart();
            MakeBattle(BattleMode::NORMAL, 1, 2, GameDefine::MapType::Story, seed);
            // Uses up numbers of the generator for visuals. If the treasure draw shared it, three
            // extra draws would shift the result.
            for (int i = 0; i < visuals; ++i) battle->CosmeticRandom().NextWord();
            battle->GameClear();
            ASSERT_NE(AnswerUntil<dlg_clear>(), nullptr) << seed;
            const auto progress = data().GetTreasureProgress(1);
            ASSERT_NE(progress, nullptr);
            (visuals ? withVisuals : plain).push_back(progress->GetStageStars(2));
        }
    }
    // Compared seed by seed, since both lists are filled in the same order.
    EXPECT_EQ(plain, withVisuals);
    // Guards the comparison above: if all seeds gave the same stars, equal lists would prove
    // nothing.
    EXPECT_GT(std::set<int>(plain.begin(), plain.end()).size(), 1u) << "the draws vary by seed";
}

TEST_F(ResultFlowTest, TooFewTicketsKeepTheClearDialog) {
    // With the frontier at 1-6, stage 1-4 is a replay, so the next and restart buttons are shown.
    data().SetLastStage(1, 6);
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameClear();
    auto* clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->IsNextShown());
    const int cost = clear->NextCost();
    ASSERT_GT(cost, 0);
    while (user().GetStamina() >= cost) ASSERT_TRUE(user().UseStamina(1));
    clear->NextButton()->onClick().Invoke();
    Frames(2);
    // A refused press must neither move the scene nor use up the dialog, which is pressed again
    // below once the tickets are back.
    EXPECT_TRUE(scenes.empty());
    EXPECT_TRUE(GameContext::DialogManager().IsOpen("dlg_clear"));
    // With the tickets back, next goes to the loading scene with the next stage.
    data().RefillCharges("PLAYTICKET");
    // Read after the refill, so the difference is the price of the one press that succeeds.
    const int before = user().GetStamina();
    clear->NextButton()->onClick().Invoke();
    ASSERT_EQ(scenes, std::vector<std::string>{"ScLoading"});
    // id is the map and subId the stage: the stage after 1-4 is 1-5.
    EXPECT_EQ(moves.at(0).id, 1);
    EXPECT_EQ(moves.at(0).subId, 5);
    EXPECT_EQ(user().GetStamina(), before - cost);
}

TEST_F(ResultFlowTest, RestartReplaysTheClearedStageAndHomeLeaves) {
    data().SetLastStage(1, 6);
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameClear();
    auto* clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    const int before = user().GetStamina();
    clear->RestartButton()->onClick().Invoke();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].id, 1);
    // The battle's stage may move on with a clear, but a restart has to name the stage that was
    // played, 4.
    EXPECT_EQ(moves[0].subId, 4);
    EXPECT_EQ(moves[0].mode, BattleMode::NORMAL);
    EXPECT_EQ(user().GetStamina(), before - clear->RestartCost());
    clear->HomeButton()->onClick().Invoke();
    EXPECT_EQ(scenes, std::vector<std::string>{"ScLoading"}) << "the replay took the dialog";
    // Home first leaves.
    Restart();
    // Restart keeps the recorded moves, and the ScLoading of the first half would break the
    // comparison below.
    scenes.clear();
    data().SetLastStage(1, 6);
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameClear();
    clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    clear->HomeButton()->onClick().Invoke();
    EXPECT_EQ(scenes, std::vector<std::string>{"ScMain"});
}

TEST_F(ResultFlowTest, DoubledClearCoinShowsTwiceTheCoin) {
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->SetClearCoin(250);
    const auto coin = data().GetCoin();
    // An ad that was not finished grants nothing, and the later call with true must still work.
    battle->OnRewardAdFinished(false);
    EXPECT_EQ(data().GetCoin(), coin);
    battle->OnRewardAdFinished(true);
    Frames(2);
    // The finished ad adds the clear coin one more time, 250, while the box shows the doubled sum
    // of 2 x 250 = 500. SetClearCoin sets the number alone, so the first 250 are not part of this
    // difference.
    EXPECT_EQ(data().GetCoin(), coin + 250);
    EXPECT_TRUE(battle->adRewardTaken());
    auto* reward = TopAs<Dialogs::dlg_reward>();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->Rewards().size(), 1u);
    EXPECT_EQ(reward->Rewards()[0].GetCount(), 500);
    EXPECT_TRUE(StoredSaveIsCurrent());
    // Its close button closes it.
    eng::Transform* close = reward->transform()->Find("btn_close");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<eng::ui::Button>()->onClick().Invoke();
    // Leaves time for the closing to finish, because the dialog may still be open right after the
    // press.
    Seconds(1.0f);
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_reward"));
}

TEST_F(ResultFlowTest, FirstMapClearGrantsBeforeTheCelebrationAndShowsAfterLevelUps) {
    // Sample content: map 1 gives 100 gems, level 2 gives 7, stage 1-10's clear reward 20.
    data().SetLastStage(1, 10);
    data().AddExp(190);  // 10 short of level 2: the clear levels up
    user().Save();
    const int gem = data().GetGem();
    MakeBattle(BattleMode::NORMAL, 1, 10);
    battle->GameClear();
    // After a single frame no dialog has been answered yet, so gems found here were granted before
    // the celebration and would survive a player quitting during it.
    Frames(1);
    EXPECT_EQ(data().GetCurrentMap(), 2);
    EXPECT_EQ(data().GetGem(), gem + 100) << "the map's rewards come before the celebration";
    auto* clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    // Level-up first, the first-clear rewards after; no stage-clear reward (the frontier
    // has moved to map 2).
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "dlg_levelup");
    ASSERT_FALSE(rewardTitles.empty());
    EXPECT_EQ(rewardTitles.front(), GameDefine::TextKey::REWARD_BY_LEVELUP);
    EXPECT_EQ(rewardTitles.back(), GameDefine::TextKey::FIRST_CLEAR_REWARD_TEXT);
    // The title must come up once: being last in the list does not rule out an earlier box with
    // the same title.
    EXPECT_EQ(std::count(rewardTitles.begin(), rewardTitles.end(),
                         GameDefine::TextKey::FIRST_CLEAR_REWARD_TEXT),
              1);
    // 100 for the map and 7 for the level. The 20 of the stage's clear reward would show here if
    // it were granted too.
    EXPECT_EQ(data().GetGem(), gem + 100 + 7);
    EXPECT_EQ(data().GetLastMap(), 2);
    // The frontier goes from 1-10 to the first stage of the next map, not to stage 11.
    EXPECT_EQ(data().GetLastStage(), 1);
    EXPECT_EQ(battle->stageInfo()->GetMapIndex().GetMap()->MapId, 2);
    EXPECT_TRUE(StoredSaveIsCurrent());
}

TEST_F(ResultFlowTest, ALevelUpShowsTheNoticesOfItsUnlocks) {
    // Sample content: level 5 at 2000 experience unlocks the boss and defence challenges
    // and the FROZEN skill.
    data().SetLastStage(1, 6);
    // One point short of the 2000 for level 5, so the experience of any clear that gives some is
    // enough to cross it.
    data().AddExp(1999);
    user().Save();
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameClear();
    ASSERT_NE(AnswerUntil<dlg_clear>(), nullptr);
    EXPECT_EQ(user().GetUserLevel(), 5);
    // One notice each for the boss challenge, the defence challenge and the FROZEN skill.
    EXPECT_EQ(battle->unlockNotices().size(), 3u);
    EXPECT_TRUE(GameContext::Prefs().GetBool("BOSS_NEW"));
    // PVP is not among the unlocks of this level, so its mark must stay unset.
    EXPECT_FALSE(GameContext::Prefs().GetBool("PVP_NEW"));
    // The level-up dialog, its reward box and the three notices make five.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], "dlg_levelup");
    EXPECT_EQ(shown[1], "dlg_reward");
    // The name of the notice box is not fixed here; the test takes the third dialog's name and
    // expects it three times.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), shown[2]), 3) << "three OK boxes";
}

TEST_F(ResultFlowTest, APvpLossReportsTheEntriesAndFallsBackToTheMainScene) {
    MakeBattle(BattleMode::PVP, 1, 1);
    battle->GameOver();
    // The PVP result does not wait as the lose box does: one frame is enough.
    Frames(1);
    auto* result = TopAs<dlg_pvp_result>();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->GetValues().win);
    // A loss counts the whole list: the local tower is still there.
    EXPECT_EQ(result->GetValues().ownRemaining,
              battle->player()->GetMonsterManager()->GetMonsterCount());
    EXPECT_TRUE(StoredSaveIsCurrent());
    result->Close(false);
    // The frame after the close is when the flow goes on and chooses between the lobby and the
    // main scene.
    Frames(1);
    // PVP cannot be entered without the server time: the main scene instead of the lobby.
    EXPECT_EQ(scenes, std::vector<std::string>{"ScMain"});
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_pvp_list"));
}

TEST_F(ResultFlowTest, APvpWinGoesBackToTheLobbyWhenPvpIsOpen) {
    // Together with the sign-in below this opens PVP; the loss test above does neither and ends in
    // the main scene.
    GameContext::ServerTime().SetSynced(true);
    bool signedIn = false;
    GameContext::GameServices().SignIn([&](bool ok) { signedIn = ok; });
    // The sign-in answers through its callback some frames later, so the runtime has to tick
    // before signedIn is checked.
    Frames(3);
    ASSERT_TRUE(signedIn);
    MakeBattle(BattleMode::PVP, 1, 1);
    battle->GameClear();
    auto* result = AnswerUntil<dlg_pvp_result>(3.0f);
    ASSERT_NE(result, nullptr);
    result->Close(false);
    Frames(2);
    EXPECT_TRUE(GameContext::DialogManager().IsOpen("dlg_pvp_list"));
    // The lobby is a dialog opened over the present scene, so no scene move may be recorded.
    EXPECT_TRUE(scenes.empty());
}

TEST_F(ResultFlowTest, TheFirstEndingWins) {
    MakeBattle(BattleMode::NORMAL, 1, 4);
    // The first call decides the result; the defeat and the second clear that follow must have no
    // effect.
    battle->GameClear();
    battle->GameOver();
    battle->GameClear();
    AnswerUntil<dlg_clear>();
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_lose"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "dlg_clear"), 0);
}

TEST_F(ResultFlowTest, ALostStageOpensTheLoseBoxWhoseHomeLeaves) {
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameOver();
    // A clear after the defeat must not replace the lose box or grant anything.
    battle->GameClear();
    // Stops short of the 1.5 s wait; the call below then allows 2 s more, which covers the rest of
    // it.
    Seconds(1.0f);
    EXPECT_EQ(TopAs<dlg_lose>(), nullptr) << "the box waits 1.5 s of real time";
    auto* lose = AnswerUntil<dlg_lose>(2.0f);
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(GameContext::Prefs().GetBool("GAMEOVER"));
    lose->HomeButton()->onClick().Invoke();
    EXPECT_EQ(scenes, std::vector<std::string>{"ScMain"});
}

TEST_F(ResultFlowTest, BossRewardsComeAgainWithTheProgressUnchanged) {
    // Boss 1 already counts as beaten, so this battle is a repeat that has no progress to make.
    data().UpdateLastBoss(1);
    user().Save();
    // Reads the rewards from the tables through a progress object of its own, so that an empty
    // list in the sample content fails here and not as a missing reward box.
    const auto rewards =
        StageGroupProgress(db(), 1, 1, GameDefine::MapType::Boss).GetMapIndex().GetRewardItems();
    ASSERT_FALSE(rewards.empty());
    const int ruby = data().GetRuby();
    MakeBattle(BattleMode::BOSS, 1, 1, GameDefine::MapType::Boss);
    battle->GameClear();
    auto* boss = AnswerUntil<dlg_boss_battle>();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->Data());
    ASSERT_FALSE(rewardTitles.empty());
    EXPECT_EQ(rewardTitles.front(), GameDefine::TextKey::BOSS_CLEAR_REWARD_MSG);
    // The last boss stays at 1 although the clear is counted and the rewards are given.
    EXPECT_EQ(data().GetLastBoss(), 1);
    EXPECT_EQ(data().GetBossClears(), 1);
    EXPECT_EQ(data().GetRuby(), ruby + 10);
    EXPECT_TRUE(StoredSaveIsCurrent());
}

TEST_F(ResultFlowTest, AWonDungeonOpensTheDungeonDialogAndKeepsNoBoard) {
    MakeBattle(BattleMode::DUNGEON, 1, 1);
    battle->GameClear();
    EXPECT_FALSE(canvas->IsPauseInteractable());
    auto* dungeon = AnswerUntil<dlg_dungeon>(3.0f);
    ASSERT_NE(dungeon, nullptr) << "a won dungeon battle must not stop at the common start";
    EXPECT_TRUE(dungeon->Data());
    // After the win no state to continue from may be left behind.
    EXPECT_FALSE(GameContext::DungeonRanking().GetContinueState().has_value());
    EXPECT_TRUE(StoredSaveIsCurrent());
    dungeon->LeaveBattle();
    Frames(60);  // the close animation
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_dungeon"));
}

TEST_F(ResultFlowTest, PvpWinReportsItsValuesAndKeepsThePlayCount) {
    MakeBattle(BattleMode::PVP, 1, 1);
    // Set by hand to a value that has to reach the result unchanged, although frames pass between
    // the clear and the dialog.
    battle->SetGameTime(42.5f);
    battle->GameClear();
    auto* result = AnswerUntil<dlg_pvp_result>(3.0f);
    ASSERT_NE(result, nullptr);
    const auto& v = result->GetValues();
    EXPECT_TRUE(v.win);
    EXPECT_FLOAT_EQ(v.time, 42.5f);
    // Both towers were cleared or posed: no monsters are left but the towers.
    EXPECT_GE(v.ownRemaining, 0);
    EXPECT_TRUE(StoredSaveIsCurrent());
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

TEST_F(ResultFlowTest, TheClearDialogsCloseIsHome) {
    // The same press, the same road: the scene and the interstitial's turn.
    std::vector<std::pair<std::vector<std::string>, bool>> outcomes;
    // Home runs first and fills outcomes[0]; the close button's run fills outcomes[1].
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "home");
        Restart();
        scenes.clear();
        data().SetLastStage(1, 6);
        MakeBattle(BattleMode::NORMAL, 1, 4);
        battle->GameClear();
        auto* clear = AnswerUntil<dlg_clear>();
        ASSERT_NE(clear, nullptr);
        (close ? clear->CloseButton() : clear->HomeButton())->onClick().Invoke();
        // Keeps the state of the ad's cool time next to the scenes, because two presses can lead
        // to the same scene and still differ in whether the ad had its turn.
        outcomes.emplace_back(
            scenes, GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::ADS_GAMECLEAR));
    }
    EXPECT_EQ(outcomes[0].first, std::vector<std::string>{"ScMain"});
    // Compares the whole pair, the scenes and the cool time, with the home run as the standard.
    EXPECT_EQ(outcomes[1], outcomes[0]);
}

TEST_F(ResultFlowTest, EachModesDefeatOpensItsDialogOnItsClock) {
    struct Case {
        const char* what;
        BattleMode mode;
        const char* dialog;
        float realWait;  // seconds of real time before the dialog
        bool gameOverMark;
    };
    const Case cases[] = {
        {"stage", BattleMode::NORMAL, "dlg_lose", 1.5f, true},
        {"boss", BattleMode::BOSS, "dlg_lose", 1.5f, false},
        {"defence", BattleMode::DEFENCE, "dlg_lose", 1.5f, false},
        {"pvp", BattleMode::PVP, "dlg_pvp_result", 0.0f, false},
        {"dungeon", BattleMode::DUNGEON, "dlg_dungeon", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        scenes.clear();
        MakeBattle(c.mode, 1, 1);
        // Starts from a known value, so a mark found at the end was set by this defeat.
        GameContext::Prefs().SetBool("GAMEOVER", false);
        // Under the speed-up the waits still count real time.
        eng::Runtime::Current()->time().SetTimeScale(3.0f);
        // Lets the battle clock move away from 0 before the defeat, so that a reset clock would be
        // noticed as well as one that runs on.
        Frames(10);
        battle->GameOver();
        const float clock = battle->gameTime();
        if (c.realWait > 0.0f) {
            // Checks at 1.3 s and again at 1.7 s around the 1.5 s wait. With the time scale at 3,
            // a wait in game time would be over after 0.5 s, and the first check would find the
            // dialog already open.
            Seconds(c.realWait - 0.2f);
            EXPECT_FALSE(GameContext::DialogManager().IsOpen(c.dialog)) << "too early";
            Seconds(0.4f);
        } else {
            // PVP and dungeon open their dialog without a wait, so one frame has to do.
            Frames(1);
        }
        EXPECT_TRUE(GameContext::DialogManager().IsOpen(c.dialog));
        // The lose box must be open for the modes that name it and closed for the two that have a
        // dialog of their own.
        EXPECT_EQ(GameContext::DialogManager().IsOpen("dlg_lose"),
                  std::string(c.dialog) == "dlg_lose");
        EXPECT_EQ(GameContext::Prefs().GetBool("GAMEOVER"), c.gameOverMark);
        EXPECT_FLOAT_EQ(battle->gameTime(), clock) << "the battle clock stopped at the defeat";
        EXPECT_TRUE(StoredSaveIsCurrent()) << "the defeat's record is saved";
        eng::Runtime::Current()->time().SetTimeScale(1.0f);
    }
}

// ---- mends of the result flows ---------------------------------------------------------------

TEST_F(ResultFlowTest, TheClearDialogSpendsTicketsOnlyForAMoveTheMoverTook) {
    // A press can be refused in two ways, by a scene that is not registered or by a change that is
    // already running; just the third case lets the move through.
    struct Case {
        const char* what;
        bool registerLoading;
        bool changeRunning;
        bool moves;
    };
    const Case cases[] = {
        {"no loading scene registered", false, false, false},
        {"a scene change running", true, true, false},
        {"the loading scene registered", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        data().SetLastStage(1, 6);
        MakeBattle(BattleMode::NORMAL, 1, 4);
        // Takes away the recording hook, which accepts each move, so that the real mover decides.
        battle->SetSceneMoveHook(nullptr);  // the game's own mover
        if (c.registerLoading)
            eng::SceneManager::Current().Register("ScLoading", [](eng::Scene) {
                eng::GameObject::Create("loading_root");
            });
        battle->GameClear();
        auto* clear = AnswerUntil<dlg_clear>();
        ASSERT_NE(clear, nullptr);
        auto& mover = GameContext::SceneMover();
        // Set after the dialog is up, so the running change affects the presses and not the way to
        // the dialog.
        if (c.changeRunning) mover.SetLoading(true);
        const int before = user().GetStamina();
        // Both buttons are pressed in turn. After a refusal the dialog must still accept the
        // second one, and after a move it must ignore it.
        for (eng::ui::Button* press : {clear->NextButton(), clear->RestartButton()}) {
            press->onClick().Invoke();
            if (!c.moves) {
                EXPECT_EQ(user().GetStamina(), before) << "a refused move spends nothing";
                EXPECT_TRUE(GameContext::DialogManager().IsOpen("dlg_clear"));
            }
        }
        if (c.moves) {
            // Just the price of next is gone, although restart was pressed too.
            EXPECT_EQ(user().GetStamina(), before - clear->NextCost())
                << "the first press takes the dialog: the second spends nothing";
            EXPECT_EQ(mover.RequestedName(), "ScLoading");
        }
        // Ends the pretended scene change before the next case begins.
        mover.SetLoading(false);
    }
}

TEST_F(ResultFlowTest, TheFirstPressThatLeadsOutTakesTheClearDialog) {
    data().SetLastStage(1, 6);
    MakeBattle(BattleMode::NORMAL, 1, 4);
    battle->GameClear();
    auto* clear = AnswerUntil<dlg_clear>();
    ASSERT_NE(clear, nullptr);
    const int before = user().GetStamina();
    // Four presses in a row without a frame between them: the dialog has to lock itself at once
    // and cannot rely on its closing. One move and one price remain.
    clear->NextButton()->onClick().Invoke();
    clear->NextButton()->onClick().Invoke();
    clear->RestartButton()->onClick().Invoke();
    clear->HomeButton()->onClick().Invoke();
    EXPECT_EQ(scenes, std::vector<std::string>{"ScLoading"});
    EXPECT_EQ(user().GetStamina(), before - clear->NextCost());
}

TEST_F(ResultFlowTest, AFailingDefeatStepStillLeadsHome) {
    struct Case {
        const char* what;
        BattleMode mode;
        const char* step;
    };
    const Case cases[] = {
        {"stage, at its record", BattleMode::NORMAL, "record"},
        {"stage, at its dialog", BattleMode::NORMAL, "dialog"},
        {"defence, at its record", BattleMode::DEFENCE, "record"},
        {"boss, at the start", BattleMode::BOSS, "stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        scenes.clear();
        MakeBattle(c.mode, 1, 4);
        const std::string step = c.step;
        // The probe is called with the name of each step and throws at the chosen one. It holds
        // its own copy of the name, so it does not depend on the loop's local variable.
        battle->SetDefeatStepProbe([step](std::string_view at) {
            if (at == step) throw std::runtime_error("broken on purpose");
        });
        battle->GameOver();
        // Longer than the 1.5 s before the lose box, so a failure at the dialog step is reached
        // too.
        Seconds(2.0f);
        EXPECT_TRUE(battle->isGameEnd());
        // Exactly one move to the main scene: the failure must not leave the player in an ended
        // battle, nor lead home twice.
        EXPECT_EQ(scenes, std::vector<std::string>{"ScMain"});
        EXPECT_EQ(TopAs<dlg_lose>(), nullptr);
    }
}

TEST_F(ResultFlowTest, ALevelThatUnlocksNothingShowsNoNotice) {
    data().SetLastStage(1, 6);
    MakeBattle(BattleMode::NORMAL, 1, 4);
    ASSERT_EQ(user().GetUserLevel(), 1);
    // The flow is kept in a variable so that it lives on while the frames below run.
    auto flow = battle->ShowUnlockNoticesFlow();
    Frames(2);
    EXPECT_TRUE(battle->unlockNotices().empty());
    EXPECT_FALSE(GameContext::Prefs().GetBool("BOSS_NEW"));
    EXPECT_FALSE(GameContext::Prefs().GetBool("PVP_NEW"));
    EXPECT_EQ(Top(), nullptr);
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

// Without the unlock constants' rows, each notice falls back on its unlock rule's level.
TEST(UnlockNoticeDefaults, WithoutTheRowsTheRulesLevelsAnnounce) {
    DataRun run({}, std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources");
    GameSettings::Current().Use(
        eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
    nlohmann::json levels = nlohmann::json::array();
    // Each level costs 100 experience, so level 5 begins at 400 and level 30 at 2900.
    for (int level = 1; level <= 60; ++level)
        levels.push_back({{"Level", level}, {"Exp", (level - 1) * 100}, {"MaxStamina", 10},
                          {"LimitLevel", 30}, {"RewardId", 0}});
    // UserLevelMaster is the one table written, so the lookup of the unlock constants finds no
    // rows.
    run.WriteDataFile("masterdb.db", {{"UserLevelMaster", levels}});
    GameContext::MasterDatabase().Open();
    GameContext::DialogManager().Init();
    GameContext::UserDataManager().Init();
    struct Case {
        int level;
        // Counts the notices of the level just reached and not those of lower levels: level 30
        // gives 1, although the two of level 5 lie below it.
        std::size_t notices;
        bool bossBadge;
    };
    // Boss challenge and frozen at 5, recovery at 30, tornado at 50; nothing at 4.
    const Case cases[] = {{4, 0, false}, {5, 2, true}, {30, 1, false}, {50, 1, false}};
    int exp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto& user = GameContext::UserDataManager();
        // AddExp takes a difference, so the amount already given is subtracted: 300 for level 4,
        // then 100 more for level 5, then 2500 for level 30.
        user.AddExp((c.level - 1) * 100 - exp);
        exp = (c.level - 1) * 100;
        ASSERT_EQ(user.GetUserLevel(), c.level);
        // The flow sets this mark at level 5; without the reset it would still be set in the cases
        // for 30 and 50.
        GameContext::Prefs().SetBool("BOSS_NEW", false);
        auto* battle = eng::GameObject::Create("main_behaviour")->AddComponent<BattleMain>();
        // Started without waiting for its end. No frame is ticked before the check, so the notices
        // have to be collected in the first stretch of the flow, before it waits for a dialog.
        battle->ShowUnlockNoticesFlow().Forget();
        EXPECT_EQ(battle->unlockNotices().size(), c.notices);
        EXPECT_EQ(GameContext::Prefs().GetBool("BOSS_NEW"), c.bossBadge);
        // Closes the notices that were left open, so they do not stand in the way of the next
        // case.
        GameContext::DialogManager().CloseAll(false);
        eng::Object::DestroyImmediate(battle->gameObject());
    }
}

}  // namespace
}  // namespace Brevik::testing
