#include "battle_view/battle_status_report.h"

#include "battle/monster_manager.h"
#include "battle_view/go_monster.h"

namespace Brevik {

void BattleStatusReport::Init(MonsterManager* player, MonsterManager* enemy) {
    subscriptions_.clear();
    Reset();
    MonsterManager* managers[2] = {player, enemy};
    for (int side = 0; side < 2; ++side) {
        if (!managers[side]) continue;
        subscriptions_.push_back(
            managers[side]->GetSpawnObservable().Subscribe([this, side](GoMonster* m) {
                if (m && !m->IsTower()) ++spawns_[side];
            }));
        subscriptions_.push_back(
            managers[side]->GetDeathObservable().Subscribe([this, side](GoMonster* m) {
                if (m && !m->IsTower()) ++kills_[1 - side];
            }));
    }
}

void BattleStatusReport::Reset() {
    spawns_[0] = spawns_[1] = 0;
    kills_[0] = kills_[1] = 0;
}

}  // namespace Brevik
