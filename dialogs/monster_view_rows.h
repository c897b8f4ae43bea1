#pragma once
// The rows the monster views share (the detail and the hero detail): one icon row per item
// of the equipment that applies to the monster (summon way None), its skill rows, its
// passive rows (then those later evolutions bring, locked with the count they need) and
// the scroll height that follows the skill and passive rows. Old rows go first.
#include <vector>

#include "player/player_equip_item.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace Brevik {
class MonsterSaveEntry;
class OwnedMonster;
}  // namespace Brevik

namespace Brevik::Dialogs {

struct MonsterViewRoots {
    eng::Transform* equipRoot = nullptr;
    eng::Transform* skillRoot = nullptr;
    eng::RectTransform* scroll = nullptr;
};

// The number of skill and passive rows made.
int BuildMonsterViewRows(const MonsterSaveEntry& entry, const OwnedMonster& monster,
                         const std::vector<PlayerEquipItem>& equipment,
                         const MonsterViewRoots& roots);
// No rows, and the scroll at its base height.
void ClearMonsterViewRows(const MonsterViewRoots& roots);

}  // namespace Brevik::Dialogs
