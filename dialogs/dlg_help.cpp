#include "dialogs/dlg_help.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_help::Reflect(eng::reflect::TypeBuilder<dlg_help>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_help::btn_close, Bind("btn_close", true, false))
        .Field("btn_ok", &dlg_help::btn_ok, Bind("btn_ok", true, false));
}

void dlg_help::RegisterType() {
    eng::reflect::Registry::Register<dlg_help>("dlg_help");
}

void dlg_help::SetData(GameDefine::HelpKind topic, int startPage) {
    Util::UiBinder::BindComponents(*this);
    topic_ = topic;
    startPage_ = startPage;
    eng::Ref<dlg_help> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    Util::UiUtil::SetOnClick(btn_close.get(), close);
    Util::UiUtil::SetOnClick(btn_ok.get(), close);
}

}  // namespace Brevik::Dialogs
