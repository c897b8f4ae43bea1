#include "dialogs/dlg_player_equip.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Dialogs {

void dlg_player_equip::Reflect(eng::reflect::TypeBuilder<dlg_player_equip>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_player_equip::RegisterType() {
    eng::reflect::Registry::Register<dlg_player_equip>(kDialogName);
}

void dlg_player_equip::SetData() {
    WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Dialogs
