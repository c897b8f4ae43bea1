#include "pvp/dlg_boss_battle.h"

#include "battle/battle_main.h"
#include "platform/reflect/registry.h"

namespace Brevik {

void dlg_boss_battle::Reflect(eng::reflect::TypeBuilder<dlg_boss_battle>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_boss_battle::RegisterType() {
    eng::reflect::Registry::Register<dlg_boss_battle>("dlg_boss_battle");
}

void dlg_boss_battle::LeaveBattle() {
    if (auto* battle = BattleMain::Instance()) battle->Clear();
    Close(false);
}

}  // namespace Brevik
