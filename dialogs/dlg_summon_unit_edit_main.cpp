#include "dialogs/dlg_summon_unit_edit_main.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Dialogs {

void dlg_summon_unit_edit_main::Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_main>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_summon_unit_edit_main::RegisterType() {
    eng::reflect::Registry::Register<dlg_summon_unit_edit_main>(kDialogName);
}

void dlg_summon_unit_edit_main::SetData() {
    WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Dialogs
