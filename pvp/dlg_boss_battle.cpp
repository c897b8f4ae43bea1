#include "pvp/dlg_boss_battle.h"

#include "platform/reflect/registry.h"

namespace Brevik {

void dlg_boss_battle::Reflect(eng::reflect::TypeBuilder<dlg_boss_battle>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_boss_battle::RegisterType() {
    eng::reflect::Registry::Register<dlg_boss_battle>("dlg_boss_battle");
}

}  // namespace Brevik
