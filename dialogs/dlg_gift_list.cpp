#include "dialogs/dlg_gift_list.h"

#include <string>
#include <utility>

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

void dlg_gift_list::Reflect(eng::reflect::TypeBuilder<dlg_gift_list>& t) {
    t.Base<Core::Dialog::DialogBase>().Field("txt_count", &dlg_gift_list::txt_count,
                                             eng::reflect::Bind("txt_count"));
}

void dlg_gift_list::RegisterType() {
    eng::reflect::Registry::Register<dlg_gift_list>(kDialogName);
}

void dlg_gift_list::SetData(std::vector<GiftInfo> gifts) {
    WireCloseButton(*this);
    Util::UiBinder::BindComponents(*this);
    gifts_ = std::move(gifts);
    Util::UiUtil::SetText(txt_count.get(), std::to_string(gifts_.size()));
}

}  // namespace Brevik::Dialogs
