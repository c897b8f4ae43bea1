#include "battle/harness/battle_driver_port.h"

namespace Brevik {

// Not connected yet: the harness reports "battle driver not available" for valid scenarios.
std::unique_ptr<BattleDriverPort> MakeBattleDriverPort() {
    return nullptr;
}

}  // namespace Brevik
