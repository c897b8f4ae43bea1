#pragma once
// BattleStatusReport: the running count of each side's monsters on the lane (towers not
// counted) and of each side's kills, shown on the battle screen. Follows the two monster
// managers' spawn and death streams; Reset starts a new stage at 0.
#include <vector>

#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subscription.h"

namespace Brevik {

class MonsterManager;

class BattleStatusReport : public eng::MonoBehaviour {
  public:
    void Init(MonsterManager* player, MonsterManager* enemy);
    void Reset();

    int PlayerSpawns() const { return spawns_[0]; }
    int EnemySpawns() const { return spawns_[1]; }
    // Kills made by each side (deaths on the other side).
    int PlayerKills() const { return kills_[0]; }
    int EnemyKills() const { return kills_[1]; }

  private:
    std::vector<eng::rx::Subscription> subscriptions_;
    int spawns_[2] = {0, 0};
    int kills_[2] = {0, 0};
};

}  // namespace Brevik
