#include "pvp/dlg_dungeon.h"

#include "platform/reflect/registry.h"

namespace Brevik {

void dlg_dungeon::Reflect(eng::reflect::TypeBuilder<dlg_dungeon>& t) {
    t.Base<Core::Dialog::DialogBase>();
}

void dlg_dungeon::RegisterType() {
    eng::reflect::Registry::Register<dlg_dungeon>("dlg_dungeon");
}

}  // namespace Brevik
