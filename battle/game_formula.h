#pragma once
// GameFormula: the stat, damage, upgrade and price formulas of the game. One instance,
// held by the game-wide context; constructing it has no effects.
#include <vector>

#include "data/game_define.h"

namespace Brevik {

class GameFormula {
  public:
    GameFormula() = default;

    // Linear from `from` at level 1 to `to` at maxLevel, rounded down (level clamped into
    // the range; maxLevel 1 or less gives `from`).
    static int LerpByLevel(int level, int maxLevel, int from, int to);

    // The coins of the furthest story stage reached, times the rate, rounded to the
    // nearest (halves to even), cut down to a multiple of 10 when roundToTens is set.
    // Without a story map for the reached map it takes the map before it, then map 1 (for
    // map numbers up to 0) or the last story map at the last stage of its group; 0 when
    // the master data has no story map at all.
    int GetStageGold(float rate, bool roundToTens) const;
};

}  // namespace Brevik
