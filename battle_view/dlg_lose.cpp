/*
 * Sets up the defeat dialog in one step: the first SetData binds the children, wires the clicks
 * and writes the texts. From then on it only reacts, passing home and restart clicks to its two
 * subjects for subscribers to act on.
 */
#include "battle_view/dlg_lose.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void dlg_lose::Reflect(eng::reflect::TypeBuilder<dlg_lose>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_lose::btn_close, Bind("btn_close"))
        .Field("btn_restart", &dlg_lose::btn_restart, Bind("btn_restart"))
        .Field("restart_cost", &dlg_lose::restart_cost, Bind("btn_restart/restart_cost"))
        .Field("btn_home", &dlg_lose::btn_home, Bind("btn_home"))
        .Field("title", &dlg_lose::title, Bind("title"))
        .Field("desc", &dlg_lose::desc, Bind("desc"));
}

void dlg_lose::RegisterType() {
    eng::reflect::Registry::Register<dlg_lose>("dlg_lose");
}

void dlg_lose::SetData() {
    // Everything below is done once; a repeated SetData returns here and leaves texts and handlers
    // untouched.
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    SetOutSideClose(false);
    // Each handler checks this reference first, so a click after the dialog is gone is ignored.
    eng::Ref<dlg_lose> self(this);
    Util::UiUtil::SetOnClick(btn_home.get(), [self] {
        if (self) self->onHome_.OnNext({});
    });
    // Closing is choosing home: the same click event, so every home subscriber hears it.
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        // Without a bound btn_home the close click publishes nothing, as it has no path of its own
        // to onHome_.
        if (self && self->btn_home) self->btn_home->onClick().Invoke();
    });
    Util::UiUtil::SetOnClick(btn_restart.get(), [self] {
        if (self) self->onRestart_.OnNext({});
    });
    SetCloseButton(btn_close.get());
    Util::UiUtil::SetText(title.get(), GameDefine::TextKey::BATTLE_LOSE);
    Util::UiUtil::SetText(desc.get(), GameDefine::TextKey::DLG_LOSE_DESC);
}

}  // namespace Brevik
