#include "shop/dlg_random.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Shop {

void dlg_random::Reflect(eng::reflect::TypeBuilder<dlg_random>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_random::RegisterType() {
    eng::reflect::Registry::Register<dlg_random>(kDialogName);
}

void dlg_random::SetData() {
    Dialogs::WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Shop
