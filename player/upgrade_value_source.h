#pragma once
// What the player data needs of the upgrade formulas: the effect value of an upgrade kind at
// a level. GameFormula (battle rules) implements it; the player data sees only this.
#include "data/game_define.h"

namespace Brevik {

class IUpgradeValueSource {
  public:
    virtual ~IUpgradeValueSource() = default;
    virtual float GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind kind, int level) const = 0;
};

}  // namespace Brevik
