#include "dialogs/dlg_option.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_option::Reflect(eng::reflect::TypeBuilder<dlg_option>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_option::txt_title, Bind("txt_title"))
        .Field("btn_close", &dlg_option::btn_close, Bind("btn_close", true, false));
}

void dlg_option::RegisterType() {
    eng::reflect::Registry::Register<dlg_option>("dlg_option");
}

void dlg_option::SetData() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_title.get(), GameDefine::TextKey::OPTION_DLG_NAME);
    eng::Ref<dlg_option> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
}

}  // namespace Brevik::Dialogs
