#include "pvp/battle_lobby_dialog.h"

#include "battle/battle_main.h"

namespace Brevik {

void BattleLobbyDialog::LeaveBattle() {
    if (auto* battle = BattleMain::Instance()) battle->Clear();
    Close(false);
}

}  // namespace Brevik
