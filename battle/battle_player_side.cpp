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
#include "foundation/time/server_clock.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "player/user_data.h"

namespace Brevik {

using GameDefine::PlayerSkillKind;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TreasureEffectType;

namespace {

TreasureProgressSummary SummaryOf(const UserData& user) {
    TreasureProgressSummary::Records records;
    for (const auto& t : user.GetTreasureProgressList()) records.push_back(t);
    return TreasureProgressSummary(records);
}

TileSpawnerSettings TileSettingsOf(const UserData& user, const MasterDatabase& db) {
    using K = GameDefine::CommonValueKey;
    const auto& formula = GameContext::GameFormula();
    TileSpawnerSettings s;
    s.maxCount = formula.GetCreateMax(user.GetUpgrades());
    s.refillTime = formula.GetCreateTime(user.GetUpgrades());
    s.deathBonusChance = user.GetPlayerUpgradeValue(PlayerUpgradeKind::CR_MONDIE);
    s.graceSeconds = db.GetCommonInt(K::CHECK_TILE_SPAWN_TIMESTAMP, s.graceSeconds);
    s.closeOverable = db.GetCommonInt(K::CLOSE_TILE_OVERABLE, 0) == 1;
    s.bonusAddTime = db.GetCommonFloat(K::CR_MONDIE_ADD_TIME, s.bonusAddTime);
    return s;
}

}  // namespace

BattlePlayerSide::BattlePlayerSide(BattleMain& battle, const UserData& user,
                                   const StageGroupProgress& progress,
                                   std::vector<std::shared_ptr<OwnedMonster>> team,
                                   eng::Transform* queueRoot, eng::Vector3 root,
                                   eng::Transform* specialSkillRoot, eng::Transform* buffRoot)
    : BattleSideController(battle, root),
      user_(user),
      treasures_(SummaryOf(user)),
      buffRoot_(buffRoot),
      team_(std::move(team)) {
    const auto& db = battle.Database();
    // A slot without a monster has no button; it is not a team member.
    std::erase_if(team_, [](const auto& m) { return m == nullptr; });
    auto soul = std::make_unique<SoulSystem>(
        db, treasures_, user.GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX),
        user.GetUpgradeLevel(PlayerUpgradeKind::SOUL_SPEED), 1, 0);
    auto queue = std::make_unique<SummonOrderQueue>(
        this, queueRoot, user.GetPlayerUpgradeValue(PlayerUpgradeKind::SAME_SUMMON));
    auto manager = std::make_unique<MonsterManager>(this, battle);
    Setup(std::move(soul), std::move(queue), std::move(manager),
          std::make_shared<OwnedMonster>(db, "tower_monster", 10, 0, 0));
    host_ = eng::GameObject::Create("plain_mono_player", battle.WorldRoot());
    if (specialSkillRoot) {
        auto* skills = specialSkillRoot->gameObject()->AddComponent<SpecialSkillManager>();
        const UserData* data = &user;
        skills->Init(specialSkillRoot, this,
                     [data](PlayerUpgradeKind kind) { return data->GetPlayerUpgradeValue(kind); });
        specialSkills_ = skills;
    }
    // The local board keeps its charges between battles (stored preferences).
    tileSpawner_ = std::make_unique<TileSpawner>(TileSettingsOf(user, db), &GameContext::Prefs(),
                                                 ServerClock::Now());

    const float costRate =
        progress.GetSoulRate() - GetTreasureRateSum(TreasureEffectType::MONSTER_COST);
    const int costReduction = GetTreasurePointSum(TreasureEffectType::MONSTER_COST);
    const float coolRate = GetTreasureRateSum(TreasureEffectType::MONSTER_COOLTIME) +
                           0.01f * user.GetPlayerUpgradeValue(PlayerUpgradeKind::MONSTER_COOLTIME);
    const int coolPoints = GetTreasurePointSum(TreasureEffectType::MONSTER_COOLTIME);
    for (const auto& monster : team_) {
        const MonsterStat stat(*monster, user.GetEquipments(), GameDefine::SummonOrigin::None, 0,
                               0);
        // Starts ready: the timer begins at the full cool time.
        monster->ApplySummonModifiers(costRate, costReduction, coolRate + stat.GetCooltimeReduce(),
                                      coolPoints);
    }
}

BattlePlayerSide::~BattlePlayerSide() {
    levelUps_.Dispose();
    if (auto* host = host_.get()) eng::Object::Destroy(host);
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

void BattlePlayerSide::ApplyUpgradeLevel(int totalLevel) {
    const auto& formula = GameContext::GameFormula();
    SetAttackBonus(formula.GetUpgradeAttackBonus(totalLevel));
    SetHpBonus(formula.GetUpgradeHpBonus(totalLevel));
}

void BattlePlayerSide::BeginBattle() {
    BattleSideController::BeginBattle();
    if (auto* tower = GetLeaderMonster()) {
        tower->Play();
        const int a = RoundToInt(user_.GetPlayerUpgradeValue(PlayerUpgradeKind::TOWER_HP));
        const int b = treasures_.ApplyBonus(TreasureEffectType::TOWER_HP, a);
        tower->SetEffectMode(a + b);
    }
    if (tileSpawner_) tileSpawner_->Begin();
    tileRunning_ = true;
    GetMonsterManager()->BeginTracking();
    GetSoulSystem()->Begin();
    if (auto* skills = specialSkills_.get()) {
        skills->UpdateInfo();
        skills->Play();
    }
    coolingTick_ = true;  // replaces an earlier stage's tick
    levelUps_.Dispose();
    levelUps_ = GetSoulSystem()->GetLevelObservable().Subscribe(
        [this](int level) { OnSoulLevelUp(level); });
}

void BattlePlayerSide::Tick(float dt) {
    BattleSideController::Tick(dt);
    if (coolingTick_) TickCooldowns(dt);
    if (tileRunning_ && tileSpawner_) {
        // The refill runs on real time; the battle's step is scaled by the time scale.
        const auto* runtime = eng::Runtime::Current();
        const float scale = runtime ? runtime->time().timeScale() : 1.0f;
        const float real = scale > 0.0f ? dt / scale : 0.0f;
        tileSpawner_->Tick(real, static_cast<float>(user_.GetCreateSpeedRate()), scale);
    }
}

void BattlePlayerSide::TickCooldowns(float dt) {
    for (const auto& monster : team_) monster->AddSummonTime(dt);
}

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
    summonLog_.push_back(monster->GetMonsterIndex());
    return true;
}

void BattlePlayerSide::OnSoulLevelUp(int /*level*/) {
    summonLog_.push_back(-1);
}

void BattlePlayerSide::PlaySound(std::string_view name) {
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed(name);
}

void BattlePlayerSide::DoAction(PlayerSkillKind action) {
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

void BattlePlayerSide::FreezeEnemies() {
    PlaySound("se_frozen");
    auto* other = Battle().GetEnemyController(this);
    auto* manager = other ? other->GetMonsterManager() : nullptr;
    if (!manager) return;
    const float seconds = user_.GetPlayerUpgradeValue(PlayerUpgradeKind::FROZEN_TIME);
    for (const auto& ref : manager->Monsters())
        if (GoMonster* m = ref.get()) m->Frozen(seconds);
}

void BattlePlayerSide::HealOwnMonsters() {
    PlaySound("se_heal");
    auto* player = Battle().player();
    auto* manager = player ? player->GetMonsterManager() : nullptr;
    if (!manager) return;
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
    auto* tornado = object->GetComponent<GoTornado>();
    if (!tornado) tornado = object->AddComponent<GoTornado>();
    if (GoMonster* tower = GetLeaderMonster())
        object->transform()->SetPosition(tower->GetPosition());
    tornado->Init(Battle().GetEnemyController(this));
}

void BattlePlayerSide::StopBattle() {
    BattleSideController::StopBattle();
    coolingTick_ = false;
    tileRunning_ = false;
    if (tileSpawner_) tileSpawner_->Stop();
    if (auto* skills = specialSkills_.get()) skills->Stop();
    GetSoulSystem()->Stop();
}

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
    BattleSideController::ResetForNextStage();
    GetSummonScheduler()->Clear();
    coolingTick_ = false;
    levelUps_.Dispose();
}

std::shared_ptr<MonsterSaveEntry> BattlePlayerSide::FindMonsterEntry(int monsterIndex) const {
    for (const auto& entry : user_.GetMonsterEntries()) {
        const auto& owned = entry ? entry->GetOwnedMonster() : nullptr;
        if (owned && owned->GetMonsterIndex() == monsterIndex) return entry;
    }
    return nullptr;
}

std::vector<std::shared_ptr<MonsterSaveEntry>> BattlePlayerSide::GetMonsterEntries() const {
    return user_.GetMonsterEntries();
}

const std::vector<PlayerEquipItem>& BattlePlayerSide::GetEquipments() const {
    return user_.GetEquipments();
}

bool BattlePlayerSide::CanStillSummon() const {
    if (BattleSideController::CanStillSummon()) return true;
    // The gauge refills by itself: any team monster whose cost the gauge can ever hold will
    // come on the lane again.
    for (const auto& monster : team_)
        if (GameUtil::IsCostWithinSoulMax(monster->GetCost(), user_.GetUpgrades())) return true;
    return false;
}

void BattlePlayerSide::SetSpecialSkillManager(SpecialSkillManager* manager) {
    specialSkills_ = manager;
}

void BattlePlayerSide::SetTileSpawner(std::unique_ptr<TileSpawner> spawner) {
    tileSpawner_ = std::move(spawner);
}

}  // namespace Brevik
