/*
 * Turns the row's type text into its enumeration value; without a row it is NONE.
 */
#include "data/master_views/evolution_entry.h"

#include "data/game_define_enums.h"

namespace Brevik {

void EvolutionEntry::ParseKind() {
    kind_ = row_ ? GameDefine::ParseEnum<GameDefine::EvolutionKind>(row_->Type)
                 : GameDefine::EvolutionKind::NONE;
}

}  // namespace Brevik
