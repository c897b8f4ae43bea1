// BattleMain: building a battle of a mode (InitGame), its background, the kill-soul wiring,
// the screen controls and the in-scene stage change.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/go_app_watcher.h"
#include "battle/battle_auto_controller.h"
#include "battle/battle_camera.h"
#include "battle/battle_chat_line.h"
#include "battle/battle_control_panel.h"
#include "battle/battle_main.h"
#include "battle/battle_player_side.h"
#include "battle/battle_side_controller.h"
#include "battle/battle_skill_executor.h"
#include "battle/enemy_stage_controller.h"
#include "battle/game_formula.h"
#include "battle/missile_manager.h"
#include "battle/monster_manager.h"
#include "battle/player_side_controller.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_scheduler.h"
#include "battle/tile_spawner.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/battle_status_report.h"
#include "data/localize_manager.h"
#include "battle_view/battle_tip_notice_line.h"
#include "battle_view/boss_battle_hp_bar.h"
#include "battle_view/pnl_board_pvp.h"
#include "battle_view/go_monster.h"
#include "battle_view/battle_speed_controller.h"
#include "battle_view/creage_speed_controller.h"
#include "battle_view/go_tile_spawn_button.h"
#include "battle_view/merge_boost_manager.h"
#include "battle_view/special_skill_manager.h"
#include "battle_view/touch_controller.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/pvp_history_entry.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "net/analytics_logger.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/codec/json_record.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/dungeon_map_state.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/saved_item_records.h"
#include "player/stage_group_progress_pair.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_opponent_snapshot.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

namespace {

using GameDefine::BattleMode;
using GameDefine::CommonValueKey;

// The screen's view of the local side: the gauge for the soul button, the summons for the
// auto control.
class ScreenSide final : public AutoBattleSide, public BattleSoulGauge, public BattleCameraTarget {
  public:
    // The team is taken by value and moved in, so this object keeps its own list and later changes
    // to the driver's team_ do not reach it. The battle and the side are held by reference, so
    // both must outlive it.
    ScreenSide(BattleMain& battle, BattleSideController& side,
               std::vector<std::shared_ptr<OwnedMonster>> team)
        : battle_(battle), side_(side), team_(std::move(team)) {}

    const std::vector<std::shared_ptr<OwnedMonster>>& GetTeam() const override { return team_; }
    // With no soul system the getters fall back to values that switch spending off: zero souls, a
    // zero maximum, and "already at max level", so a caller sees nothing to buy or raise.
    float GetSouls() const override { return Soul() ? Soul()->GetSouls() : 0.0f; }
    int GetMaxSouls() const override { return Soul() ? Soul()->GetMaxSouls() : 0; }
    bool IsMaxLevel() const override { return !Soul() || Soul()->IsMaxLevel(); }
    bool TrySpend(int cost) override { return Soul() && Soul()->TrySpend(cost); }
    bool CanLevelUp() const override { return Soul() && Soul()->CanLevelUp(); }
    bool LevelUp() override { return Soul() && Soul()->LevelUp(); }
    SoulSystem* GetSoulSystem() const override { return Soul(); }
    // Compares with the maximum at the top soul level, not the current one. If the cap is 100 now
    // and 300 at level kLevels, a cost of 200 passes although it can't be paid yet, while 301
    // fails at every level.
    bool IsCostWithinSoulMax(int cost) const override {
        return Soul() && cost <= Soul()->GetMaxSoulsAt(SoulSystem::kLevels);
    }
    void SpawnMonster(const std::shared_ptr<OwnedMonster>& monster) override {
        if (auto* m = side_.GetMonsterManager())
            m->SpawnMonster(monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
    }
    bool IsBattleOver() const override { return battle_.isGameEnd(); }
    // The camera follows the local side's front monster.
    bool TryGetLeadingMonsterCenter(eng::Vector3& center) const override {
        auto* m = side_.GetMonsterManager();
        GoMonster* front = m ? m->GetFrontmostMonster() : nullptr;
        if (front == nullptr) return false;
        center = front->GetCenterPosition();
        return true;
    }
    // Does nothing until InitGame has filled touch, and stays a no-op when the scene has no touch
    // object.
    void StopElastic() override {
        if (touch) touch->StopElastic();
    }
    TouchController* touch = nullptr;

  private:
    // Asked of the side on every call instead of being cached, so the answer follows whatever soul
    // system the side has at that moment, including none.
    SoulSystem* Soul() const { return side_.GetSoulSystem(); }

    BattleMain& battle_;
    BattleSideController& side_;
    std::vector<std::shared_ptr<OwnedMonster>> team_;
};

void PlayMusic(const std::string& name) {
    if (!name.empty()) GameContext::SoundPlayer().PlayByName(name);
}

// Halves to even, as the soul rules round.
int RoundEven(float v) {
    // Relies on the default floating-point rounding mode, where nearbyint sends ties to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4, and 2.6 gives 3.
    return static_cast<int>(std::nearbyint(v));
}

// Null goes in and null comes out, for a missing root as well as a path that is not found. Lookups
// can therefore be chained and passed straight to GetOrAdd without a check between them.
eng::GameObject* FindIn(eng::GameObject* root, std::string_view path) {
    if (root == nullptr) return nullptr;
    eng::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Reads the profile's loosely typed upgrade JSON into item amounts for BindSoulRewards. Anything
// that is not an array yields an empty list, and array elements that are not objects are dropped.
std::vector<ItemAmount> UpgradesOf(const PvpProfile& profile) {
    std::vector<ItemAmount> list;
    // If ToDto returns by value, binding this reference to its member keeps the whole temporary
    // alive until the function ends, so the loop below can walk it without a copy.
    const auto& j = profile.ToDto().upgrade;
    if (!j.is_array()) return list;
    for (const auto& e : j) {
        if (!e.is_object()) continue;
        ItemAmount::DTO dto;
        // A level must be a JSON integer: 3 is taken, while 3.5 or "3" leaves the DTO's default.
        // The entry is still added, as it is when the type is missing.
        if (auto lv = e.find("lv"); lv != e.end() && lv->is_number_integer())
            dto.lv = lv->get<int>();
        if (auto type = e.find("type"); type != e.end() && type->is_string())
            dto.type = type->get<std::string>();
        list.emplace_back(dto);
    }
    return list;
}

template <class T>
T* GetOrAdd(eng::GameObject* go) {
    // A component already on the object is reused, so binding the same scene twice doesn't stack a
    // second copy. A null object gives null, which is how a missing scene part turns into an empty
    // reference.
    if (go == nullptr) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
}

}  // namespace

// The battle screen's parts the driver drives (each null when the scene lacks its object).
struct BattleMain::ScreenParts {
    // The one part owned here; the others are references to components that live on scene objects.
    // The camera, the auto control and the control panel are handed this object by address, so it
    // has to stay alive while they use it.
    std::unique_ptr<ScreenSide> side;
    eng::Ref<BattleMainCanvas> canvas;
    eng::Ref<BattleStatusReport> report;
    eng::Ref<TouchController> touch;
    eng::Ref<BattleTipNoticeLine> tipLine;
    eng::Ref<BattleChatLine> chatLine;
    eng::Ref<BossBattleHpBar> bossBar;
    eng::Ref<pnl_board_pvp> pvpBoard;
    eng::Ref<BattleSpeedController> battleSpeed;
    eng::Ref<CreageSpeedController> create2x;
    eng::Ref<MergeBoostManager> mergeBoost;
};

bool BattleMain::IsChatPanelShown() const {
    // Looked up by path on each call, so it needs no cached reference. activeInHierarchy also
    // counts the parents: a panel that is itself active but sits under an inactive canvas is
    // reported as not shown.
    eng::GameObject* canvas = FindIn(sceneRoot_.get(), "MainCanvas");
    eng::GameObject* panel = canvas ? FindIn(canvas, "pnl_chat") : nullptr;
    return panel && panel->activeInHierarchy();
}

// Stores and logs the reason and returns false, so that InitGame can leave with "return
// Refuse(...)". The stored text then reads, for example, "cannot start the battle: no current PVP
// match".
bool BattleMain::Refuse(std::string why) {
    initError_ = "cannot start the battle: " + std::move(why);
    GameContext::Log()->error("{}", initError_);
    return false;
}

// Resolves the scene objects by path and adds the components that the template lacks. It has to
// run before SetupBackground and before the sides are built, since those use the towers, the
// camera and the roots found here. Parts that are not found stay empty, and later steps test for
// them.
void BattleMain::BindScene() {
    // The scene template's root: the object above the driver's, when there is one.
    eng::Transform* parent = transform()->parent();
    sceneRoot_ = parent ? parent->gameObject() : gameObject();
    eng::GameObject* root = sceneRoot_.get();
    // The towers are searched for inside worldRoot, so without that object neither tower is bound.
    // InitGame reads both tower positions directly, which makes the two of them a precondition for
    // starting a battle.
    if (auto* w = FindIn(root, "worldRoot")) {
        worldRoot_ = w;
        if (auto* p = FindIn(w, "towerPlayerTrm")) towerPlayer_ = p;
        if (auto* e = FindIn(w, "towerEnemyTrm")) towerEnemy_ = e;
    }
    queue_ = FindIn(root, "MainCanvas/bottom_ui_root/summon_board/queue");
    specialSkillRoot_ = FindIn(root, "MainCanvas/special_skill_root");
    buffRoot_ = FindIn(root, "MainCanvas/left_buff_root");
    transitionScreen_ = FindIn(root, "MainCanvas/transition_screen");
    confetti_ = FindIn(root, "confetti_root/fx_confertti");
    if (auto* cam = FindIn(root, "BattleCamera")) {
        camera_ = cam->GetComponent<BattleCamera>();
        if (!camera_.get()) camera_ = cam->AddComponent<BattleCamera>();
    }
    if (auto* a = FindIn(root, "MainCanvas/auto_control")) {
        auto_ = a->GetComponent<BattleAutoController>();
        if (!auto_.get()) auto_ = a->AddComponent<BattleAutoController>();
    }
    if (auto* p = FindIn(root, "MainCanvas/bottom_ui_root/control_panel")) {
        panel_ = p->GetComponent<BattleControlPanel>();
        if (!panel_.get()) panel_ = p->AddComponent<BattleControlPanel>();
    }
    // A new set of parts for each binding. The hooks below read screen_ when they run instead of
    // capturing a part, so they use the set that is current at that time.
    screen_ = std::make_shared<ScreenParts>();
    // Registered before the first GetOrAdd of this type, which looks the component up on the
    // canvas object.
    BattleMainCanvas::RegisterType();
    screen_->canvas = GetOrAdd<BattleMainCanvas>(FindIn(root, "MainCanvas"));
    screen_->report = GetOrAdd<BattleStatusReport>(FindIn(root, "MainCanvas/status_report"));
    screen_->touch = GetOrAdd<TouchController>(FindIn(root, "MainCanvas/touch"));
    screen_->tipLine = GetOrAdd<BattleTipNoticeLine>(FindIn(root, "MainCanvas/tip_line"));
    // The tip line's tips: the localisation's own random draw (never the battle's streams).
    if (auto* t = screen_->tipLine.get(); t && !t->HasTipSource())
        t->SetTipSource([](int map) { return GameContext::LocalizeManager().GetRandomTip(map); });
    if (auto* bar = FindIn(root, "MainCanvas/bosshpBar"))
        screen_->bossBar = GetOrAdd<BossBattleHpBar>(bar);
    if (auto* board = FindIn(root, "MainCanvas/board_pvp"))
        screen_->pvpBoard = GetOrAdd<pnl_board_pvp>(board);
    screen_->chatLine = GetOrAdd<BattleChatLine>(FindIn(root, "MainCanvas/chat_line"));
    tileButton_ = GetOrAdd<GoTileSpawnButton>(
        FindIn(root, "MainCanvas/bottom_ui_root/summon_board/tile_spawn_button"));
    screen_->battleSpeed = GetOrAdd<BattleSpeedController>(FindIn(root, "MainCanvas/battle_speed"));
    screen_->create2x = GetOrAdd<CreageSpeedController>(FindIn(root, "MainCanvas/create_speed"));
    screen_->mergeBoost = GetOrAdd<MergeBoostManager>(
        FindIn(root, "MainCanvas/bottom_ui_root/summon_board/merge_boost"));
    // Installed only when no hook is set, so one supplied before InitGame is kept. The same holds
    // for the stage tip hook.
    if (!pauseHook_)
        pauseHook_ = [this] {
            if (auto* c = screen_->canvas.get()) c->ShowPause();
        };
    if (!stageTipHook_)
        stageTipHook_ = [this](int map) {
            if (auto* t = screen_->tipLine.get()) t->Show(map, 6.0f);
        };
}

// Checks everything that can refuse, then builds. Each Refuse comes before BindScene, so a refused
// start leaves the scene, the sides and the subscriptions as they were and changes just
// initError_. The id and subId are read for NORMAL alone; the other modes take the stage or match
// chosen earlier from the game context.
bool BattleMain::InitGame(BattleMode mode, int id, int subId) {
    initError_.clear();
    const MasterDatabase& db = GameContext::MasterDatabase();
    auto& users = GameContext::UserDataManager();
    if (!users.IsLoaded()) return Refuse("the player data is not loaded");
    const UserData& user = users.GetUserData();

    // The mode's own state first: nothing is built or saved for a battle that cannot start.
    std::shared_ptr<StageGroupProgress> stage;
    const PvpHistoryEntry* match = nullptr;
    const DungeonMapState* dungeon = nullptr;
    switch (mode) {
        case BattleMode::NORMAL:
            // An unknown stage can show up in two ways, as a constructor that throws or as a
            // progress object without a stage group. Both are brought to the same refusal below.
            try {
                stage =
                    std::make_shared<StageGroupProgress>(db, id, subId, GameDefine::MapType::Story);
            } catch (const std::exception&) {
                stage.reset();
            }
            if (!stage || !stage->GetStageGroup())
                return Refuse("unknown stage " + std::to_string(id) + "-" + std::to_string(subId));
            break;
        case BattleMode::BOSS:
            stage = GameContext::StageGroupProgress().GetBoss();
            if (!stage) return Refuse("no boss stage was chosen");
            break;
        case BattleMode::DEFENCE:
            stage = GameContext::StageGroupProgress().GetDefence();
            if (!stage) return Refuse("no defence stage was chosen");
            break;
        case BattleMode::PVP:
            match = GameContext::PvpRanking().GetCurrentMatchRecord();
            if (!match) return Refuse("no current PVP match");
            break;
        case BattleMode::DUNGEON:
            match = GameContext::DungeonRanking().GetCurrentMatchRecord();
            dungeon = GameContext::DungeonRanking().GetCurrentMap();
            if (!match) return Refuse("no current dungeon match");
            if (!dungeon) return Refuse("no current dungeon map");
            break;
    }
    // Filled for PVP and DUNGEON, the two modes that set match. A failed read refuses the battle,
    // so the later PVP and DUNGEON branch can dereference the snapshot without testing it.
    std::optional<PvpOpponentSnapshot> snapshot;
    if (match) {
        // The snapshot is outside input: read with the checks (bad entries dropped, logged);
        // one that does not read refuses the battle.
        std::string why;
        snapshot = PvpOpponentSnapshot::FromJson(eng::codec::ToJson(match->GetProfile().ToDto()),
                                                 db, "the opponent snapshot", why);
        if (!snapshot) return Refuse(why);
    }
    // PVP and DUNGEON arrive here without a stage and borrow the player's current story stage. It
    // becomes stageInfo_, which both sides are built with, and in PVP it also carries the soul
    // rate.
    if (!stage) {
        try {
            stage = std::make_shared<StageGroupProgress>(
                db, user.GetCurrentMap(), user.GetLastStage(), GameDefine::MapType::Story);
        } catch (const std::exception& e) {
            return Refuse(std::string("the player's story stage is unknown: ") + e.what());
        }
    }

    // 1-2: mode, scene references, the routine host, the missiles (Configure makes them).
    BindScene();
    Configure(db, seed_, mode);
    behaviourHost_ = eng::GameObject::Create("main_behaviour");
    // 3: the pool (once per run).
    GameContext::ResourceManager().Init(&GameContext::AssetLoader(), nullptr);
    isGameEnd_ = false;
    // 6: the app watcher's pause stream.
    subscriptions_.push_back(
        GoAppWatcher::Current().OnAppPause().Subscribe([this](eng::rx::Unit) { OnAppPause(); }));
    // The special-skill cool-downs hold while the app is away.
    const auto skillPause = [this](bool paused) {
        if (auto* local = dynamic_cast<BattlePlayerSide*>(player_.get()))
            if (auto* skills = local->GetSpecialSkillManager()) skills->ForcePause(paused);
    };
    subscriptions_.push_back(GoAppWatcher::Current().OnAppPause().Subscribe(
        [skillPause](eng::rx::Unit) { skillPause(true); }));
    subscriptions_.push_back(GoAppWatcher::Current().OnAppResume().Subscribe(
        [skillPause](eng::rx::Unit) { skillPause(false); }));
    // 7
    if (auto* a = auto_.get()) a->Hide();

    // 8: stage, background, enemy side, stage text.
    stageInfo_ = stage;
    // The map can be null; the number then falls back to 0 and no map music is played.
    const auto& map = stage->GetMapIndex().GetMap();
    const int mapNumber = map ? map->MapId : 0;
    const int stageCount = static_cast<int>(stage->GetMapIndex().GetStageGroups().size());
    std::unique_ptr<BattleSideController> enemy;
    std::vector<ItemAmount> enemyUpgrades;
    switch (mode) {
        case BattleMode::NORMAL:
        case BattleMode::BOSS:
        case BattleMode::DEFENCE: {
            if (mode == BattleMode::NORMAL)
                AnalyticsLogger::LogStageProgress(mapNumber, stage->GetStage());
            if (map) PlayMusic(map->BGM);
            SetupBackground(*stage);
            // Boss and defence battles count as the last stage whatever their number. In NORMAL it
            // depends on the map: with 10 stage groups, stage 9 gives false and stage 10 gives
            // true.
            const bool last = mode != BattleMode::NORMAL || stage->GetStage() >= stageCount;
            // Built after SetupBackground, which moves the towers. Built earlier, the side would
            // be given the tower's old position instead of the one that fits this stage's
            // distance.
            enemy = std::make_unique<EnemyStageController>(
                *this, towerEnemy_->transform()->position(), stageInfo_, last);
            if (mode == BattleMode::NORMAL)
                stageText_ = std::to_string(mapNumber) + " - " + std::to_string(stage->GetStage());
            break;
        }
        case BattleMode::PVP:
        case BattleMode::DUNGEON: {
            if (mode == BattleMode::PVP) {
                PlayMusic(db.GetCommonString(CommonValueKey::BGM_PVP, "bgm_pvp"));
                stage->SetSoulRate(db.GetCommonFloat(CommonValueKey::PVP_SOUL_RATE, 1.0f));
                SetupBackground(db.GetCommonString(CommonValueKey::PVP_BACKGROUND_NAME, "vault"),
                                db.GetCommonFloat(CommonValueKey::PVP_BACKGROUND_DISTANCE, 1000.0f),
                                "", "");
            } else {
                const auto& row = dungeon->GetMaster();
                PlayMusic(row.BGM);
                SetupBackground(row.BG, static_cast<float>(row.Distance), row.BG_Effect,
                                row.BG_Color);
                stageText_ = "DUNGEON " + std::to_string(dungeon->GetMapId());
            }
            const auto difficulty =
                mode == BattleMode::PVP ? match->GetDiff() : dungeon->GetDifficulty();
            // Stays empty in PVP. For a dungeon it is the tile set stored under the opponent's
            // uid, and it is moved into the opposing side.
            std::vector<TileRecord> tiles;
            if (mode == BattleMode::DUNGEON)
                tiles = GameContext::DungeonRanking().GetTileSet(match->GetUid());
            // Kept outside the switch because the soul rewards are bound later, once both sides
            // exist. In the stage modes the list stays empty and is not used.
            enemyUpgrades = UpgradesOf(snapshot->profile);
            enemy = PlayerSideController::FromSnapshot(*this, *stageInfo_,
                                                       towerEnemy_->transform()->position(),
                                                       *snapshot, difficulty, std::move(tiles));
            break;
        }
    }

    // 11: the team, in slot order; a slot whose uid no saved monster has is skipped.
    team_.clear();
    if (const UnitSlotList* slots = user.GetUnitSlotList()) {
        const auto& units = slots->GetUnits();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const std::int64_t uid = units[i];
            // Zero marks an empty slot and is passed over silently, whereas a uid that matches no
            // saved monster is logged. Skipped slots leave no gap in team_: slots 5, 0, 7 give a
            // team of two.
            if (uid == 0) continue;
            std::shared_ptr<MonsterSaveEntry> found;
            for (const auto& e : user.GetMonsterEntries())
                if (e && e->GetUid() == uid) {
                    found = e;
                    break;
                }
            if (!found || !found->GetOwnedMonster()) {
                GameContext::Log()->warn("team slot {}: no saved monster with uid {}, skipped", i,
                                         uid);
                continue;
            }
            team_.push_back(found->GetOwnedMonster());
        }
    }

    // 12: the player's side.
    auto player = std::make_unique<BattlePlayerSide>(
        *this, user, *stageInfo_, team_, queue_.get() ? queue_->transform() : nullptr,
        towerPlayer_->transform()->position(),
        specialSkillRoot_.get() ? specialSkillRoot_->transform() : nullptr,
        buffRoot_.get() ? buffRoot_->transform() : nullptr);
    // The level is totalled over all the player's saved monsters, not just the ones in the team,
    // and it is applied before the battle owns the side.
    player->ApplyUpgradeLevel(
        GameContext::GameFormula().GetTotalUpgradeLevel(user.GetMonsterEntries()));
    // SetSides takes ownership through the base type. This pointer keeps the concrete type for the
    // panel and the tile button further down, and it stays valid because moving a unique_ptr
    // doesn't move the object.
    BattlePlayerSide* local = player.get();
    SetSides(std::move(player), std::move(enemy));

    // 13: the auto control, on a cleared stage outside PVP, with a team to summon.
    screen_->side = std::make_unique<ScreenSide>(*this, *player_, team_);
    screen_->side->touch = screen_->touch.get();
    if (auto* cam = camera_.get()) {
        cam->SetWorldRoot(WorldRoot());
        cam->SetTarget(screen_->side.get());
    }
    if (auto* a = auto_.get()) {
        // In a dungeon stageInfo_ is the borrowed story stage, so the cleared test asks about the
        // player's own story progress, not about the dungeon map.
        if (mode != BattleMode::PVP && !team_.empty() && GameUtil::IsStageCleared(*stageInfo_)) {
            a->Init(*screen_->side, nullptr);
            a->Show();
        } else {
            a->Hide();
        }
    }
    // 14: kill souls, each side by its own upgrade records.
    BindSoulRewards(*player_, *enemy_, user.GetUpgrades());
    // A stage enemy gets no kill souls. An opponent built from a snapshot is bound the other way
    // round, with the upgrades read from its profile.
    if (!enemy_->IsEnemyStageSide()) BindSoulRewards(*enemy_, *player_, enemyUpgrades);

    // 15-16: the status report, the screen's mode, the touch input.
    if (auto* r = screen_->report.get())
        r->Init(player_->GetMonsterManager(), enemy_->GetMonsterManager());
    if (auto* c = screen_->canvas.get()) {
        c->SetModeSetting(mode);
        c->SetStageText(stageText_);
    }
    if (auto* t = screen_->touch.get()) {
        t->Init(1.0f, 1.0f, 0.5f);
        // The camera pans and zooms under the fingers.
        eng::Ref<BattleCamera> cam = camera_;
        subscriptions_.push_back(t->OnMove().Subscribe([cam](eng::Vector3 move) {
            if (auto* c = cam.get()) c->OnDrag(move);
        }));
        subscriptions_.push_back(t->OnZoom().Subscribe([cam](std::pair<eng::Vector3, float> z) {
            if (auto* c = cam.get()) c->OnPinch(z.first, z.second);
        }));
    }
    // The chat line: the newest world-chat line while the chat panel is closed; the tip line
    // gives way to it.
    if (auto* line = screen_->chatLine.get()) {
        eng::GameObject* chatButton = FindIn(sceneRoot_.get(), "MainCanvas/btn_chat");
        // The game's world chat: the ticker only listens; connecting is the chat panel's.
        ChatChannelService& chat = GameContext::ChatChannel();
        line->Setting(FindIn(sceneRoot_.get(), "MainCanvas/pnl_chat"), chat,
                      GetOrAdd<eng::ui::Button>(chatButton));
        eng::Ref<BattleTipNoticeLine> tip = screen_->tipLine;
        // The two lines share the space from both ends: the chat line hides the tip when it
        // appears, and the tip line can ask, through the callback below, whether the chat line is
        // showing before it shows itself.
        line->SetOnShow([tip] {
            if (auto* t = tip.get()) t->Hide();
        });
        if (auto* t = screen_->tipLine.get()) {
            // This chat is the chat line component and hides the channel service of the same name
            // declared above. The lambda captures the component.
            eng::Ref<BattleChatLine> chat = screen_->chatLine;
            t->SetChatShowing([chat] { return chat.get() && chat->IsShow(); });
        }
    }
    // 17: towers, then both sides begin.
    player_->SpawnTower(false);
    enemy_->SpawnTower(mode == BattleMode::BOSS);
    player_->BeginBattle();
    enemy_->BeginBattle();
    // The boss bar follows the boss stage's leader; the PVP board lists both sides.
    if (auto* bar = screen_->bossBar.get(); bar && mode == BattleMode::BOSS)
        if (auto* m = enemy_->GetMonsterManager()) bar->SetData(m->GetTowerMonster());
    if (auto* board = screen_->pvpBoard.get(); board && mode == BattleMode::PVP)
        board->SetData(player_.get(), enemy_.get());
    // 18: the summon buttons, and the board's tile charges.
    if (auto* p = panel_.get())
        p->Init(*local, screen_->side.get(), team_, &GameContext::AssetLoader());
    if (auto* tiles = tileButton_.get()) {
        eng::GameObject* button = tiles->gameObject();
        // A missing "count" or "progress" child makes FindIn and then GetOrAdd return null, so the
        // button may be initialised without one of them.
        tiles->Init(local->GetTileSpawner(), GetOrAdd<eng::ui::Text>(FindIn(button, "count")),
                    GetOrAdd<eng::ui::Image>(FindIn(button, "progress")));
    }
    // The boosts: speed-up, creation speed (the tile button's red fill) and merge boost.
    if (auto* w = screen_->battleSpeed.get()) w->Init();
    if (auto* w = screen_->create2x.get()) w->Init();
    if (auto* w = screen_->mergeBoost.get()) w->Init();
    if (auto* tiles = tileButton_.get()) {
        eng::Ref<CreageSpeedController> create = screen_->create2x;
        // The button asks at the time of use instead of storing a flag, so switching the boost on
        // or off takes effect without another call. A destroyed controller reads as off.
        tiles->SetCreationBoost([create] { return create.get() && create->IsOn(); });
    }
    // 19-22: the clock and the routines.
    battlesSinceCacheClear_ = 1;
    SetGameTime(0.0f);
    if (!GameContext::Tutorial().IsTutorialMode()) StartStageTip();
    if (mode == BattleMode::PVP) {
        // PVP opens with a three-second wait: both schedulers are paused after the sides have
        // begun, and the game clock is held. The other modes start the clock routine at once.
        if (auto* s = player_->GetSummonScheduler()) s->Pause();
        if (auto* s = enemy_->GetSummonScheduler()) s->Pause();
        pvpStartWait_ = 3.0f;
        gameTimeRunning_ = false;
    } else {
        StartGameTimeRoutine();
    }
    playTimeReal_ = 0.0;
    UseResultFlows();
    // Set last, after every step above has run, so a true value means the sides, the screen and
    // the clock are all in place.
    initialised_ = true;
    return true;
}

// Subscribes the gainer to up to three sources of souls: deaths on the victim's side, a chance on
// its own deaths, and, for a computer side, its own deaths while outnumbered. The handlers hold
// raw pointers to both sides, so the subscriptions must not outlive them. They also copy the
// numbers, so editing the stored reward later doesn't change what is paid.
const BattleMain::KillSoulReward& BattleMain::BindSoulRewards(
    BattleSideController& gainer, BattleSideController& victim,
    const std::vector<ItemAmount>& upgrades) {
    const MasterDatabase& db = Database();
    const auto& formula = GameContext::GameFormula();
    KillSoulReward reward;
    reward.gainer = &gainer;
    reward.victim = &victim;
    // The upgrade value is a percentage and the treasure sum is already a fraction, which is why
    // just the first is scaled. An upgrade of 25 with a treasure rate of 0.5 gives 1 + 0.25 + 0.5
    // = 1.75.
    reward.multiplier = 1.0f +
                        formula.GetPlayerUpgradeValueIn(
                            GameDefine::PlayerUpgradeKind::MONSTER_KILL_SOUL_UP, upgrades) *
                            0.01f +
                        gainer.GetTreasureRateSum(GameDefine::TreasureEffectType::KILL_SOUL_UP);
    reward.flatBonus = gainer.GetTreasurePointSum(GameDefine::TreasureEffectType::KILL_SOUL_UP);
    reward.ownDeathChance =
        formula.GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind::CR_MONDIE, upgrades);
    if (gainer.IsComputerSide())
        reward.overCount = db.GetCommonInt(CommonValueKey::PVP_AI_SELF_DIE_OVERCOUNT, 2);

    BattleSideController* s = &gainer;
    BattleSideController* o = &victim;
    const float multiplier = reward.multiplier;
    const int flat = reward.flatBonus;
    if (auto* m = o->GetMonsterManager()) {
        subscriptions_.push_back(
            m->GetDeathObservable().Subscribe([s, multiplier, flat](GoMonster* dead) {
                if (dead == nullptr || s->GetSoulSystem() == nullptr) return;
                // The flat bonus is added after rounding, so it is not multiplied. With a
                // multiplier of 1.25, a monster worth 10 and a flat bonus of 3, the product 12.5
                // rounds to 12 and the side gains 15.
                s->GetSoulSystem()->AddSouls(
                    RoundEven(multiplier * static_cast<float>(dead->GetSoulPoint())) + flat);
            }));
    }
    // Without the upgrade nothing is subscribed, so such a side takes no number from the battle's
    // random source when its monsters die. With it, each own death that passes the null checks
    // takes one.
    if (reward.ownDeathChance > 0.0f && s->GetMonsterManager()) {
        const float chance = reward.ownDeathChance;
        const float rate = db.GetCommonFloat(CommonValueKey::CRDIE_SOUL_RATE, 0.2f);
        subscriptions_.push_back(s->GetMonsterManager()->GetDeathObservable().Subscribe(
            [this, s, chance, rate](GoMonster* dead) {
                if (dead == nullptr || s->GetSoulSystem() == nullptr) return;
                if (Random().Percent() <= chance)
                    s->GetSoulSystem()->AddSouls(
                        RoundEven(rate * static_cast<float>(dead->GetSoulPoint())));
            }));
    }
    // Pays a computer side for its losses while it is well behind. With an over count of 2 and 3
    // monsters of its own, it is paid when the other side has 5 or more, and not at 4. The counts
    // are read when the death is reported.
    if (reward.overCount >= 0 && s->GetMonsterManager()) {
        const int over = reward.overCount;
        const float rate = db.GetCommonFloat(CommonValueKey::PVP_AI_SELF_DIE_SOUL_RATE, 0.2f);
        subscriptions_.push_back(s->GetMonsterManager()->GetDeathObservable().Subscribe(
            [s, o, over, rate](GoMonster* dead) {
                auto* own = s->GetMonsterManager();
                auto* other = o->GetMonsterManager();
                if (dead == nullptr || !own || !other || s->GetSoulSystem() == nullptr) return;
                if (other->GetMonsterCount() >= own->GetMonsterCount() + over)
                    s->GetSoulSystem()->AddSouls(
                        RoundEven(rate * static_cast<float>(dead->GetSoulPoint())));
            }));
    }
    soulRewards_.push_back(reward);
    return soulRewards_.back();
}

// Replaces the backdrop, places the towers, points the camera at them, then swaps the effect and
// the colour mask. An empty name removes the old backdrop without a new one, but the other steps
// still run. Code that reads a tower position must run after this.
void BattleMain::SetupBackground(std::string_view name, float distance, std::string_view effect,
                                 std::string_view colour) {
    sortOrderCounts_.clear();
    if (auto* old = background_.get()) eng::Object::Destroy(old);
    background_ = nullptr;
    eng::Transform* world = WorldRoot();
    if (!name.empty()) {
        const std::string path = "IngameBackground/" + std::string(name);
        auto tmpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(path);
        if (tmpl) {
            if (auto* bg = tmpl->Instantiate(world)) {
                bg->transform()->SetLocalPosition({0, 0, 0});
                background_ = bg;
            }
        }
        if (!background_.get()) {
            // Headless content has no art: an empty object keeps the layout.
            auto* bg = eng::GameObject::Create(path, world);
            background_ = bg;
        }
    }
    // The towers stand at equal distances from x = 0: a distance of 1000 puts them at -500 and
    // 500. Zero or a negative distance gives the same 500, so the towers can't coincide or swap
    // sides.
    const float half = distance <= 0.0f ? 500.0f : distance * 0.5f;
    if (towerPlayer_.get() && towerEnemy_.get()) {
        // The player tower's height is used for both, which keeps the two on one ground line
        // whatever height the enemy tower had.
        const float y = towerPlayer_->transform()->position().y;
        towerPlayer_->transform()->SetPosition({-half, y, 0.0f});
        towerEnemy_->transform()->SetPosition({half, y, 0.0f});
        if (auto* cam = camera_.get())
            cam->InitCamera(*towerPlayer_->transform(), *towerEnemy_->transform());
    }
    auto& pool = GameContext::ResourceManager();
    // The effect came from the pool and goes back to it, unlike the backdrop, which was
    // instantiated directly and is destroyed.
    if (auto* fx = bgEffect_.get()) pool.Despawn(fx);
    bgEffect_ = nullptr;
    if (!effect.empty()) {
        if (auto* fx = pool.Spawn("Effect/" + std::string(effect), world)) {
            fx->transform()->SetLocalPosition({0, 0, 0});
            bgEffect_ = fx;
        }
    }
    if (auto* cam = camera_.get()) {
        if (colour.empty()) {
            cam->ClearColorMask();
        } else {
            // The data holds the colour without its hash sign, so "FF8800" is parsed as "#FF8800".
            // An empty colour clears the mask, so the previous stage's tint is not carried over.
            const eng::Color c = ColorText::ParseHtmlColor("#" + std::string(colour));
            cam->SetColorMask(c.r, c.g, c.b, c.a);
        }
    }
}

// Picks the backdrop for a stage. A background named by the stage group wins and comes without
// effect or colour; otherwise the map's background is used together with the group's effect and
// colour. Without a group it returns early and the current scenery stays.
void BattleMain::SetupBackground(const StageGroupProgress& stage) {
    const auto& group = stage.GetStageGroup();
    const auto& map = stage.GetMapIndex().GetMap();
    if (!group) return;
    if (group->Background.empty()) {
        // The conditional may build a temporary string, which lives until the call returns. The
        // callee takes a view of it and must not keep that view.
        SetupBackground(map ? map->BG : std::string(), group->distance, group->BG_Effect,
                        group->BG_Color);
    } else {
        SetupBackground(group->Background, group->distance, "", "");
    }
}

eng::GameObject* BattleMain::background() const {
    return background_.get();
}

// The player's side is stopped before its tiles are saved, so the save sees the board after the
// stop. Either side may be absent, as when no battle was built.
void BattleMain::Clear() {
    if (player_) player_->StopBattle();
    SaveTilesOnExit();
    if (enemy_) enemy_->StopBattle();
}

void BattleMain::SaveTilesOnExit() {
    // Only a local player side with a tile spawner has anything to save; in any other case this
    // does nothing. The time passed along is the server's, not the device's.
    if (auto* local = dynamic_cast<BattlePlayerSide*>(player_.get()))
        if (auto* tiles = local->GetTileSpawner())
            tiles->SaveOnExit(GameContext::ServerTime().GetNow());
}

void BattleMain::ClearForSceneMove() {
    if (missile_) missile_->ClearAll();
}

void BattleMain::OnAppPause() {
    // No pause screen for a battle that has ended or during a tutorial.
    if (isGameEnd_ || GameContext::Tutorial().IsTutorialMode()) return;
    if (pauseHook_) pauseHook_();
}

// Begins the move to the next stage group without leaving the scene; StepTransition does the rest
// over the following frames. Returns false, with nothing changed, when the enemy is not a stage
// side or a transition is already running.
bool BattleMain::RestartStageGroupInPlace() {
    auto* stageSide = dynamic_cast<EnemyStageController*>(enemy_.get());
    if (stageSide == nullptr || transitionPhase_ != 0) return false;
    // Kept so that StepTransition can compare the old map with the new one when it decides on the
    // cache. It is released when the transition ends.
    transitionOld_ = stageInfo_;
    stageInfo_ = stageSide->RestartStageGroup();
    const auto& map = stageInfo_->GetMapIndex().GetMap();
    stageText_ =
        std::to_string(map ? map->MapId : 0) + " - " + std::to_string(stageInfo_->GetStage());
    if (auto* c = confetti_.get()) c->SetActive(false);
    if (auto* t = transitionScreen_.get()) t->SetActive(true);
    transitionPhase_ = 1;
    transitionTime_ = 0.0f;
    return true;
}

// Runs the stage change as phases 1, 2 and 3, each at least half a second long, and 0 means idle.
// One call moves on by one phase at most, and the timer restarts from zero, so extra time is
// dropped: steps of 0.3 leave a phase at 0.6, and a single step of 2 seconds still advances one
// phase.
void BattleMain::StepTransition(float dt) {
    if (transitionPhase_ == 0) return;
    transitionTime_ += dt;
    if (transitionPhase_ == 1 && transitionTime_ >= 0.5f) {
        // Under the full cover: both sides reset, the cache rule, the new background.
        if (player_) player_->ResetForNextStage();
        if (enemy_) enemy_->ResetForNextStage();
        const auto& db = Database();
        if (db.GetCommonInt(CommonValueKey::CLEAR_CACHE_INGAME_BATTLE_AND, 0) == 1) {
            // The conditional yields a temporary, and the const reference keeps it alive to the
            // end of this block.
            const auto& oldMap = transitionOld_ ? transitionOld_->GetMapIndex().GetMap() : nullptr;
            const auto& newMap = stageInfo_->GetMapIndex().GetMap();
            const bool mapChanged = oldMap && newMap && oldMap->MapId != newMap->MapId;
            // With a limit of 5 and no map change, the counter reads 1 at the first stage change
            // after InitGame, then 2, 3 and 4, and the pool is recreated at the fifth. A change of
            // map recreates it at once.
            if (battlesSinceCacheClear_ >= db.GetCommonInt(CommonValueKey::CLEAR_BATTLE_COUNT, 5) ||
                mapChanged) {
                battlesSinceCacheClear_ = 0;
                GameContext::ResourceManager().RecreatePool();
            } else {
                ++battlesSinceCacheClear_;
            }
        }
        // After the pool step, because the new background effect is spawned from the pool; the
        // other way round it would come from the pool about to be replaced. The tower positions
        // set here are in place before phase 3 spawns the towers.
        SetupBackground(*stageInfo_);
        if (auto* r = screen_ ? screen_->report.get() : nullptr) r->Reset();
        transitionPhase_ = 2;
        transitionTime_ = 0.0f;
    } else if (transitionPhase_ == 2 && transitionTime_ >= 0.5f) {
        transitionPhase_ = 3;
        transitionTime_ = 0.0f;
    } else if (transitionPhase_ == 3 && transitionTime_ >= 0.5f) {
        // The cover comes off in the same call that clears the old result, spawns the towers and
        // starts both sides. The phase returns to 0 here, which lets RestartStageGroupInPlace
        // accept another request.
        if (auto* t = transitionScreen_.get()) t->SetActive(false);
        transitionPhase_ = 0;
        transitionOld_.reset();
        isGameEnd_ = false;
        outcome_.reset();
        if (player_) player_->SpawnTower(false);
        if (enemy_) enemy_->SpawnTower(false);
        if (enemy_) enemy_->BeginBattle();
        if (player_) player_->BeginBattle();
        if (auto* c = screen_ ? screen_->canvas.get() : nullptr) {
            c->StageReset();
            c->SetStageText(stageText_);
            const int count = static_cast<int>(stageInfo_->GetMapIndex().GetStageGroups().size());
            // Uses the same test as the last-stage flag in InitGame: on a map with 10 stage groups
            // the last-wave sign appears from stage 10.
            if (mode_ == BattleMode::NORMAL && stageInfo_->GetStage() >= count)
                c->ShowLastWave(true);
            c->ShowBoardLock(false);
            c->SetPauseInteractable(true);
        }
        StartStageTip();
        // The clock goes back to zero before its routine starts, so the new stage is timed from
        // its own beginning.
        SetGameTime(0.0f);
        StartGameTimeRoutine();
    }
}

BattleCamera* BattleMain::battleCamera() const {
    return camera_.get();
}
BattleAutoController* BattleMain::autoController() const {
    return auto_.get();
}
BattleControlPanel* BattleMain::controlPanel() const {
    return panel_.get();
}

GoTileSpawnButton* BattleMain::tileSpawnButton() const {
    return tileButton_.get();
}

}  // namespace Brevik
