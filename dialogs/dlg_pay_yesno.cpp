/*
 * Puts one yes-or-no payment question and hands the answer to a call-back. Init binds and fills
 * the parts, stores the call-back and wires the buttons; every tap and both back-key entries then
 * meet in the two-argument Answer. There the answered flag lets a single answer through per Init,
 * the call-back runs, and the box closes last.
 */
#include "dialogs/dlg_pay_yesno.h"

#include <string>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using Util::UiUtil;

void dlg_pay_yesno::Reflect(eng::reflect::TypeBuilder<dlg_pay_yesno>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_desc", &dlg_pay_yesno::txt_desc, Bind("txt_desc"))
        .Field("button_yes", &dlg_pay_yesno::button_yes, Bind("button_yes"))
        .Field("txt_yes", &dlg_pay_yesno::txt_yes, Bind("button_yes/txt_yes"))
        .Field("button_no", &dlg_pay_yesno::button_no, Bind("button_no"))
        .Field("txt_no", &dlg_pay_yesno::txt_no, Bind("button_no/txt_no"))
        // Optional: a template without it answers through yes and no alone.
        .Field("btn_close", &dlg_pay_yesno::btn_close, Bind("btn_close", true, false))
        .Field("static_price", &dlg_pay_yesno::static_price, Bind("static_price"))
        .Field("txt_price", &dlg_pay_yesno::txt_price, Bind("txt_price"))
        .Field("payicon", &dlg_pay_yesno::payicon, Bind("payicon"));
}

void dlg_pay_yesno::RegisterType() {
    eng::reflect::Registry::Register<dlg_pay_yesno>("dlg_pay_yesno");
}

void dlg_pay_yesno::Init(GameDefine::PayKind kind, int price, std::string_view message,
                         std::function<void(bool)> cb, bool withCloseSound, bool yesClickSound) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetCachedText(txt_no.get(), GameDefine::TextKey::NO);
    UiUtil::SetCachedText(txt_yes.get(), GameDefine::TextKey::YES);
    UiUtil::SetText(txt_desc.get(), message);
    UiUtil::SetText(static_price.get(), GameDefine::TextKey::PRICE);
    GameUtil::SetCurrencyIcon(payicon.get(), kind);
    // A price of 0 or less reads "Free", 1 reads "x1" and 300 reads "x300".
    UiUtil::SetText(txt_price.get(), price < 1 ? std::string("Free") : "x" + std::to_string(price));
    callback = std::move(cb);
    closeSound = withCloseSound;
    answered = false;
    eng::Ref<dlg_pay_yesno> self(this);
    UiUtil::SetOnClick(button_yes.get(), [self] {
        if (self) self->Answer(true);
    });
    UiUtil::SetOnClick(button_no.get(), [self] {
        if (self) self->Answer(false);
    });
    if (btn_close) {
        UiUtil::SetOnClick(btn_close.get(), [self] {
            if (self) self->Answer(false);
        });
        SetCloseButton(btn_close.get());
    }
    // DisableClickSound takes a reference, so the button is tested before it is dereferenced.
    if (button_yes && !yesClickSound) Util::UiBinder::DisableClickSound(*button_yes);
}

void dlg_pay_yesno::Init(GameDefine::PayKind kind, int price, GameDefine::TextKey message,
                         std::function<void(bool)> cb, bool withCloseSound, bool yesClickSound) {
    // The key becomes text here, once, and the other overload does the rest, so both forms share
    // one set-up.
    Init(kind, price, GameContext::LocalizeManager().GetSystemText(message), std::move(cb),
         withCloseSound, yesClickSound);
}

// Button answers take the sound chosen in Init; the back key skips this form and passes its own
// choice.
void dlg_pay_yesno::Answer(bool answer) {
    Answer(answer, closeSound);
}

void dlg_pay_yesno::Answer(bool answer, bool withSound) {
    // One answer per box: a second tap in the closing frames is not a second payment.
    if (answered || isClosing) return;
    // Set before the call-back runs, so a call-back that leads back into Answer stops at the test
    // above.
    answered = true;
    if (button_yes) button_yes->SetInteractable(false);
    if (button_no) button_no->SetInteractable(false);
    // Taken before the call-back, which may do away with the box; Close runs only if the reference
    // still holds.
    eng::Ref<dlg_pay_yesno> self(this);
    if (callback) {
        // The copy keeps the function alive while it runs, even if the call-back fills this box
        // again and replaces the member.
        auto cb = callback;
        cb(answer);
    }
    // The close animation carries the close sound; without it the box closes silently.
    if (self) Close(withSound);
}

void dlg_pay_yesno::OnClickBackButton() {
    OnBackButtonClickForAndroid();
}

void dlg_pay_yesno::OnBackButtonClickForAndroid() {
    // The key is the player leaving the box: it always sounds, whatever the buttons do.
    Answer(false, true);
}

}  // namespace Brevik::Dialogs
