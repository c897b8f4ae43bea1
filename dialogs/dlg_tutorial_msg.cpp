/*
 * Fills the box from SetPopup and sends the close button through OnClickClose, which tells the
 * listeners before the dialog closes. SetPopup can run again on an open box: the texts are
 * replaced, while the button stays wired once.
 */
#include "dialogs/dlg_tutorial_msg.h"

#include "foundation/util/ui_binder.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;

void dlg_tutorial_msg::Reflect(eng::reflect::TypeBuilder<dlg_tutorial_msg>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_title", &dlg_tutorial_msg::txt_title, Bind("txt_title"))
        .Field("txt_msg", &dlg_tutorial_msg::txt_msg, Bind("txt_msg"))
        .Field("btn_close", &dlg_tutorial_msg::btn_close, Bind("btn_close"));
}

void dlg_tutorial_msg::RegisterType() {
    eng::reflect::Registry::Register<dlg_tutorial_msg>(kDialogName);
}

void dlg_tutorial_msg::SetPopup(std::string_view title, std::string_view message,
                                std::function<void()> onClose) {
    Util::UiBinder::BindComponents(*this);
    // A call without a call-back leaves an earlier one registered; a new one takes its place, so a
    // close runs just the latest.
    if (onClose) {
        if (popupListener != 0) ClickCloseEvent.Remove(popupListener);
        popupListener = ClickCloseEvent.Add(std::move(onClose));
    }
    if (txt_title)
        txt_title->SetText(title.empty() ? std::string(kDefaultTitle) : std::string(title));
    if (txt_msg) txt_msg->SetText(std::string(message));
    // A second listener on the button would be added by each further SetPopup without this flag.
    if (btn_close && !wired) {
        wired = true;
        SetCloseButton(btn_close.get());
        eng::Ref<dlg_tutorial_msg> self(this);
        btn_close->onClick().AddListener([self] {
            if (self) self->OnClickClose();
        });
    }
}

void dlg_tutorial_msg::OnClickClose() {
    // A second tap while the box is closing must not raise the event again.
    if (isClosing) return;
    ClickCloseEvent.Raise();
    Close(true);
}

std::string dlg_tutorial_msg::TitleText() const {
    return txt_title ? txt_title->text() : std::string();
}

std::string dlg_tutorial_msg::MessageText() const {
    return txt_msg ? txt_msg->text() : std::string();
}

}  // namespace Brevik::Dialogs
