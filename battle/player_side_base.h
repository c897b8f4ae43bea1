#pragma once
// PlayerSideBase: what the two player sides share (the local player's and the computer-run
// opponent's): the host object, the tile spawner, the team's summon modifiers, the flat
// upgrade-level bonus, the per-frame cool-time tick and the tile refill tick.
// - Timed work runs in Tick in game time; the tile refill turns it back into real time
//   (the step divided by the time scale), times the side's create-speed rate.
// - The tile spawner hears the deaths of both sides, rolled on the battle's rules stream.
#include <memory>
#include <vector>

#include "battle/battle_side_controller.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
}

namespace Brevik {

class StageGroupProgress;
class TileSpawner;

class PlayerSideBase : public BattleSideController {
  public:
    ~PlayerSideBase() override;

    TileSpawner* GetTileSpawner() const { return tileSpawner_.get(); }
    void SetTileSpawner(std::unique_ptr<TileSpawner> spawner);
    eng::GameObject* GetHostObject() const { return host_.get(); }

    // Flat attack and HP bonus of a total upgrade level.
    void ApplyUpgradeLevel(int totalLevel);
    // Every frame while the battle runs: the team's summon timers.
    void TickCooldowns(float dt);
    void Tick(float dt) override;

  protected:
    PlayerSideBase(BattleMain& battle, eng::Vector3 root);

    // The host object "plain_mono_player" under the battle's world root.
    void CreateHost();
    // The team whose summon timers this side runs.
    void SetSummonTeam(std::vector<std::shared_ptr<OwnedMonster>> team);
    // Battle cost and cool time of each team monster from the side's treasures, its
    // MONSTER_COOLTIME upgrade value and its equipment; each starts ready.
    void ApplySummonModifiers(const StageGroupProgress& progress, float coolTimeUpgradeValue,
                              const std::vector<PlayerEquipItem>& equipment);
    // BeginBattle's share: the spawner running and hearing both sides, the cool-time tick.
    void BeginTimedWork();
    // StopBattle's share: both ticks off, the spawner stopped.
    void StopTimedWork();
    // ResetForNextStage's share: the cool-time tick off until the next BeginBattle.
    void PauseCooldowns() { coolingTick_ = false; }
    // 3, 2 or 1 from the side's time items.
    virtual float CreateSpeedRate() const { return 1.0f; }

    std::unique_ptr<TileSpawner> tileSpawner_;

  private:
    eng::Ref<eng::GameObject> host_;
    std::vector<std::shared_ptr<OwnedMonster>> summonTeam_;
    bool coolingTick_ = false;
    bool tileRunning_ = false;
};

}  // namespace Brevik
