#include "dialogs/dlg_login_bonus.h"

#include <string>

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

void dlg_login_bonus::Reflect(eng::reflect::TypeBuilder<dlg_login_bonus>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_map", &dlg_login_bonus::txt_map, eng::reflect::Bind("txt_map"))
        .Field("txt_day", &dlg_login_bonus::txt_day, eng::reflect::Bind("txt_day"));
}

void dlg_login_bonus::RegisterType() {
    eng::reflect::Registry::Register<dlg_login_bonus>(kDialogName);
}

void dlg_login_bonus::SetData(int map, int day, bool flag) {
    WireCloseButton(*this);
    Util::UiBinder::BindComponents(*this);
    map_ = map;
    day_ = day;
    flag_ = flag;
    Util::UiUtil::SetText(txt_map.get(), "MAP " + std::to_string(map));
    Util::UiUtil::SetText(txt_day.get(), "DAY " + std::to_string(day));
}

}  // namespace Brevik::Dialogs
