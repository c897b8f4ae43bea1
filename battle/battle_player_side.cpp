/*
 * Builds a player's side from saved data and runs it through the stages of a battle. The
 * constructor hands the soul gauge, order queue and monster manager to the base; BeginBattle then
 * starts them and subscribes to soul level-ups and bought upgrades. A button press goes through
 * SummonSlot, which spends souls, spawns the monster and logs it, while skill buttons go through
 * DoAction. Most upgrade values are read from the shared user data at the moment of use, so that
 * data must stay alive as long as the side does.
 */
#include "battle/battle_player_side.h"

#include "battle/battle_main.h"
#include "battle/game_formula.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_order_queue.h"
#include "battle/tile_spawner.h"
#include "battle_view/go_monster.h"
#include "battle_view/go_tornado.h"
#include "battle_view/special_skill_manager.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/server_time.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using GameDefine::PlayerSkillKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TreasureEffectType;

namespace {

// Collects the progress list once, at construction. Records added to the user's list later do not
// reach treasures_.
TreasureProgressSummary SummaryOf(const UserData& user) {
    TreasureProgressSummary::Records records;
    for (const auto& t : user.GetTreasureProgressList()) records.push_back(t);
    return TreasureProgressSummary(records);
}

// Shared by the constructor and RefreshTileSpawner, so a refreshed board gets its settings by the
// same derivation as a new one.
TileSpawnerSettings TileSettingsOf(const UserData& user, const MasterDatabase& db) {
    return TileSpawnerSettings::FromUpgrades(GameContext::GameFormula(), user.GetUpgrades(), db);
}

}  // namespace

BattlePlayerSide::BattlePlayerSide(BattleMain& battle, const UserData& user,
                                   const StageGroupProgress& progress,
                                   std::vector<std::shared_ptr<OwnedMonster>> team,
                                   eng::Transform* queueRoot, eng::Vector3 root,
                                   eng::Transform* specialSkillRoot, eng::Transform* buffRoot)
    : PlayerSideBase(battle, root),
      user_(user),
      treasures_(SummaryOf(user)),
      buffRoot_(buffRoot),
      team_(std::move(team)) {
    // Removing empty slots closes the gaps, so SummonSlot indexes the compacted team: from {A,
    // null, B}, B answers to index 1. Later code dereferences team_ entries without a null check
    // and relies on this.
    const auto& db = battle.Database();
    // A slot without a monster has no button; it is not a team member.
    std::erase_if(team_, [](const auto& m) { return m == nullptr; });
    auto soul = std::make_unique<SoulSystem>(
        db, treasures_, user.GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX),
        user.GetUpgradeLevel(PlayerUpgradeKind::SOUL_SPEED), 1, 0);
    auto queue = std::make_unique<SummonOrderQueue>(
        this, queueRoot, user.GetPlayerUpgradeValue(PlayerUpgradeKind::SAME_SUMMON));
    auto manager = std::make_unique<MonsterManager>(this, battle);
    // Ownership of all three parts moves to the base here. From this point they are reached
    // through getters such as GetSoulSystem(), as the local pointers are empty.
    Setup(std::move(soul), std::move(queue), std::move(manager),
          std::make_shared<OwnedMonster>(db, "tower_monster", 10, 0, 0));
    CreateHost();
    if (specialSkillRoot) {
        auto* skills = specialSkillRoot->gameObject()->AddComponent<SpecialSkillManager>();
        // The lambda keeps a pointer to the user data, not a value, so each query returns the
        // upgrade as it stands then.
        const UserData* data = &user;
        skills->Init(specialSkillRoot, this,
                     [data](PlayerUpgradeKind kind) { return data->GetPlayerUpgradeValue(kind); });
        specialSkills_ = skills;
    }
    // The local board keeps its charges between battles (stored preferences); the time away
    // is counted on the game's server time.
    tileSpawner_ = std::make_unique<TileSpawner>(TileSettingsOf(user, db), &GameContext::Prefs(),
                                                 GameContext::ServerTime().GetNow());
    SetSummonTeam(team_);
    ApplySummonModifiers(progress, user.GetPlayerUpgradeValue(PlayerUpgradeKind::MONSTER_COOLTIME),
                         user.GetEquipments());
}

// Both callbacks capture this, so they are cut off before the members they touch go away. The
// upgrade source belongs to the game context, not to this side.
BattlePlayerSide::~BattlePlayerSide() {
    levelUps_.Dispose();
    upgradeChanges_.Dispose();
}

int BattlePlayerSide::GetTreasurePointSum(TreasureKind kind) const {
    return treasures_.GetPointSum(kind);
}
float BattlePlayerSide::GetTreasureRateSum(TreasureKind kind) const {
    return treasures_.GetRateSum(kind);
}
int BattlePlayerSide::ApplyTreasureBonus(TreasureKind kind, int value) const {
    return treasures_.ApplyBonus(kind, value);
}

float BattlePlayerSide::CreateSpeedRate() const {
    return static_cast<float>(user_.GetCreateSpeedRate());
}

// Updates the existing spawner in place instead of building a new one, which would read the stored
// charges again.
void BattlePlayerSide::RefreshTileSpawner() {
    if (tileSpawner_) tileSpawner_->Refresh(TileSettingsOf(user_, Battle().Database()));
}

void BattlePlayerSide::BeginBattle() {
    BattleSideController::BeginBattle();
    if (auto* tower = GetLeaderMonster()) {
        tower->Play();
        const int a = RoundToInt(user_.GetPlayerUpgradeValue(PlayerUpgradeKind::TOWER_HP));
        const int b = treasures_.ApplyBonus(TreasureEffectType::TOWER_HP, a);
        tower->SetEffectMode(a + b);
    }
    BeginTimedWork();
    // Neither StopBattle nor ResetForNextStage drops this subscription, so a later BeginBattle
    // finds it live and skips this block. Upgrades bought between stages therefore still reach the
    // board.
    if (upgradeChanges_.IsDisposed()) {
        // Once per side: an upgrade bought during the battle moves the board's limit, refill
        // time or death chance at once.
        upgradeChanges_ =
            GameContext::UserDataManager().OnUpgradeChanged().Subscribe([this](ItemAmount record) {
                for (auto kind : {PlayerUpgradeKind::CREATE_MAX, PlayerUpgradeKind::CREATE_TIME,
                                  PlayerUpgradeKind::CR_MONDIE})
                    if (record.IsKind(kind)) return RefreshTileSpawner();
            });
    }
    GetMonsterManager()->BeginTracking();
    GetSoulSystem()->Begin();
    if (auto* skills = specialSkills_.get()) {
        skills->UpdateInfo();
        skills->Play();
    }
    // Any earlier subscription goes first, so one level-up adds a single -1 to the log even if
    // BeginBattle runs twice without a reset between.
    levelUps_.Dispose();
    levelUps_ = GetSoulSystem()->GetLevelObservable().Subscribe(
        [this](int level) { OnSoulLevelUp(level); });
}

void BattlePlayerSide::Tick(float dt) {
    PlayerSideBase::Tick(dt);
}

// The free checks come first and the payment last, so a press refused for the end of battle, a bad
// index or a cool time costs no souls. The return value is true only when a monster was really
// spawned.
bool BattlePlayerSide::SummonSlot(int index) {
    if (Battle().isGameEnd()) return false;
    if (index < 0 || index >= static_cast<int>(team_.size())) return false;
    const auto& monster = team_[static_cast<std::size_t>(index)];
    if (monster->IsSummonCoolingDown()) return false;
    if (!GetSoulSystem()->TrySpend(monster->GetCost())) return false;
    GoMonster* spawned = GetMonsterManager()->SpawnMonster(
        monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
    if (!spawned) {
        // The lane refused it (the battle is over): give the souls back.
        GetSoulSystem()->AddSouls(monster->GetCost());
        return false;
    }
    // Logged only after the spawn succeeded, so a refunded attempt leaves no trace.
    summonLog_.push_back(monster->GetMonsterIndex());
    return true;
}

// The level itself is not stored, only its place among the summons: 12, -1, 7 means the gauge
// levelled up between summoning monsters 12 and 7.
void BattlePlayerSide::OnSoulLevelUp(int /*level*/) {
    summonLog_.push_back(-1);
}

// A request made before the player is ready is dropped, not queued.
void BattlePlayerSide::PlaySound(std::string_view name) {
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed(name);
}

void BattlePlayerSide::DoAction(PlayerSkillKind action) {
    // Nothing lands on the actors of a finished battle, under its result dialogs.
    if (Battle().isGameEnd()) return;
    switch (action) {
        case PlayerSkillKind::ALL_SUMMON:
            break;  // no effect yet
        case PlayerSkillKind::HERO_SUMMON:
            PlaySound("se_click");
            break;
        case PlayerSkillKind::FROZEN:
            FreezeEnemies();
            break;
        case PlayerSkillKind::RECOVERY_HEAL:
            HealOwnMonsters();
            break;
        case PlayerSkillKind::TORNADO:
            CastTornado();
            break;
    }
}

// The sound plays before the target is looked up, so it is heard even when there is nobody to
// freeze.
void BattlePlayerSide::FreezeEnemies() {
    PlaySound("se_frozen");
    auto* other = Battle().GetEnemyController(this);
    auto* manager = other ? other->GetMonsterManager() : nullptr;
    if (!manager) return;
    const float seconds = user_.GetPlayerUpgradeValue(PlayerUpgradeKind::FROZEN_TIME);
    // An entry can outlive its monster, in which case get() gives null and the entry is skipped.
    for (const auto& ref : manager->Monsters())
        if (GoMonster* m = ref.get()) m->Frozen(seconds);
}

void BattlePlayerSide::HealOwnMonsters() {
    PlaySound("se_heal");
    auto* player = Battle().player();
    auto* manager = player ? player->GetMonsterManager() : nullptr;
    if (!manager) return;
    // The upgrade is stored in percent and the heal takes a fraction: 30 becomes 0.3.
    const float rate = 0.01f * user_.GetPlayerUpgradeValue(PlayerUpgradeKind::RECOVERY_HP);
    for (const auto& ref : manager->Monsters())
        if (GoMonster* m = ref.get()) m->HealBySkilll(rate);
}

void BattlePlayerSide::CastTornado() {
    PlaySound("se_click");
    eng::GameObject* object = GameContext::ResourceManager().Spawn("Battle/GoTornado");
    if (!object) {
        // Headless without the template: the tornado still sweeps the lane.
        object = eng::GameObject::Create("GoTornado", Battle().WorldRoot());
    }
    // A spawned template may already carry the component; the bare fallback object never does, so
    // it is added there.
    auto* tornado = object->GetComponent<GoTornado>();
    if (!tornado) tornado = object->AddComponent<GoTornado>();
    // The tornado starts from this side's own tower. Without a tower it keeps the position it was
    // created with.
    if (GoMonster* tower = GetLeaderMonster())
        object->transform()->SetPosition(tower->GetPosition());
    // The stun time is set before Init hands over the side to sweep, so the tornado has it from
    // the start.
    tornado->SetStunSeconds(user_.GetPlayerUpgradeValue(PlayerUpgradeKind::TORNADO));
    tornado->Init(Battle().GetEnemyController(this));
}

// Undoes the starts made in BeginBattle, but leaves both subscriptions in place; ResetForNextStage
// or the destructor ends them.
void BattlePlayerSide::StopBattle() {
    BattleSideController::StopBattle();
    StopTimedWork();
    if (auto* skills = specialSkills_.get()) skills->Stop();
    GetSoulSystem()->Stop();
}

// The base handles the fall first, then exactly one result is reported to the battle.
void BattlePlayerSide::OnTowerDestroyed() {
    BattleSideController::OnTowerDestroyed();
    if (Battle().IsPlayer(this))
        Battle().GameOver();
    else
        Battle().GameClear();
}

void BattlePlayerSide::ResetForNextStage() {
    // The base's stop only: the soul gauge and the special skills keep their state.
    BattleSideController::StopBattle();
    // Queued orders are cleared and cool times paused after the base reset. Level-ups go unlogged
    // until BeginBattle subscribes again, while summonLog_ is not cleared and so runs on across
    // stages.
    BattleSideController::ResetForNextStage();
    GetSummonScheduler()->Clear();
    PauseCooldowns();
    levelUps_.Dispose();
}

// A linear search that skips empty entries and entries without a monster. The first match wins,
// and null means the player has no such monster.
std::shared_ptr<MonsterSaveEntry> BattlePlayerSide::FindMonsterEntry(int monsterIndex) const {
    for (const auto& entry : user_.GetMonsterEntries()) {
        const auto& owned = entry ? entry->GetOwnedMonster() : nullptr;
        if (owned && owned->GetMonsterIndex() == monsterIndex) return entry;
    }
    return nullptr;
}

// Returns a copy of the list, but its pointers share the entries with the user data, so a change
// to an entry is seen by both.
std::vector<std::shared_ptr<MonsterSaveEntry>> BattlePlayerSide::GetMonsterEntries() const {
    return user_.GetMonsterEntries();
}

const std::vector<PlayerEquipItem>& BattlePlayerSide::GetEquipments() const {
    return user_.GetEquipments();
}

// Only the cost against the gauge's maximum counts here. Souls held now and running cool times are
// ignored, since both pass with time; an empty team leaves the answer to the base.
bool BattlePlayerSide::CanStillSummon() const {
    if (BattleSideController::CanStillSummon()) return true;
    // The gauge refills by itself: any team monster whose cost the gauge can ever hold will
    // come on the lane again.
    for (const auto& monster : team_)
        if (GameUtil::IsCostWithinSoulMax(monster->GetCost(), user_.GetUpgrades())) return true;
    return false;
}

// Swaps the reference only. The former manager is not stopped, and the new one is first started by
// the next BeginBattle.
void BattlePlayerSide::SetSpecialSkillManager(SpecialSkillManager* manager) {
    specialSkills_ = manager;
}

}  // namespace Brevik
