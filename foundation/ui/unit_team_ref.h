#pragma once
// UnitTeamRef: the cell data of the summon-deck carousel, one of the player's teams. It
// refers to the team rather than copying it, so a page shows the team's edits; the team
// stays the player's and must outlive the carousel's data.
#include "player/unit_slot_list.h"

namespace Brevik::Util {

class UnitTeamRef {
  public:
    explicit UnitTeamRef(UnitSlotList& team) : Team(&team) {}

    UnitSlotList* Team;
};

}  // namespace Brevik::Util
