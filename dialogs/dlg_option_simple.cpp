/*
 * Fills a small options box: SetData binds the template's parts, writes the title and gives both
 * buttons the same close handler.
 */
#include "dialogs/dlg_option_simple.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_option_simple::Reflect(eng::reflect::TypeBuilder<dlg_option_simple>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("title", &dlg_option_simple::title, Bind("title", true, false))
        .Field("btn_close", &dlg_option_simple::btn_close, Bind("btn_close", true, false))
        .Field("btn_ok", &dlg_option_simple::btn_ok, Bind("btn_ok", true, false));
}

void dlg_option_simple::RegisterType() {
    eng::reflect::Registry::Register<dlg_option_simple>("dlg_option_simple");
}

// Binding comes first, because the title and both buttons are read from the bound fields. The
// handler holds a Ref and tests it at the tap, so a tap after the box has gone does nothing.
void dlg_option_simple::SetData() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(title.get(), GameDefine::TextKey::OPTION_DLG_NAME);
    eng::Ref<dlg_option_simple> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    Util::UiUtil::SetOnClick(btn_close.get(), close);
    Util::UiUtil::SetOnClick(btn_ok.get(), close);
}

}  // namespace Brevik::Dialogs
