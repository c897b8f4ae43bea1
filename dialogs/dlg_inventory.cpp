#include "dialogs/dlg_inventory.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Dialogs {

void dlg_inventory::Reflect(eng::reflect::TypeBuilder<dlg_inventory>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_inventory::RegisterType() {
    eng::reflect::Registry::Register<dlg_inventory>(kDialogName);
}

void dlg_inventory::SetData() {
    WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Dialogs
