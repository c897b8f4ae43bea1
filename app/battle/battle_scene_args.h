#pragma once
// BattleSceneArgs: the argument of the battle scene (and of the loading scene on its way
// there). Only NORMAL reads id (map number) and subId (stage number); the other modes take
// their stage or opponent from the mode's own state.
#include "battle/battle_define.h"

namespace Brevik {

struct BattleSceneArgs {
    GameDefine::BattleMode mode = GameDefine::BattleMode::NORMAL;
    int id = 0;
    int subId = 0;
    // The battle's seed; 0 draws one (the headless harness gives its scenario's).
    int seed = 0;
};

// The seed of every battle of a run whose arguments carry none (a scripted run's --seed), a
// service of the run; 0: each draws its own.
struct BattleSeedSetting {
    int seed = 0;
};

}  // namespace Brevik
