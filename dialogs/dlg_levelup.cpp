#include "dialogs/dlg_levelup.h"

#include <string>

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_levelup::Reflect(eng::reflect::TypeBuilder<dlg_levelup>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_level", &dlg_levelup::txt_level, Bind("txt_level", true, false))
        .Field("txt_stamina", &dlg_levelup::txt_stamina, Bind("txt_stamina", true, false));
}

void dlg_levelup::RegisterType() {
    eng::reflect::Registry::Register<dlg_levelup>("dlg_levelup");
}

void dlg_levelup::SetData(int level, int previousMaxStamina, int maxStamina) {
    Util::UiBinder::BindComponents(*this);
    level_ = level;
    previous_ = previousMaxStamina;
    max_ = maxStamina;
    Util::UiUtil::SetText(txt_level.get(), std::to_string(level));
    Util::UiUtil::SetText(txt_stamina.get(),
                          std::to_string(previousMaxStamina) + " > " + std::to_string(maxStamina));
}

}  // namespace Brevik::Dialogs
