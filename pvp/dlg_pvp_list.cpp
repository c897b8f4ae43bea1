#include "pvp/dlg_pvp_list.h"

#include "platform/reflect/registry.h"

namespace Brevik {

void dlg_pvp_list::Reflect(eng::reflect::TypeBuilder<dlg_pvp_list>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_pvp_list::RegisterType() {
    eng::reflect::Registry::Register<dlg_pvp_list>("dlg_pvp_list");
}

}  // namespace Brevik
