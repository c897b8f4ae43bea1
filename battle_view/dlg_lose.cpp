#include "battle_view/dlg_lose.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"

namespace Brevik {

using eng::reflect::Bind;

void dlg_lose::Reflect(eng::reflect::TypeBuilder<dlg_lose>& t) {
    t.Base<Core::Dialog::DialogBase>().Field("btn_home", &dlg_lose::btn_home,
                                             Bind("btn_home", true, false));
}

void dlg_lose::RegisterType() {
    eng::reflect::Registry::Register<dlg_lose>("dlg_lose");
}

void dlg_lose::SetData() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    SetOutSideClose(false);
    eng::Ref<dlg_lose> self(this);
    Util::UiUtil::SetOnClick(btn_home.get(), [self] {
        if (self) self->onHome_.OnNext({});
    });
}

}  // namespace Brevik
