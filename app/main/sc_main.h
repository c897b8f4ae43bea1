#pragma once
// ScMain: the hub between battles (template "Scene/ScMain"; its argument is ignored). It
// holds the menu bar (CommonMenu), the top bar and one board at a time under panel_Root:
// the main board, the stage list or an upgrade panel. On its first frame it frees
// resources, plays "bgm_main" and picks what comes first (EntryCheck: a tutorial group or
// the normal entry with the login and rest bonuses and the update prompt).
//  - BattleStart refuses while a scene change runs, a stage beyond the player's last map
//    and stage, and a map or stage without rows (each logged, nothing spent); otherwise it
//    spends the tickets and only then asks for the battle, or offers the gem refill.
//  - Boards swap in 0.2 s of unscaled time; an opener does nothing during a swap.
//  - With no dialog open, no tutorial running and no swap, the app watcher's idle event
//    moves to ScRest.
// Frame-loop only.
#include <map>
#include <memory>
#include <string>

#include "app/scene_roots.h"
#include "battle_view/player_upgrade_host.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "platform/rx/composite_disposable.h"
#include "platform/task/task.h"

namespace eng {
class GameObject;
class GameObjectTemplate;
class Transform;
}  // namespace eng

namespace Brevik {
class ScMainTopBar;
class pnl_monster_upgrade;
struct StageGroupView;
struct StageListCarouselItemData;
}  // namespace Brevik

namespace Brevik::Scene {

class CommonMenu;

class ScMain final : public BaseSceneIgnoringArgument, public IPlayerUpgradeHost {
  public:
    static constexpr const char* kSceneName = "ScMain";
    static constexpr const char* kStageListName = "StageListCarousel";
    static constexpr const char* kMonsterUpgradeName = "pnl_monster_upgrade";
    static constexpr const char* kPlayerUpgradeName = "pnl_player_upgrade";
    static constexpr float kSwapDistance = 3000;
    static constexpr float kSwapSeconds = 0.2f;
    static constexpr float kSyncWaitSeconds = 5;

    // Which entry rule EntryCheck took.
    enum class EntryRule { TutorialRunning, First, Upgrade, TeamEdit, Lose, Gacha, Normal };
    // What BattleStart did.
    enum class StartResult { Started, ChangeRunning, Locked, NoSuchStage, RefillOffered };

    static void Reflect(eng::reflect::TypeBuilder<ScMain>& t);
    // The types its template and boards name.
    static void RegisterTypes();
    // The running main scene, or null.
    static ScMain* Current();

    void Init() override;
    void Start() override;
    void OnDestroy() override;

    EntryRule EntryCheck();
    static const char* RuleName(EntryRule rule);
    eng::Task<> EntryTask();
    eng::Task<> LoginBonusTask();
    StartResult BattleStart(int mapId, int stageId);
    eng::Routine SwapBoard(eng::Ref<eng::Transform> newBoard, eng::Ref<eng::Transform> oldBoard);
    std::shared_ptr<const eng::GameObjectTemplate> GetTemplate(const std::string& path);
    void UpdateTop() override;

    // Board openers (the menu's buttons and the summon button).
    // The monster upgrade panel of the board shown, or null.
    pnl_monster_upgrade* MonsterUpgradeBoard() const;
    void ShowStageList();
    void ShowPowerUp();
    void ShowPanelPlayerUpgrade();

    eng::Transform* CurretnBoard() const { return currentBoard.get(); }
    eng::Transform* MainBoard() const { return mainBoard.get(); }
    eng::Transform* PanelRoot() const { return panel_Root.get(); }
    CommonMenu* Menu() const { return commonMenu.get(); }
    ScMainTopBar* TopBar() const { return topBar.get(); }
    bool IsSwapping() const { return boardSwap; }
    bool EntryDone() const { return entryDone; }
    EntryRule LastEntryRule() const { return lastRule; }

  private:
    eng::Routine EntryRoutine();
    eng::Routine BackKeyWatcher();
    eng::Routine QuitRoutine();
    void AskForceUpdate();
    // Board opening: null when nothing opens (a swap runs, the board is shown already).
    eng::GameObject* OpenBoard(const std::string& name);
    void StartNextShortcut();
    void OpenBattleStart(int mapId, int stageId, int grade);
    void OpenBattleStartFor(const StageGroupView& view);
    void OnRestMode();

    eng::Ref<CommonMenu> commonMenu;
    eng::Ref<eng::Transform> panel_Root;
    eng::Ref<ScMainTopBar> topBar;
    eng::Ref<eng::Transform> mainBoard;
    eng::Ref<eng::Transform> currentBoard;
    bool boardSwap = false;
    bool entryDone = false;
    EntryRule lastRule = EntryRule::Normal;
    std::map<std::string, std::shared_ptr<const eng::GameObjectTemplate>> templates;
    eng::rx::CompositeDisposable subscriptions;
};

}  // namespace Brevik::Scene
