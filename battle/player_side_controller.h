#pragma once
// PlayerSideController: the enemy side of PVP and dungeon battles: another player's team,
// rebuilt from that player's saved profile and played by the computer. Its tower's fall is
// the local player's victory.
// - The difficulty's row gives the attack and HP factors and the soul speed; without a row
//   the factors and the speed are 1 (the gauge always fills). A dungeon battle reads the
//   row's dungeon speed on its own copy: the shared difficulty state never changes.
// - The summoner (every 0.1 s of game time) works through a summon order: the profile's
//   order first, then the rest by cost. Only monsters the gauge can ever pay take part;
//   an order place naming no such monster is dropped (logged), and an empty order ends the
//   summoner (logged). Up to AI_EMERGENCY_COUNT extra summons of the cheapest ready
//   monster come when the local front passes AI_EMERGENCY_DISTANCE_RATE of the lane with
//   only this tower left.
#include <memory>
#include <vector>

#include "battle/player_side_base.h"
#include "data/tile_record.h"
#include "platform/core/ref.h"
#include "player/pvp_difficulty_state.h"
#include "player/saved_item_records.h"
#include "player/treasure_progress.h"

namespace eng {
class GameObject;
}

namespace Brevik {

class StageGroupProgress;
class TileSpawner;
struct PvpOpponentSnapshot;

class PlayerSideController final : public PlayerSideBase {
  public:
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kFreezeSeconds = 5.0f;

    PlayerSideController(BattleMain& battle, const StageGroupProgress& progress, eng::Vector3 root,
                         std::vector<std::shared_ptr<MonsterSaveEntry>> team,
                         std::vector<PlayerEquipItem> equipment, std::vector<ItemAmount> upgrades,
                         std::vector<std::shared_ptr<const TreasureProgress>> treasures,
                         std::vector<int> summonOrder, GameDefine::PvpDifficultyLevel difficulty,
                         std::vector<TileRecord> tileRecords);
    ~PlayerSideController() override;

    // The side of an opponent snapshot (its monsters already checked). Upgrade, treasure,
    // equipment and order entries that do not read are dropped, each logged; an upgrade
    // level past the upgrade's MaxLevel is read as that level (logged).
    static std::unique_ptr<PlayerSideController> FromSnapshot(
        BattleMain& battle, const StageGroupProgress& progress, eng::Vector3 root,
        const PvpOpponentSnapshot& snapshot, GameDefine::PvpDifficultyLevel difficulty,
        std::vector<TileRecord> tileRecords);

    int GetTreasurePointSum(TreasureKind kind) const override;
    float GetTreasureRateSum(TreasureKind kind) const override;
    int ApplyTreasureBonus(TreasureKind kind, int value) const override;
    void DoAction(GameDefine::PlayerSkillKind action) override;
    void BeginBattle() override;
    bool SummonSlot(int) override { return false; }
    void StopBattle() override;
    void OnTowerDestroyed() override;
    void ResetForNextStage() override;
    std::shared_ptr<MonsterSaveEntry> FindMonsterEntry(int monsterIndex) const override;
    std::vector<std::shared_ptr<MonsterSaveEntry>> GetMonsterEntries() const override {
        return team_;
    }
    const std::vector<PlayerEquipItem>& GetEquipments() const override { return equipment_; }
    bool IsComputerSide() const override { return true; }
    // While a team monster the gauge can pay is left, the side will summon again.
    bool CanStillSummon() const override;
    void Tick(float dt) override;

    int GetUpgradeLevel(GameDefine::PlayerUpgradeKind kind) const;
    float GetUpgradeValue(GameDefine::PlayerUpgradeKind kind) const;
    void FreezeEnemies();

    const PvpDifficultyState& GetDifficultyState() const { return difficulty_; }
    const std::vector<TileRecord>& GetTileRecords() const { return tileRecords_; }
    // The summoner's view, for the screen and tests.
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& GetEligible() const { return eligible_; }
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& GetSummonOrderList() const {
        return order_;
    }
    int GetEmergencySummons() const { return emergencies_; }
    bool IsSummonerRunning() const { return summoning_; }

  private:
    void BuildSummonOrder();
    void SummonStep();
    bool Spawn(const std::shared_ptr<MonsterSaveEntry>& entry);

    std::vector<ItemAmount> upgrades_;
    std::vector<PlayerEquipItem> equipment_;
    std::vector<int> summonOrder_;
    std::vector<TileRecord> tileRecords_;
    TreasureProgressSummary treasures_;
    std::vector<std::shared_ptr<MonsterSaveEntry>> team_;
    GameDefine::PvpDifficultyLevel level_;
    PvpDifficultyState difficulty_;

    std::vector<std::shared_ptr<MonsterSaveEntry>> eligible_;
    std::vector<std::shared_ptr<MonsterSaveEntry>> order_;
    bool summoning_ = false;
    float stepWait_ = 0.0f;
    int position_ = 0;
    std::shared_ptr<MonsterSaveEntry> next_;
    int emergencies_ = 0;
    float emergencyRate_ = 0.8f;
    int emergencyCount_ = 3;
};

}  // namespace Brevik
