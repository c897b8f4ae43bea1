#pragma once
// BattleSoulGauge: what the battle screen reads and does of a side's soul gauge (the soul
// system): current souls, maximum, level-up. The driver hands the local side's gauge over.
namespace Brevik {

class SoulSystem;

class BattleSoulGauge {
  public:
    virtual ~BattleSoulGauge() = default;
    virtual float GetSouls() const = 0;
    virtual int GetMaxSouls() const = 0;
    virtual bool IsMaxLevel() const = 0;
    // Enough souls for the current level's cost and a level below the last.
    virtual bool CanLevelUp() const = 0;
    // Pays the cost and raises the level; false (nothing changed) when it cannot.
    virtual bool LevelUp() = 0;
    // The soul system behind the gauge (its level, costs and level stream); none by default.
    virtual SoulSystem* GetSoulSystem() const { return nullptr; }
};

// The summon entry of a side's team slot (BattleSideController.SummonSlot).
class BattleSlotSummoner {
  public:
    virtual ~BattleSlotSummoner() = default;
    virtual bool SummonSlot(int index) = 0;
};

}  // namespace Brevik
