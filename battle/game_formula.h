#pragma once
// GameFormula: the stat, damage, upgrade and price formulas of the game. One instance,
// held by the game-wide context; constructing it has no effects. Tunable numbers come
// from the game constants with their defaults.
#include <memory>
#include <vector>

#include "data/game_define.h"
#include "player/upgrade_value_source.h"

namespace Brevik {

class ItemAmount;
class MasterDatabase;
class MonsterSaveEntry;

class GameFormula : public IUpgradeValueSource {
  public:
    GameFormula() = default;
    // Over the given master data instead of GameContext's (tools, tests).
    explicit GameFormula(const MasterDatabase& database) : database_(&database) {}

    // Linear from `from` at level 1 to `to` at maxLevel, rounded down (level clamped into
    // the range; maxLevel 1 or less gives `from`).
    static int LerpByLevel(int level, int maxLevel, int from, int to);

    // The coins of the furthest story stage reached, times the rate, rounded to the
    // nearest (halves to even), cut down to a multiple of 10 when roundToTens is set.
    // Without a story map for the reached map it takes the map before it, then map 1 (for
    // map numbers up to 0) or the last story map at the last stage of its group; 0 when
    // the master data has no story map at all.
    int GetStageGold(float rate, bool roundToTens) const;

    // The effect of an upgrade at a level: the CommonTable list entry of level - 1 (its
    // last entry past its end) when the row names a list, else StartValue + UpgradeValue x
    // (level - 1); levels below 1 count as 1; 0 without a PlayerUpgrade row.
    float GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind kind, int level) const override;
    // The same at the level the list holds for the kind.
    float GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind kind,
                                  const std::vector<ItemAmount>& upgrades) const;
    // The level of the first entry of the kind; 1 when the list has none.
    static int GetUpgradeLevel(GameDefine::PlayerUpgradeKind kind,
                               const std::vector<ItemAmount>& upgrades);
    // The sum of the monsters' total levels, within 0..MAX_TOTAL_UPGRADE_LEVEL (10000).
    int GetTotalUpgradeLevel(const std::vector<std::shared_ptr<MonsterSaveEntry>>& monsters) const;
    // round(UPGRADE_LEVEL_ATK_BONUS_FACTOR (1) x total level), halves to even.
    int GetUpgradeAttackBonus(int totalLevel) const;
    // round(UPGRADE_LEVEL_HP_BONUS_FACTOR (2) x total level), halves to even.
    int GetUpgradeHpBonus(int totalLevel) const;

  private:
    const MasterDatabase& Database() const;

    const MasterDatabase* database_ = nullptr;
};

}  // namespace Brevik
