#include "dialogs/dlg_get_treasure.h"

#include <string>

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_get_treasure::Reflect(eng::reflect::TypeBuilder<dlg_get_treasure>& t) {
    t.Base<Core::Dialog::DialogBase>().Field("txt_stars", &dlg_get_treasure::txt_stars,
                                             Bind("txt_stars", true, false));
}

void dlg_get_treasure::RegisterType() {
    eng::reflect::Registry::Register<dlg_get_treasure>("dlg_get_treasure");
}

void dlg_get_treasure::SetData(int stars) {
    Util::UiBinder::BindComponents(*this);
    stars_ = stars;
    Util::UiUtil::SetText(txt_stars.get(), std::string(static_cast<std::size_t>(stars), '*'));
}

}  // namespace Brevik::Dialogs
