/*
 * Shows a message with an OK button and, on request, closes itself after a countdown. Init has to
 * come before AutoClose, because it binds the label that shows the count and the button that the
 * countdown disables. Both the button and the countdown end in an animated Close.
 */
#include "dialogs/dlg_ok_big.h"

#include <cmath>
#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dialog_text.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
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
        .Field("txt_autoclose", &dlg_ok_big::txt_autoclose, Bind("txt_autoclose"))
        .Field("closeButton_", &dlg_ok_big::closeButton_, Bind("closeButton"));
}

void dlg_ok_big::RegisterType() {
    eng::reflect::Registry::Register<dlg_ok_big>("dlg_ok_big");
}

// An empty title leaves the title label as it is, and the countdown label is blanked so that it
// shows nothing unless AutoClose runs.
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
    Util::UiUtil::SetOnClick(closeButton_.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(closeButton_ ? closeButton_.get() : button_ok.get());
}

void dlg_ok_big::OnClickOk() {
    if (button_ok) button_ok->SetInteractable(false);
    Close(true);
}

void dlg_ok_big::AutoClose(float seconds) {
    StartCoroutine(AutoCloseRoutine(seconds));
}

// The format string and the lambda that refers to it live in the coroutine's frame, so they stay
// valid across the waits. With 3 seconds and frames of 0.5 s the label reads 3, 2, 2, 1, 1, 0. A
// duration of zero or less skips the loop and closes at once.
eng::Routine dlg_ok_big::AutoCloseRoutine(float seconds) {
    const std::string format =
        GameContext::LocalizeManager().GetSystemText(GameDefine::TextKey::DLG_AUTO_CLOSE);
    const auto show = [this, &format](int value) {
        if (txt_autoclose) txt_autoclose->SetText(FormatOrAsIs(format, value, "DLG_AUTO_CLOSE"));
    };
    show(static_cast<int>(seconds));
    float elapsed = 0;
    while (elapsed < seconds) {
        elapsed += eng::Runtime::Current()->time().unscaledDeltaTime();
        show(static_cast<int>(std::ceil(seconds - elapsed)));
        co_await eng::NextFrame();
    }
    // Brings the label to 0 even if the last frame overshot the duration.
    show(0);
    if (button_ok) button_ok->SetInteractable(false);
    Close(true);
}

}  // namespace Brevik::Dialogs
