/*
 * Sets up the soul random box dialog: each SetData call wires the close button again and adds one
 * to the fill count.
 */
#include "shop/dlg_random_soul.h"

#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"

namespace Brevik::Shop {

void dlg_random_soul::Reflect(eng::reflect::TypeBuilder<dlg_random_soul>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_random_soul::RegisterType() {
    eng::reflect::Registry::Register<dlg_random_soul>(kDialogName);
}

void dlg_random_soul::SetData() {
    Dialogs::WireCloseButton(*this);
    ++fills_;
}

}  // namespace Brevik::Shop
