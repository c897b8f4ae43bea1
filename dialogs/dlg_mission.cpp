#include "dialogs/dlg_mission.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Dialogs {

void dlg_mission::Reflect(eng::reflect::TypeBuilder<dlg_mission>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_mission::RegisterType() {
    eng::reflect::Registry::Register<dlg_mission>(kDialogName);
}

void dlg_mission::SetData() {
    WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Dialogs
