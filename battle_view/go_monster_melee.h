#pragma once
// GoMonsterMelee: a melee monster's actor; it behaves exactly as GoMonster.
#include "battle_view/go_monster.h"

namespace Brevik {

class GoMonsterMelee final : public GoMonster {};

}  // namespace Brevik
