/*
 * Registers the defence map list by its dialog name and adds no reflected fields of its own.
 */
#include "pvp/dlg_defence_battle.h"

#include "platform/reflect/registry.h"

namespace Brevik {

void dlg_defence_battle::Reflect(eng::reflect::TypeBuilder<dlg_defence_battle>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_defence_battle::RegisterType() {
    eng::reflect::Registry::Register<dlg_defence_battle>("dlg_defence_battle");
}

}  // namespace Brevik
