#pragma once
// BattleSideController: what every battle side owns (tower actor, summon scheduler, monster
// manager, soul system, tower record, stat rates and flat bonuses) and the virtual
// operations through which the driver, the manager and the schedulers reach a side
// without knowing its kind. The manager asks the side what it is (IsEnemyStageSide,
// IsComputerSide, CanStillSummon) instead of casting. Derived sides come with the modes.
#include <memory>
#include <vector>

#include "battle/battle_define.h"
#include "data/game_define.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace Brevik {

class BattleMain;
class GoMonster;
class MonsterManager;
class MonsterSaveEntry;
class OwnedMonster;
class PlayerEquipItem;
class SoulSystem;
class SummonScheduler;

class BattleSideController {
  public:
    using TreasureKind = GameDefine::TreasureEffectType;

    BattleSideController(BattleMain& battle, eng::Vector3 root);
    virtual ~BattleSideController();
    BattleSideController(const BattleSideController&) = delete;
    BattleSideController& operator=(const BattleSideController&) = delete;

    BattleMain& Battle() const { return battle_; }
    GoMonster* GetLeaderMonster() const { return tower_.get(); }
    void SetLeaderMonster(GoMonster* tower);
    SummonScheduler* GetSummonScheduler() const { return scheduler_.get(); }
    void SetSummonScheduler(std::unique_ptr<SummonScheduler> s);
    MonsterManager* GetMonsterManager() const { return manager_.get(); }
    void SetMonsterManager(std::unique_ptr<MonsterManager> m);
    eng::Vector3 GetRoot() const { return root_; }
    const std::shared_ptr<OwnedMonster>& GetTowerOwnedMonster() const { return towerMonster_; }
    void SetTowerOwnedMonster(std::shared_ptr<OwnedMonster> m) { towerMonster_ = std::move(m); }
    float GetAttackRate() const { return attackRate_; }
    void SetAttackRate(float rate) { attackRate_ = rate; }
    float GetHpRate() const { return hpRate_; }
    void SetHpRate(float rate) { hpRate_ = rate; }
    SoulSystem* GetSoulSystem() const { return soul_.get(); }
    void SetSoulSystem(std::unique_ptr<SoulSystem> s);

    virtual int GetTreasurePointSum(TreasureKind kind) const = 0;
    virtual float GetTreasureRateSum(TreasureKind kind) const = 0;
    virtual int ApplyTreasureBonus(TreasureKind kind, int value) const = 0;
    virtual void Setup(std::unique_ptr<SoulSystem> soul, std::unique_ptr<SummonScheduler> scheduler,
                       std::unique_ptr<MonsterManager> manager,
                       std::shared_ptr<OwnedMonster> towerMonster);
    virtual void DoAction(GameDefine::PlayerSkillKind /*action*/) {}
    virtual void BeginBattle();
    virtual bool SummonSlot(int index) = 0;
    virtual void StopBattle();
    virtual void OnTowerDestroyed();
    virtual void ResetForNextStage();
    virtual void SpawnTower(bool bossMode);
    virtual std::shared_ptr<MonsterSaveEntry> FindMonsterEntry(int monsterIndex) const = 0;
    virtual std::vector<std::shared_ptr<MonsterSaveEntry>> GetMonsterEntries() const = 0;
    virtual const std::vector<PlayerEquipItem>& GetEquipments() const = 0;
    void SetAttackBonus(int value) { attackBonus_ = value; }
    int GetAttackBonus() const { return attackBonus_; }
    void SetHpBonus(int value) { hpBonus_ = value; }
    int GetHpBonus() const { return hpBonus_; }

    // What the side is, for the shared rules.
    virtual bool IsEnemyStageSide() const { return false; }
    virtual bool IsComputerSide() const { return false; }
    // Whether the side may still put a monster on the lane: by default, orders waiting.
    virtual bool CanStillSummon() const;
    // Once a frame (game time): the soul gauge, then the summon scheduler.
    virtual void Tick(float dt);

    // Distance along the lane (x only).
    static float LaneDistance(eng::Vector3 a, eng::Vector3 b);
    // How far the other side's front monster has come: 0 at its own tower, 1 at this side's
    // tower; 0 without both towers and a front.
    float OtherFrontAdvanceRatio() const;

  private:
    BattleMain& battle_;
    eng::Ref<GoMonster> tower_;
    std::unique_ptr<SummonScheduler> scheduler_;
    std::unique_ptr<MonsterManager> manager_;
    eng::Vector3 root_;
    std::shared_ptr<OwnedMonster> towerMonster_;
    float attackRate_ = 1.0f;
    float hpRate_ = 1.0f;
    std::unique_ptr<SoulSystem> soul_;
    int attackBonus_ = 0;
    int hpBonus_ = 0;
    bool running_ = false;
};

}  // namespace Brevik
