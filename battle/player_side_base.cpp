/*
 * Shared groundwork of a player side: it owns the host object and the tile spawner, sets battle
 * cost and cool time on the summon team, and advances the timed work each frame. A derived side
 * sets the team first and the summon modifiers after it, then switches the timed work on with
 * BeginTimedWork and off with StopTimedWork. Tick reads the two flags these set, so cool times and
 * the tile refill can stop separately.
 */
#include "battle/player_side_base.h"

#include "battle/battle_main.h"
#include "battle/game_formula.h"
#include "battle/monster_manager.h"
#include "battle/stage_group_progress.h"
#include "battle/tile_spawner.h"
#include "data/game_context.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

using GameDefine::TreasureEffectType;

PlayerSideBase::PlayerSideBase(BattleMain& battle, eng::Vector3 root)
    : BattleSideController(battle, root) {}

PlayerSideBase::~PlayerSideBase() {
    // The reference can be null by now, if no host was created or it is already gone.
    if (auto* host = host_.get()) eng::Object::Destroy(host);
}

void PlayerSideBase::SetTileSpawner(std::unique_ptr<TileSpawner> spawner) {
    tileSpawner_ = std::move(spawner);
}

void PlayerSideBase::CreateHost() {
    host_ = eng::GameObject::Create("plain_mono_player", Battle().WorldRoot());
}

void PlayerSideBase::SetSummonTeam(std::vector<std::shared_ptr<OwnedMonster>> team) {
    summonTeam_ = std::move(team);
}

// Works on the team given to SetSummonTeam, so that call must come first. A soul rate of 1.0 with
// a treasure rate of 0.1 gives a cost rate of 0.9; a treasure cool rate of 0.05 with an upgrade
// value of 10 gives 0.15, to which each monster adds its own reduction from equipment.
void PlayerSideBase::ApplySummonModifiers(const StageGroupProgress& progress,
                                          float coolTimeUpgradeValue,
                                          const std::vector<PlayerEquipItem>& equipment) {
    const float costRate =
        progress.GetSoulRate() - GetTreasureRateSum(TreasureEffectType::MONSTER_COST);
    const int costReduction = GetTreasurePointSum(TreasureEffectType::MONSTER_COST);
    const float coolRate =
        GetTreasureRateSum(TreasureEffectType::MONSTER_COOLTIME) + 0.01f * coolTimeUpgradeValue;
    const int coolPoints = GetTreasurePointSum(TreasureEffectType::MONSTER_COOLTIME);
    for (const auto& monster : summonTeam_) {
        const MonsterStat stat(*monster, equipment, GameDefine::SummonOrigin::None, 0, 0);
        // Starts ready: the timer begins at the full cool time.
        monster->ApplySummonModifiers(costRate, costReduction, coolRate + stat.GetCooltimeReduce(),
                                      coolPoints);
    }
}

void PlayerSideBase::ApplyUpgradeLevel(int totalLevel) {
    const auto& formula = GameContext::GameFormula();
    SetAttackBonus(formula.GetUpgradeAttackBonus(totalLevel));
    SetHpBonus(formula.GetUpgradeHpBonus(totalLevel));
}

void PlayerSideBase::BeginTimedWork() {
    if (tileSpawner_) {
        MonsterManager* own = GetMonsterManager();
        MonsterManager* other = Battle().GetEnemyMonsterManager(own);
        // Both managers are passed only when they exist and differ; otherwise the spawner starts
        // without any monsters to listen to.
        if (own && other && other != own)
            tileSpawner_->Begin(*own, *other, Battle().Random());
        else
            tileSpawner_->Begin();
    }
    tileRunning_ = true;
    coolingTick_ = true;  // replaces an earlier stage's tick
}

void PlayerSideBase::StopTimedWork() {
    coolingTick_ = false;
    tileRunning_ = false;
    if (tileSpawner_) tileSpawner_->Stop();
}

// Advances the timers whether or not coolingTick_ is set; the flag is tested in Tick.
void PlayerSideBase::TickCooldowns(float dt) {
    for (const auto& monster : summonTeam_) monster->AddSummonTime(dt);
}

void PlayerSideBase::Tick(float dt) {
    BattleSideController::Tick(dt);
    if (coolingTick_) TickCooldowns(dt);
    if (tileRunning_ && tileSpawner_) {
        // The refill runs on real time; the battle's step is scaled by the time scale.
        const auto* runtime = eng::Runtime::Current();
        const float scale = runtime ? runtime->time().timeScale() : 1.0f;
        // Undoes the time scale: a step of 0.032 at scale 2 is 0.016 of real time. A scale of 0
        // gives 0 instead of a division by zero.
        const float real = scale > 0.0f ? dt / scale : 0.0f;
        tileSpawner_->Tick(real, CreateSpeedRate(), scale);
    }
}

}  // namespace Brevik
