#include "pvp/dlg_challenge_select_mode.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void dlg_challenge_select_mode::Reflect(eng::reflect::TypeBuilder<dlg_challenge_select_mode>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("title", &dlg_challenge_select_mode::title, Bind("title", true, false))
        .Field("btn_close", &dlg_challenge_select_mode::btn_close, Bind("btn_close", true, false));
}

void dlg_challenge_select_mode::RegisterType() {
    eng::reflect::Registry::Register<dlg_challenge_select_mode>("dlg_challenge_select_mode");
}

void dlg_challenge_select_mode::SetData() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(title.get(), GameDefine::TextKey::MENU_CHALLENGE);
    eng::Ref<dlg_challenge_select_mode> self(this);
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    set_ = true;
}

}  // namespace Brevik
