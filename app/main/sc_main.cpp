#include "app/main/sc_main.h"

#include <algorithm>
#include <stdexcept>

#include "app/go_app_watcher.h"
#include "app/main/common_menu.h"
#include "app/main/stage_list_carousel.h"
#include "app/network_loading_indicator.h"
#include "battle/stage_group_progress.h"
#include "battle_view/pnl_monster_upgrade.h"
#include "battle_view/pnl_player_upgrade.h"
#include "data/game_context.h"
#include "data/game_define.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_inventory.h"
#include "dialogs/dlg_login_bonus.h"
#include "dialogs/dlg_mission.h"
#include "dialogs/dlg_nickname_input.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/dlg_player_equip.h"
#include "dialogs/dlg_summon_unit_edit_main.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/heart_view.h"
#include "foundation/ui/sc_main_top_bar.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/runtime/application.h"
#include "platform/runtime/runtime.h"
#include "platform/task/delay.h"
#include "platform/task/first_value.h"
#include "platform/tween/transform_shortcuts.h"
#include "pvp/dlg_battle_start.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_soul.h"
#include "player/login_bonus_state.h"
#include "player/treasure_progress.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {

namespace {

using GameDefine::CommonValueKey;
using GameDefine::TextKey;
using Core::Dialog::DialogOption;

constexpr int kGroupFirst = 1, kGroupUpgrade = 2, kGroupTeamEdit = 3, kGroupGacha = 4,
              kGroupLose = 5;

int MasterInt(CommonValueKey key, int fallback) {
    return GameContext::MasterDatabase().GetCommonInt(key, fallback);
}

auto Log() {
    return GameContext::Log();
}

// The entry cost of a story stage, or none when the map or stage has no rows.
std::optional<int> StageCost(int mapId, int stageId) {
    try {
        const StageGroupProgress progress(GameContext::MasterDatabase(), mapId, stageId,
                                          GameDefine::MapType::Story);
        if (!progress.GetStageGroup()) return std::nullopt;
        return progress.GetTicketCost();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

void FreeResources() {
    auto& resources = GameContext::ResourceManager();
    if (resources.IsInitialized()) resources.RecreatePool();
    GameContext::AssetLoader().Clear();
}

}  // namespace

void ScMain::Reflect(eng::reflect::TypeBuilder<ScMain>& t) {
    t.Field("commonMenu", &ScMain::commonMenu)
        .Field("panel_Root", &ScMain::panel_Root)
        .Field("topBar", &ScMain::topBar)
        .Field("mainBoard", &ScMain::mainBoard);
}

void ScMain::RegisterTypes() {
    eng::reflect::Registry::Register<ScMain>(kSceneName);
    ScMainTopBar::RegisterType();
    CommonMenu::RegisterType();
    StageListCarousel::RegisterTypes();
    Dialogs::dlg_login_bonus::RegisterType();
    Dialogs::dlg_pay_yesno::RegisterType();
    dlg_battle_start::RegisterType();
    pnl_monster_upgrade::RegisterType();
    pnl_player_upgrade::RegisterType();
}

ScMain* ScMain::Current() {
    if (!GameContext::IsInitialized()) return nullptr;
    return dynamic_cast<ScMain*>(GameContext::SceneMover().GetCurrentScene());
}

const char* ScMain::RuleName(EntryRule rule) {
    switch (rule) {
        case EntryRule::TutorialRunning: return "a tutorial runs";
        case EntryRule::First: return "tutorial group 1 (first battle)";
        case EntryRule::Upgrade: return "tutorial group 2 (upgrade)";
        case EntryRule::TeamEdit: return "tutorial group 3 (team edit)";
        case EntryRule::Lose: return "tutorial group 5 (after a defeat)";
        case EntryRule::Gacha: return "tutorial group 4 (soul box)";
        case EntryRule::Normal: return "normal entry";
    }
    return "?";
}

void ScMain::Init() {
    currentBoard = mainBoard;
    if (commonMenu) commonMenu->Init(this);
    FreeResources();
    if (topBar) topBar->Init();
    ShowStageList();
    eng::Ref<ScMain> self(this);
    subscriptions.Add(GoAppWatcher::Current().OnRestMode().Subscribe([self](eng::rx::Unit) {
        if (self) self->OnRestMode();
    }));
}

void ScMain::Start() {
    StartCoroutine(EntryRoutine());
}

void ScMain::OnDestroy() {
    subscriptions.Clear();
}

eng::Routine ScMain::EntryRoutine() {
    eng::Ref<ScMain> self(this);
    co_await eng::NextFrame();
    if (!self) co_return;
    FreeResources();
    co_await eng::NextFrame();
    if (!self) co_return;
    eng::Resources::UnloadUnusedAssets();
    co_await eng::NextFrame();
    if (!self) co_return;
    GameContext::SoundPlayer().PlayByName("bgm_main");
    // Every entry watches the back key (it waits while a tutorial runs), so the app can be
    // left after a tutorial group on this scene ends.
    self->StartCoroutine(self->BackKeyWatcher());
    self->lastRule = self->EntryCheck();
    self->entryDone = true;
}

ScMain::EntryRule ScMain::EntryCheck() {
    auto& tutorial = GameContext::Tutorial();
    auto& manager = GameContext::UserDataManager();
    const UserData& user = manager.GetUserData();
    EntryRule rule = EntryRule::Normal;
    if (tutorial.IsTutorialMode()) {
        rule = EntryRule::TutorialRunning;
    } else if (user.GetExp() == 0) {
        rule = EntryRule::First;
    } else if (manager.GetTotalUpgradeLevelValue() == 0 && !user.IsTutorialIdDone(kGroupUpgrade)) {
        rule = EntryRule::Upgrade;
    } else {
        int filled = 0;
        if (const UnitSlotList* slots = manager.GetUnitSlotList())
            filled = static_cast<int>(std::count_if(slots->GetUnits().begin(),
                                                    slots->GetUnits().end(),
                                                    [](std::int64_t id) { return id > 0; }));
        const bool gameOver = GameContext::Prefs().GetInt("GAMEOVER", 0) == 1;
        if (filled <= 2 && manager.GetCurrentTeam() == 1 && user.GetMonsterEntries().size() >= 3 &&
            !user.IsTutorialIdDone(kGroupTeamEdit)) {
            rule = EntryRule::TeamEdit;
        } else if (gameOver && !user.IsTutorialIdDone(kGroupLose) &&
                   user.GetUpgradeLevel(GameDefine::PlayerUpgradeKind::SOUL_SPEED) <=
                       MasterInt(CommonValueKey::TUTORIAL_LOSE_SKILL_LEVEL, 3) &&
                   manager.GetTotalUpgradeLevelValue() <=
                       MasterInt(CommonValueKey::TUTORIAL_LOSE_UPGRADE_LEVEL, 3)) {
            rule = EntryRule::Lose;
        } else if (user.GetSoulTicket() > 0 && !user.IsTutorialIdDone(kGroupGacha)) {
            rule = EntryRule::Gacha;
        }
    }
    Log()->info("main: entry rule: {}", RuleName(rule));
    switch (rule) {
        case EntryRule::TutorialRunning:
            break;
        case EntryRule::First:
            tutorial.StartTutorial(kGroupFirst, [](bool) {});
            break;
        case EntryRule::Upgrade:
            tutorial.StartTutorial(kGroupUpgrade, {});
            break;
        case EntryRule::TeamEdit:
            tutorial.StartTutorial(kGroupTeamEdit, {});
            break;
        case EntryRule::Lose:
            tutorial.StartTutorial(kGroupLose, {});
            manager.SetTutorialIdDone(kGroupLose);
            break;
        case EntryRule::Gacha:
            tutorial.StartTutorial(kGroupGacha, {});
            break;
        case EntryRule::Normal: {
            EntryTask().Forget();
            const auto versions = GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions();
            if (versions && versions->IsForceUpdateTarget()) AskForceUpdate();
            break;
        }
    }
    return rule;
}

void ScMain::AskForceUpdate() {
    GameContext::DialogManager().ShowYesNo(TextKey::NEED_APP_UPDATE_FORCE, [](bool yes) {
        if (yes) {
            GameUtil::OpenStorePage();
            return;
        }
        GameContext::UserDataManager().Save();
        Util::TimeScaleControl::ClearRequests();
        GameContext::SceneMover().MoveSceneWithFade("ScTitle", std::any());
        GameContext::DialogManager().CloseAll(false);
    });
}

eng::Task<> ScMain::EntryTask() {
    auto& overlay = GameContext::NetworkLoading();
    overlay.Show();
    float waited = 0;
    while (!GameContext::ServerTime().IsSynced() && waited < kSyncWaitSeconds) {
        co_await eng::Yield();
        waited += eng::Runtime::Current()->time().unscaledDeltaTime();
    }
    overlay.Hide();
    if (!GameContext::ServerTime().IsSynced())
        Log()->info("main: the trusted clock did not sync in {} s: no login bonus",
                    kSyncWaitSeconds);
    LoginBonusTask().Forget();
}

eng::Task<> ScMain::LoginBonusTask() {
    if (GameContext::Tutorial().IsTutorialMode()) co_return;
    auto& cooldowns = GameContext::Cooldowns();
    if (GameContext::ServerTime().IsSynced() &&
        cooldowns.IsReady(GameDefine::CooldownKind::LOGIN_BONUS)) {
        auto& manager = GameContext::UserDataManager();
        Dialogs::dlg_login_bonus* dialog = nullptr;
        {
            // The day, its stamp, its rewards and the next calendar are one save.
            UserDataManager::DeferredSave scope(manager);
            manager.AdvanceLoginBonus();
            cooldowns.Stamp(GameDefine::CooldownKind::LOGIN_BONUS);
            LoginBonusState& bonus = manager.GetUserData().GetLoginBonus();
            dialog = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_login_bonus>(
                DialogOption::BLACK_MASK);
            Log()->info("main: login bonus, map {} day {}", bonus.GetCurrentMap(),
                        bonus.GetDay());
            dialog->SetData(bonus.GetCurrentMap(), bonus.GetDay(), 1);
            if (bonus.IsMapFinished()) bonus.SelectNextMap();
            manager.Save();
        }
        auto closed = dialog->OnCloseEvent();
        co_await eng::FirstValue(closed);
    }
    auto& watcher = GoAppWatcher::Current();
    const auto rest = watcher.ForceCheckRestBonus();
    if (rest.checked)
        Log()->info("main: rest bonus, {} coins for {:.0f} s away", rest.coins,
                    rest.elapsedSeconds);
    watcher.StartCheckRestBonus();
}

ScMain::StartResult ScMain::BattleStart(int mapId, int stageId) {
    auto& manager = GameContext::UserDataManager();
    if (GameContext::SceneMover().IsLoading()) {
        Log()->info("main: battle {}-{} refused: a scene change runs", mapId, stageId);
        return StartResult::ChangeRunning;
    }
    const UserData& user = manager.GetUserData();
    const int lastMap = user.GetLastMap(), lastStage = manager.GetLastStage();
    if (mapId > lastMap || (mapId == lastMap && stageId > lastStage)) {
        Log()->warn("main: battle {}-{} refused: beyond the last stage {}-{}", mapId, stageId,
                    lastMap, lastStage);
        return StartResult::Locked;
    }
    const auto cost = StageCost(mapId, stageId);
    if (!cost) {
        Log()->warn("main: battle {}-{} refused: no such stage", mapId, stageId);
        return StartResult::NoSuchStage;
    }
    const int before = manager.GetStamina();
    if (before >= *cost) {
        if (!manager.UseStamina(*cost)) {
            Log()->warn("main: battle {}-{} refused: the tickets were not taken", mapId, stageId);
            return StartResult::RefillOffered;
        }
        GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_gamestart);
        BattleSceneArgs args;
        args.mode = GameDefine::BattleMode::NORMAL;
        args.id = mapId;
        args.subId = stageId;
        Log()->info("battle: start NORMAL map {} stage {}, tickets {} -> {}", mapId, stageId,
                    before, manager.GetStamina());
        GameContext::SceneMover().MoveSceneWithFade("ScBattle", std::any(args));
        return StartResult::Started;
    }
    const int price = MasterInt(CommonValueKey::RECOVERY_PLAYTICKET_GEM, 100);
    Log()->info("main: battle {}-{}: {} tickets of {}, refill offered", mapId, stageId, before,
                *cost);
    auto* box = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_pay_yesno>(
        DialogOption::BLACK_MASK);
    box->Init(
        GameDefine::PayKind::GEM, price, TextKey::NEED_HEART_ASK_RECOVERY_PLAYTICKET,
        [price](bool yes) {
            if (!yes) return;
            auto& m = GameContext::UserDataManager();
            if (!m.TrySpend(GameDefine::PayType::GEM, price, true)) return;
            m.RefillCharges(Common::HeartView::kPlayTicketKey);
            GameContext::DialogManager().ShowOk(TextKey::RECOVERY_PLAYTICKET_COMPLETE);
            if (ScMain* main = ScMain::Current()) main->UpdateTop();
        },
        true, true);
    return StartResult::RefillOffered;
}

std::shared_ptr<const eng::GameObjectTemplate> ScMain::GetTemplate(const std::string& path) {
    auto it = templates.find(path);
    if (it != templates.end()) return it->second;
    auto loaded = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(path);
    if (loaded) templates.emplace(path, loaded);
    return loaded;
}

void ScMain::UpdateTop() {
    if (topBar) topBar->Refresh();
}

eng::Routine ScMain::SwapBoard(eng::Ref<eng::Transform> newBoard,
                               eng::Ref<eng::Transform> oldBoard) {
    eng::Ref<ScMain> self(this);
    GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_page_swap_1);
    boardSwap = true;
    if (oldBoard) {
        const eng::Vector3 from = oldBoard->localPosition();
        eng::tween::DOLocalMove(*oldBoard, {from.x - kSwapDistance, from.y, from.z}, kSwapSeconds)
            .SetUpdate(true);
    }
    if (newBoard) {
        newBoard->SetLocalPosition({kSwapDistance, 0, 0});
        auto done =
            eng::tween::DOLocalMove(*newBoard, {0, 0, 0}, kSwapSeconds).SetUpdate(true).AwaitCompletion();
        co_await done;
    }
    if (!self) co_return;
    if (oldBoard && oldBoard.get() != self->mainBoard.get())
        eng::GameObject::Destroy(oldBoard->gameObject());
    self->boardSwap = false;
    self->currentBoard = newBoard;
}

eng::GameObject* ScMain::OpenBoard(const std::string& name) {
    if (boardSwap) return nullptr;
    if (currentBoard && currentBoard->gameObject()->name() == name) return nullptr;
    auto tmpl = GetTemplate("UI/" + name);
    if (!tmpl || !panel_Root) {
        Log()->error("main: no board template UI/{}", name);
        return nullptr;
    }
    eng::GameObject* board = tmpl->Instantiate(panel_Root.get());
    if (board == nullptr) return nullptr;
    board->SetName(name);
    board->transform()->SetLocalPosition({kSwapDistance, 0, 0});
    return board;
}

void ScMain::ShowStageList() {
    if (boardSwap) return;
    if (currentBoard && currentBoard->gameObject()->name() == kStageListName) {
        StartNextShortcut();
        return;
    }
    eng::GameObject* board = OpenBoard(kStageListName);
    if (board == nullptr) return;
    auto* list = board->GetComponent<StageListCarousel>();
    if (list == nullptr) {
        Log()->error("main: the stage list board has no StageListCarousel");
        eng::GameObject::Destroy(board);
        return;
    }
    eng::Ref<ScMain> self(this);
    subscriptions.Add(list->OnClick().Subscribe([self](StageListCarouselItemView* button) {
        if (self && button) self->OpenBattleStartFor(button->Data());
    }));
    subscriptions.Add(list->OnSelected().Subscribe([](const StageListCarouselItemData& item) {
        GameContext::UserDataManager().SetCurrentMap(item.mapId);
    }));
    auto& manager = GameContext::UserDataManager();
    const int lastMap = manager.GetUserData().GetLastMap();
    const int maxStage = MasterInt(CommonValueKey::MAX_STAGE, 10);
    std::vector<MasterRow<AutoGenerated::DB::MapMaster>> maps;
    for (const auto& map : GameContext::MasterDatabase().GetMapsOfKind(GameDefine::MapKind::Story))
        if (map && map->MapId <= lastMap && map->MapId <= maxStage) maps.push_back(map);
    list->Initialize(maps, manager.GetCurrentMap());
    StartCoroutine(SwapBoard(eng::Ref<eng::Transform>(board->transform()), currentBoard));
}

void ScMain::StartNextShortcut() {
    auto& manager = GameContext::UserDataManager();
    const UserData& user = manager.GetUserData();
    const int map = user.GetLastMap(), stage = user.GetLastStage();
    if (!StageCost(map, stage)) {
        Log()->warn("main: no stage {}-{} to start next", map, stage);
        return;
    }
    manager.SetCurrentMap(map);
    int grade = 0;
    if (auto progress = user.GetTreasureProgress(map)) grade = progress->GetStageStars(stage);
    OpenBattleStart(map, stage, grade);
}

void ScMain::OpenBattleStart(int mapId, int stageId, int grade) {
    auto* dialog = GameContext::DialogManager().GetOrAddDialog<dlg_battle_start>(
        DialogOption::BLACK_MASK);
    eng::Ref<ScMain> self(this);
    dialog->SetData(mapId, stageId, grade, [self, mapId, stageId] {
        if (self) self->BattleStart(mapId, stageId);
    });
}

void ScMain::OpenBattleStartFor(const StageGroupView& view) {
    if (view.locked) {
        Log()->info("main: stage {}-{} is locked", view.mapId, view.stageId);
        return;
    }
    if (!view.group) {
        Log()->warn("main: stage {}-{} has no rows", view.mapId, view.stageId);
        return;
    }
    auto* dialog = GameContext::DialogManager().GetOrAddDialog<dlg_battle_start>(
        DialogOption::BLACK_MASK);
    eng::Ref<ScMain> self(this);
    const int mapId = view.mapId, stageId = view.group->stage_id;
    dialog->SetData(view, [self, mapId, stageId] {
        if (self) self->BattleStart(mapId, stageId);
    });
}

void ScMain::ShowPowerUp() {
    eng::GameObject* board = OpenBoard(kMonsterUpgradeName);
    if (board == nullptr) return;
    auto* panel = board->GetComponent<pnl_monster_upgrade>();
    if (panel == nullptr) panel = board->AddComponent<pnl_monster_upgrade>();
    panel->SetData();
    StartCoroutine(SwapBoard(eng::Ref<eng::Transform>(board->transform()), currentBoard));
}

void ScMain::ShowPanelPlayerUpgrade() {
    eng::GameObject* board = OpenBoard(kPlayerUpgradeName);
    if (board == nullptr) return;
    auto* panel = board->GetComponent<pnl_player_upgrade>();
    if (panel == nullptr) panel = board->AddComponent<pnl_player_upgrade>();
    panel->SetData(this);
    StartCoroutine(SwapBoard(eng::Ref<eng::Transform>(board->transform()), currentBoard));
}

pnl_monster_upgrade* ScMain::MonsterUpgradeBoard() const {
    return currentBoard ? currentBoard->gameObject()->GetComponent<pnl_monster_upgrade>()
                        : nullptr;
}

eng::Routine ScMain::BackKeyWatcher() {
    eng::Ref<ScMain> self(this);
    for (;;) {
        co_await eng::NextFrame();
        if (!self) co_return;
        if (!eng::input::Input::Current().GetKeyUp(eng::input::KeyCode::Escape)) continue;
        auto& dialogs = GameContext::DialogManager();
        if (dialogs.HasOpenDialog() || GameContext::NetworkLoading().IsShowing() ||
            GameContext::Tutorial().IsTutorialMode())
            continue;
        dialogs.SetBackKeyEnabled(false);
        dialogs.ShowYesNo(TextKey::ASK_APP_QUIT, [self](bool yes) {
            if (yes && self) self->StartCoroutine(self->QuitRoutine());
        });
        co_await eng::NextFrame();
        GameContext::DialogManager().SetBackKeyEnabled(true);
        if (!self) co_return;
    }
}

eng::Routine ScMain::QuitRoutine() {
    GameContext::UserDataManager().Save();
    co_await eng::NextFrame();
    Log()->info("main: quit");
    eng::Runtime::Current()->application().Quit(0);
}

void ScMain::OnRestMode() {
    if (GameContext::DialogManager().HasOpenDialog() || GameContext::Tutorial().IsTutorialMode() ||
        boardSwap || GameContext::SceneMover().IsLoading())
        return;
    Log()->info("main: idle, to the rest scene");
    GameContext::SceneMover().MoveSceneWithFade("ScRest", std::any());
}

}  // namespace Brevik::Scene
