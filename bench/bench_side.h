/*
 * Gives a battle two sides that need no player data. The constructor hands the working parts to
 * the base class through Setup, and the overrides then answer its questions with zero, false, null
 * or an empty list. What fights on a side is therefore what the benchmark spawns through its
 * monster manager.
 */
#pragma once
// A battle side for the benchmarks: a golem tower, a soul system and a monster manager,
// no treasures, equipment or saved monsters, summoning nothing by itself.
#include <memory>
#include <vector>

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/virtual_summon_scheduler.h"
#include "data/master_database.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik::bench {

class BenchSide final : public BattleSideController {
  public:
    BenchSide(BattleMain& battle, eng::Vector3 root) : BattleSideController(battle, root) {
        // The database comes from the battle, so Configure has to run on the battle before a side
        // is built.
        const auto& db = battle.Database();
        Setup(std::make_unique<SoulSystem>(db, TreasureProgressSummary{}, 1, 1, 1, 0),
              std::make_unique<VirtualSummonScheduler>(this, 50.0f),
              std::make_unique<MonsterManager>(this, battle),
              std::make_shared<OwnedMonster>(db, "mon_golem", 1, 0, 0));
    }
    int GetTreasurePointSum(TreasureKind) const override { return 0; }
    float GetTreasureRateSum(TreasureKind) const override { return 0.0f; }
    int ApplyTreasureBonus(TreasureKind, int) const override { return 0; }
    bool SummonSlot(int) override { return false; }
    std::shared_ptr<MonsterSaveEntry> FindMonsterEntry(int) const override { return nullptr; }
    std::vector<std::shared_ptr<MonsterSaveEntry>> GetMonsterEntries() const override { return {}; }
    const std::vector<PlayerEquipItem>& GetEquipments() const override { return equipment_; }

  private:
    // Stays empty; it exists because GetEquipments returns a reference, which needs an object that
    // lives as long as the side.
    std::vector<PlayerEquipItem> equipment_;
};

}  // namespace Brevik::bench
