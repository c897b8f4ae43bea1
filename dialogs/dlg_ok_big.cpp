#include "dialogs/dlg_ok_big.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_ok_big::Reflect(eng::reflect::TypeBuilder<dlg_ok_big>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_desc", &dlg_ok_big::txt_desc, Bind("txt_desc"))
        .Field("txt_title", &dlg_ok_big::txt_title, Bind("txt_title"))
        .Field("button_ok", &dlg_ok_big::button_ok, Bind("button_ok"))
        .Field("txt_ok", &dlg_ok_big::txt_ok, Bind("button_ok/txt_ok"))
        .Field("txt_autoclose", &dlg_ok_big::txt_autoclose, Bind("txt_autoclose", true, false))
        .Field("btn_close", &dlg_ok_big::btn_close, Bind("btn_close", true, false));
}

void dlg_ok_big::RegisterType() {
    eng::reflect::Registry::Register<dlg_ok_big>("dlg_ok_big");
}

void dlg_ok_big::Init(std::string_view message, std::string_view title, int maxTextSize) {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_desc.get(), message);
    Util::UiUtil::SetCachedText(txt_ok.get(), GameDefine::TextKey::CONFIRM);
    if (!title.empty()) Util::UiUtil::SetText(txt_title.get(), title);
    if (txt_desc) txt_desc->SetResizeTextMaxSize(maxTextSize);
    if (txt_autoclose) txt_autoclose->SetText("");
    eng::Ref<dlg_ok_big> self(this);
    Util::UiUtil::SetOnClick(button_ok.get(), [self] {
        if (self) self->OnClickOk();
    });
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(button_ok.get());
}

void dlg_ok_big::OnClickOk() {
    if (button_ok) button_ok->SetInteractable(false);
    Close(true);
}

}  // namespace Brevik::Dialogs
