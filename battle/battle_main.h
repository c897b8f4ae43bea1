#pragma once
// BattleMain: the driver component of a battle scene, a scene singleton (Instance(); a
// second one in a scene is refused and removes itself). It owns the two sides, the battle
// random sources (rules and cosmetic, both seeded explicitly), the skill executor, the
// missiles, the battle clock and the end flag.
// Frame order (Update, or Step in tests and benchmarks), every step in game time:
//   1. the battle clock (while GameTimeRoutine runs and the battle has not ended);
//   2. player side, then enemy side: soul gauge, then summon scheduler;
//   3. player manager, then enemy manager: front tracking, then every actor in spawn order;
//   PVP: the empty-lane rule (only towers left, neither side able to summon: it ends);
//   4. the executor's waiting hits, in start order;  5. the missiles, in spawn order.
// GameClear and GameOver set the end flag once; the first wins and reaches the end hook
// (the result flows plug in there).
// InitGame builds the battle of a mode in the battle scene (ScBattle): it binds the scene's
// objects by name, builds the stage and the two sides (NORMAL, BOSS, DEFENCE: the player
// against the stage; PVP, DUNGEON: the player against an opponent snapshot), wires the kill
// souls, the screen controls and the routines. A mode whose state is missing (no current
// match, no chosen stage, an unknown stage) is refused before anything is built or saved.
// The routines are steps of the frame: the game clock, the 3 s PVP start pause and the stage
// tip wait in game time; the play-time tick in real time (Update), ended or not.
// The local board's tile charges and the server time are stored when the battle is left
// (Clear, or the battle scene going away by any road) and read by the next battle.
// Random streams: the rules, the cosmetic draws and the rewards, each seeded from the
// battle's seed; rewards never draw from the other two.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_constants.h"
#include "battle/battle_define.h"
#include "battle/battle_random.h"
#include "data/game_define.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/protect/masked.h"
#include "platform/rx/subscription.h"
#include "platform/task/task.h"
#include "pvp/dlg_pvp_result.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Brevik {

class BattleAutoController;
class BattleCamera;
class BattleControlPanel;
class BattleSideController;
class BattleSkillExecutor;
class GoTileSpawnButton;
class ItemAmount;
class OwnedMonster;
class MasterDatabase;
class MissileManager;
class MonsterManager;
class StageGroupProgress;
class RandomSource;
class RewardItem;
namespace Core::Dialog {
class DialogBase;
}

class BattleMain final : public eng::Behaviour {
  public:
    using EndHook = std::function<void(bool cleared)>;

    BattleMain();
    ~BattleMain() override;

    // The battle of the current scene; null when there is none.
    static BattleMain* Instance();
    // Whether the battle screen's chat panel ("MainCanvas/pnl_chat") exists and is active.
    bool IsChatPanelShown() const;

    // Rows and constants are read here, once. The seed drives every roll of the battle.
    void Configure(const MasterDatabase& database, int seed, GameDefine::BattleMode mode);
    void SetSides(std::unique_ptr<BattleSideController> player,
                  std::unique_ptr<BattleSideController> enemy);
    // Towers (player first), BeginBattle on both, clock at 0 and running.
    void BeginBattle();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Step(float dt);

    // Builds the battle (see the top). False when the mode's state is missing: the reason is
    // in InitError (and logged), nothing was built or saved, and the caller leaves the scene.
    bool InitGame(GameDefine::BattleMode mode, int id, int subId);
    // The seed InitGame configures the battle with (set before it).
    void SetSeed(int seed) { seed_ = seed; }
    bool IsInitialised() const { return initialised_; }
    const std::string& InitError() const { return initError_; }

    // One kill-soul wiring of a gaining side over its victim side: the kill multiplier and
    // flat bonus, the own-death chance (percent), and for a computer side the over-count.
    struct KillSoulReward {
        BattleSideController* gainer = nullptr;
        BattleSideController* victim = nullptr;
        float multiplier = 1.0f;
        int flatBonus = 0;
        float ownDeathChance = 0.0f;
        int overCount = -1;  // -1: not a computer side
    };
    // Souls for the gainer from the victim's deaths. `upgrades` are the gainer's own upgrade
    // records (the local player's save, or the opponent snapshot's list).
    const KillSoulReward& BindSoulRewards(BattleSideController& gainer,
                                          BattleSideController& victim,
                                          const std::vector<ItemAmount>& upgrades);
    const std::vector<KillSoulReward>& soulRewards() const { return soulRewards_; }

    // The background "IngameBackground/<name>" under the world root; the towers at -/+ half
    // the distance (500 when the distance is 0 or less); the effect and the colour mask.
    void SetupBackground(std::string_view name, float distance, std::string_view effect,
                         std::string_view colour);
    void SetupBackground(const StageGroupProgress& stage);
    eng::GameObject* background() const;

    // Both sides stop; the player's tile spawner keeps its count and time.
    void Clear();
    // The local side's tile spawner stores its count and the server time (leaving the
    // scene does it too).
    void SaveTilesOnExit();
    // The board's tile-charge button bound by InitGame (null when the scene lacks it).
    GoTileSpawnButton* tileSpawnButton() const;
    // Every live missile goes back.
    void ClearForSceneMove();
    // The app went to the background: the pause panel, unless the battle ended or the
    // tutorial runs.
    void OnAppPause();
    void SetPauseHook(std::function<void()> showPause) { pauseHook_ = std::move(showPause); }
    // The next stage of the map in this scene (an EnemyStageController enemy only): the fade,
    // both sides reset, the new background, then the battle begins again.
    bool RestartStageGroupInPlace();
    bool IsStageTransitionRunning() const { return transitionPhase_ != 0; }

    // The team the battle started with (slots of the current team with a saved monster).
    const std::vector<std::shared_ptr<OwnedMonster>>& team() const { return team_; }
    bool IsPvpStartPause() const { return pvpStartWait_ > 0.0f; }
    const std::string& stageText() const { return stageText_; }
    int battlesSinceCacheClear() const { return battlesSinceCacheClear_; }
    // The screen parts bound by InitGame (null when the scene lacks them).
    BattleCamera* battleCamera() const;
    BattleAutoController* autoController() const;
    BattleControlPanel* controlPanel() const;
    // Shown after 3 s of game time (the stage tip line plugs in here).
    void SetStageTipHook(std::function<void(int map)> show) { stageTipHook_ = std::move(show); }
    std::int64_t playTimeTicks() const { return playTimeTicks_; }

    void GameClear();
    void GameOver();
    // The first ending: true cleared, false lost; none while the battle runs.
    std::optional<bool> outcome() const { return outcome_; }
    void SetEndHook(EndHook hook) { endHook_ = std::move(hook); }
    // Counts an enemy kill for the player's records (the player data plugs in here).
    void SetKillCounter(std::function<void()> counter) { killCounter_ = std::move(counter); }
    void CountMonsterKill() {
        if (killCounter_) killCounter_();
    }

    void StartGameTimeRoutine() { gameTimeRunning_ = true; }
    bool IsGameTimeRunning() const { return gameTimeRunning_; }
    void AddMonsterForSortOrder(const std::string& name);
    int GetSortOrderByMonster(const std::string& name);

    BattleSideController* GetEnemyController(const BattleSideController* side) const;
    MonsterManager* GetEnemyMonsterManager(const MonsterManager* manager) const;
    bool IsPlayer(const MonsterManager* manager) const;
    bool IsPlayer(const BattleSideController* side) const;

    BattleSideController* player() const { return player_.get(); }
    BattleSideController* enemy() const { return enemy_.get(); }
    BattleSkillExecutor& battleFunc() const { return *battleFunc_; }
    MissileManager& missile() const { return *missile_; }
    StageGroupProgress* stageInfo() const { return stageInfo_.get(); }
    void SetStageInfo(std::shared_ptr<StageGroupProgress> stage) { stageInfo_ = std::move(stage); }
    eng::Transform* WorldRoot() const;
    eng::Transform* towerPlayerTrm() const;
    eng::Transform* towerEnemyTrm() const;
    GameDefine::BattleMode mode() const { return mode_; }
    bool isGameEnd() const { return isGameEnd_; }
    void SetGameEnd(bool ended) { isGameEnd_ = ended; }
    float gameTime() const { return gameTime_; }
    void SetGameTime(float t) {
        gameTime_ = t;
        gameClock_ = t;
    }
    // Game time since the battle began, ended or not (the actions' own clock).
    float LevelTime() const { return levelTime_; }
    int clearCoin() const { return clearCoin_.Get(); }
    void SetClearCoin(int coin) { clearCoin_.Set(coin); }
    BattleRandom& Random() { return randomOverride_ ? *randomOverride_ : random_; }
    BattleRandom& CosmeticRandom() { return cosmetic_; }
    // The rewards' own stream, seeded with the battle: neither a visual draw nor a rule's
    // roll moves a reward.
    BattleRandom& RewardRandom() { return rewards_; }
    // For tests: the rules stream replaced by a scripted one.
    void SetRandom(BattleRandom* random);
    const BattleConstants& Constants() const { return constants_; }
    const MasterDatabase& Database() const { return *database_; }

    // Whether this data fault (a key naming it) is the battle's first: each battle logs its
    // own faults once, whatever an earlier battle of the process logged.
    bool FirstFault(std::string key) { return loggedFaults_.insert(std::move(key)).second; }
    // The same on the current battle; true every time outside a battle.
    static bool FirstFaultInBattle(std::string key);

    // Hash of the lane state: clock, end flag, both sides' actors and souls, missiles.
    std::uint64_t StateHash() const;

  private:
    bool Refuse(std::string why);
    void BindScene();
    void StartStageTip() { tipWait_ = 3.0f; }
    void StepRoutines(float dt);
    void StepTransition(float dt);

    const MasterDatabase* database_ = nullptr;
    BattleConstants constants_;
    BattleRandom random_;
    BattleRandom cosmetic_;
    BattleRandom rewards_;
    BattleRandom* randomOverride_ = nullptr;
    std::unique_ptr<BattleSkillExecutor> battleFunc_;
    std::unique_ptr<MissileManager> missile_;
    std::unique_ptr<BattleSideController> player_;
    std::unique_ptr<BattleSideController> enemy_;
    std::shared_ptr<StageGroupProgress> stageInfo_;
    eng::Ref<eng::GameObject> worldRoot_;
    eng::Ref<eng::GameObject> towerPlayer_;
    eng::Ref<eng::GameObject> towerEnemy_;
    GameDefine::BattleMode mode_ = GameDefine::BattleMode::NORMAL;
    bool isGameEnd_ = false;
    bool gameTimeRunning_ = false;
    bool refused_ = false;
    // The clocks are kept exact in double; the float readings follow the float sum while it
    // stays within kClockSlack of the exact time (so short battles read as they always did),
    // then the exact time: a long battle never falls behind frame count x step.
    static constexpr double kClockSlack = 0.05;
    static void AdvanceClock(double& exact, float& shown, float dt);
    float gameTime_ = 0.0f;
    double gameClock_ = 0.0;
    float levelTime_ = 0.0f;
    double levelClock_ = 0.0;
    std::map<std::string, int, std::less<>> sortOrderCounts_;
    std::set<std::string> loggedFaults_;
    eng::Masked<int> clearCoin_;
    EndHook endHook_;
    std::function<void()> killCounter_;

    struct ScreenParts;
    std::shared_ptr<ScreenParts> screen_;
    int seed_ = 1;
    std::optional<bool> outcome_;
    bool initialised_ = false;
    std::string initError_;
    std::string stageText_;
    std::vector<std::shared_ptr<OwnedMonster>> team_;
    std::vector<KillSoulReward> soulRewards_;
    std::vector<eng::rx::Subscription> subscriptions_;
    eng::Ref<eng::GameObject> sceneRoot_;
    eng::Ref<eng::GameObject> behaviourHost_;
    eng::Ref<eng::GameObject> queue_;
    eng::Ref<eng::GameObject> specialSkillRoot_;
    eng::Ref<eng::GameObject> buffRoot_;
    eng::Ref<eng::GameObject> transitionScreen_;
    eng::Ref<eng::GameObject> confetti_;
    eng::Ref<eng::GameObject> background_;
    eng::Ref<eng::GameObject> bgEffect_;
    eng::Ref<BattleCamera> camera_;
    eng::Ref<BattleAutoController> auto_;
    eng::Ref<BattleControlPanel> panel_;
    eng::Ref<GoTileSpawnButton> tileButton_;
    std::function<void()> pauseHook_;
    std::function<void(int)> stageTipHook_;
    float pvpStartWait_ = 0.0f;
    float tipWait_ = 0.0f;
    double playTimeReal_ = 0.0;
    std::int64_t playTimeTicks_ = 0;
    int battlesSinceCacheClear_ = 0;
    // The in-place stage change: 1 fade out, 2 hold, 3 fade in; 0 none.
    int transitionPhase_ = 0;
    float transitionTime_ = 0.0f;
    std::shared_ptr<StageGroupProgress> transitionOld_;

    // ---- result flows ----
    // The endings (battle_main_results.cpp). UseResultFlows makes GameClear run
    // GameClearFlow and GameOver run GameOverFlow; each result branch saves once after its
    // last change. The flows check the battle is still there after every wait.
  public:
    void UseResultFlows();
    eng::Task<> GameClearFlow();
    // Any failure inside is logged (mode and step) and leads home.
    eng::Task<> GameOverFlow();
    static const char* ModeName(GameDefine::BattleMode mode);
    // For tests: called with each step's name as the defeat flow reaches it.
    void SetDefeatStepProbe(std::function<void(std::string_view)> probe) {
        defeatStepProbe_ = std::move(probe);
    }
    eng::Task<> CelebrateFlow();
    eng::Task<> StageClearRewardFlow(bool firstMapClear);
    eng::Task<> ShowUnlockNoticesFlow();
    void OnRewardAdFinished(bool finished);
    static void AfterBattleChecks();
    void BackToPvpLobbyWithAd();
    void BackToPvpLobby();
    void OpenBossDialog();
    void OpenDefenceDialog();
    void BackToMain();
    struct ClearDialogHandlers;
    ClearDialogHandlers* clearHandlers() const { return clearHandlers_.get(); }
    bool adRewardTaken() const { return adRewardTaken_; }
    const std::vector<std::string>& unlockNotices() const { return unlockNotices_; }
    // Scene changes of the result dialogs (default: the scene mover); false when refused.
    using SceneMoveHook = std::function<bool(const std::string& scene, std::any argument)>;
    void SetSceneMoveHook(SceneMoveHook hook) { sceneMoveHook_ = std::move(hook); }
    bool MoveScene(const std::string& scene, std::any argument);
    // For tests: the treasure draw's source (null: a fresh generator seeded by the battle).
    void SetTreasureRandom(RandomSource* random) { treasureRandom_ = random; }

    // The rules of the results.
    // Replay reduction: below frontier - STAGE_EXP_REDUCE_FIRST (5) x0.7, below frontier -
    // STAGE_EXP_REDUCE_SECOND (15) x0.5, rounded half to even.
    static int ClearExperience(const MasterDatabase& db, int base, int cleared, int frontier);
    struct TreasureEntry {
        GameDefine::TreasureDrawResult result;
        int weight;
    };
    // The grades above the stars with their weights, then Bonus and None; rest and bonus
    // are never below 0 (weights above 1000 in all leave both at 0).
    static std::vector<TreasureEntry> TreasureDrawTable(int stars, int bronze, int silver, int gold,
                                                        int playCount, float maxCount);
    static int TreasureStars(int stars, GameDefine::TreasureDrawResult drawn);
    // Restart and next hidden: map 1 stage 1, 2 or 5 cleared at the frontier.
    static bool IsEarlyTutorialClear(bool atFrontier, int map, int stage);
    // Next hidden: the last stage of map MAX_STAGE or beyond.
    static bool IsLastStoryClear(int map, int stage, int stageCount, int maxStage);
    // A win: max(0, entries - 1) + queued; a loss: the entries.
    static int PvpRemaining(bool win, int entries, int queued);
    // The PVP result of the current battle (the tower counts among the entries).
    using PvpResultValues = dlg_pvp_result::Values;
    PvpResultValues PvpResult(bool win) const;
    // Opens the PVP result with these values; `backToLobby` runs when it closes.
    void OpenPvpResult(const PvpResultValues& values, void (BattleMain::*backToLobby)());

  private:
    eng::Task<> TreasureDrawFlow(int map, int stage);
    eng::Task<> GameOverSteps(std::shared_ptr<std::string> step);
    eng::Task<> DialogClosed(Core::Dialog::DialogBase* dialog);
    void SetPauseInteractable(bool interactable);
    void GrantRewards(const std::vector<RewardItem>& rewards);
    int MapStageCount() const;

    std::shared_ptr<ClearDialogHandlers> clearHandlers_;
    std::vector<std::string> unlockNotices_;
    bool adRewardTaken_ = false;
    SceneMoveHook sceneMoveHook_;
    RandomSource* treasureRandom_ = nullptr;
    std::function<void(std::string_view)> defeatStepProbe_;
    std::vector<eng::rx::Subscription> resultSubscriptions_;
    // ---- end of result flows ----
};

}  // namespace Brevik
