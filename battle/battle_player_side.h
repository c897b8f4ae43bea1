#pragma once
// BattlePlayerSide: the side of the person holding the phone, in every mode. Built from the
// player's saved data: team, equipment, upgrades and treasures. Owns the board's order
// queue, the soul gauge and the merge board's tile spawner; summons a team slot when its
// button is pressed, runs the special-skill actions and turns its tower's fall into a
// defeat (or a clear when it is not the driver's player side).
// - Timed work (cool times, the tile refill) runs in Tick, in game time, so the battle
//   speed and a paused battle move it with everything else.
// - The summon log holds the monster index of every summon made through SummonSlot and -1
//   for each soul level-up, in the order they happen.
#include <memory>
#include <string_view>
#include <vector>

#include "battle/battle_soul_gauge.h"
#include "battle/player_side_base.h"
#include "platform/core/ref.h"
#include "platform/rx/subscription.h"
#include "player/treasure_progress.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Brevik {

class SpecialSkillManager;
class StageGroupProgress;
class TileSpawner;
class UserData;

class BattlePlayerSide final : public PlayerSideBase, public BattleSlotSummoner {
  public:
    // `user` must outlive the side (the player data of the run). The queue root is the
    // board queue's object ("MainCanvas/bottom_ui_root/summon_board/queue"); the roots may
    // be null headless.
    BattlePlayerSide(BattleMain& battle, const UserData& user, const StageGroupProgress& progress,
                     std::vector<std::shared_ptr<OwnedMonster>> team, eng::Transform* queueRoot,
                     eng::Vector3 root, eng::Transform* specialSkillRoot, eng::Transform* buffRoot);
    ~BattlePlayerSide() override;

    int GetTreasurePointSum(TreasureKind kind) const override;
    float GetTreasureRateSum(TreasureKind kind) const override;
    int ApplyTreasureBonus(TreasureKind kind, int value) const override;
    void DoAction(GameDefine::PlayerSkillKind action) override;
    void BeginBattle() override;
    bool SummonSlot(int index) override;
    bool TrySummon(int index) { return SummonSlot(index); }
    void StopBattle() override;
    void OnTowerDestroyed() override;
    void ResetForNextStage() override;
    std::shared_ptr<MonsterSaveEntry> FindMonsterEntry(int monsterIndex) const override;
    std::vector<std::shared_ptr<MonsterSaveEntry>> GetMonsterEntries() const override;
    const std::vector<PlayerEquipItem>& GetEquipments() const override;
    // A team monster still able to go on the lane keeps the side in play.
    bool CanStillSummon() const override;
    void Tick(float dt) override;

    void FreezeEnemies();
    void HealOwnMonsters();
    void CastTornado();
    void OnSoulLevelUp(int level);
    // The spawner's limit, refill time and death chance from the player's upgrades now.
    void RefreshTileSpawner();
    // The skill buttons' manager, on the special-skill root (none without a root).
    SpecialSkillManager* GetSpecialSkillManager() const { return specialSkills_.get(); }
    void SetSpecialSkillManager(SpecialSkillManager* manager);
    const std::vector<int>& GetSummonLog() const { return summonLog_; }
    const std::vector<std::shared_ptr<OwnedMonster>>& GetTeam() const { return team_; }
    eng::Transform* GetBuffRoot() const { return buffRoot_; }
    const TreasureProgressSummary& GetTreasureSummary() const { return treasures_; }

  protected:
    float CreateSpeedRate() const override;

  private:
    static void PlaySound(std::string_view name);

    const UserData& user_;
    eng::Ref<SpecialSkillManager> specialSkills_;
    TreasureProgressSummary treasures_;
    std::vector<int> summonLog_;
    eng::Transform* buffRoot_;
    std::vector<std::shared_ptr<OwnedMonster>> team_;
    eng::rx::Subscription levelUps_;
    eng::rx::Subscription upgradeChanges_;
};

}  // namespace Brevik
