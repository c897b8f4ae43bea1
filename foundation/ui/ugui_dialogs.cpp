/*
 * Implements the OK box, the yes/no box and the mask that passes clicks to a dialog. Init has to
 * run on a new box before use: it binds the child components, fills in the texts and wires the
 * buttons. A click, the back button or the countdown then leads to Close, and the yes/no box hands
 * its answer to the callback first. Button handlers hold a ref to their box and test it, so a late
 * click on a box that is gone does nothing.
 */
#include "foundation/ui/ugui_dialogs.h"

#include <cmath>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/ui/common_button_action.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_types.h"

namespace Brevik::Core::Dialog::UGUI {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

void DefaultOk::Reflect(eng::reflect::TypeBuilder<DefaultOk>& t) {
    t.Base<DialogBase>()
        .Field("txt_desc", &DefaultOk::txt_desc, Bind("txt_desc"))
        .Field("txt_title", &DefaultOk::txt_title, Bind("txt_title"))
        .Field("button_ok", &DefaultOk::button_ok, Bind("button_ok"))
        .Field("txt_ok", &DefaultOk::txt_ok, Bind("button_ok/txt_ok"))
        .Field("txt_autoclose", &DefaultOk::txt_autoclose, Bind("txt_autoclose"));
}

void DefaultOk::Init(std::string_view message, std::string_view titleText, int maxTextSize) {
    // Binding comes first, because the lines below read the fields it fills.
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(txt_desc.get(), message);
    // An empty title leaves the template's own text in place.
    if (!titleText.empty()) UiUtil::SetText(txt_title.get(), titleText);
    UiUtil::SetCachedText(txt_ok.get(), TextKey::CONFIRM);
    if (txt_desc) txt_desc->SetResizeTextMaxSize(maxTextSize);
    if (txt_autoclose) txt_autoclose->SetText("");
    eng::Ref<DefaultOk> self(this);
    UiUtil::SetOnClick(button_ok.get(), [self] {
        if (self) self->OnClickOk();
    });
    SetCloseButton(button_ok.get());
}

void DefaultOk::OnClickOk() {
    // Disabled before the close, so a second tap during the animation does not land here again.
    if (button_ok) button_ok->SetInteractable(false);
    Close(true);
}

void DefaultOk::AutoClose(float seconds) {
    StartCoroutine(AutoCloseRoutine(seconds));
}

// Counts unscaled time, so the countdown runs on while the game is paused. With seconds = 3, the
// label shows ceil(2.6) = 3 after 0.4 seconds and ceil(0.9) = 1 after 2.1. Zero or less skips the
// loop and closes at once.
eng::Routine DefaultOk::AutoCloseRoutine(float seconds) {
    const std::string format =
        GameContext::LocalizeManager().GetSystemText(TextKey::DLG_AUTO_CLOSE);
    // Capturing format by reference works across the waits, since both live in the coroutine
    // frame.
    auto show = [this, &format](int value) {
        if (!txt_autoclose) return;
        try {
            txt_autoclose->SetText(eng::codec::Format(format, value));
        } catch (const std::exception&) {
            txt_autoclose->SetText(format);  // a text without its placeholder shows as it is
        }
    };
    show(static_cast<int>(seconds));
    float elapsed = 0;
    while (elapsed < seconds) {
        elapsed += eng::Runtime::Current()->time().unscaledDeltaTime();
        show(static_cast<int>(std::ceil(seconds - elapsed)));
        co_await eng::NextFrame();
    }
    show(0);
    if (button_ok) button_ok->SetInteractable(false);
    Close(true);
}

void DefaultYesNo::Reflect(eng::reflect::TypeBuilder<DefaultYesNo>& t) {
    t.Base<DialogBase>()
        .Field("txt_desc", &DefaultYesNo::txt_desc, Bind("txt_desc"))
        .Field("title", &DefaultYesNo::title, Bind("title"))
        .Field("button_yes", &DefaultYesNo::button_yes, Bind("button_yes"))
        .Field("txt_yes", &DefaultYesNo::txt_yes, Bind("button_yes/txt_yes"))
        .Field("button_no", &DefaultYesNo::button_no, Bind("button_no"))
        .Field("txt_no", &DefaultYesNo::txt_no, Bind("button_no/txt_no"))
        .Field("btn_close", &DefaultYesNo::btn_close, Bind("btn_close", true, false))
        .Field("closeWithAnimation", &DefaultYesNo::closeWithAnimation);
}

void DefaultYesNo::Init(std::string_view message, std::function<void(bool)> cb, bool withAnimation,
                        bool yesClickSound) {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(txt_desc.get(), message);
    callback = std::move(cb);
    closeWithAnimation = withAnimation;
    UiUtil::SetCachedText(txt_no.get(), TextKey::NO);
    UiUtil::SetCachedText(txt_yes.get(), TextKey::YES);
    eng::Ref<DefaultYesNo> self(this);
    UiUtil::SetOnClick(button_yes.get(), [self] {
        if (self) self->Answer(true);
    });
    UiUtil::SetOnClick(button_no.get(), [self] {
        if (self) self->Answer(false);
    });
    // The close button is optional and counts as a no.
    if (btn_close)
        UiUtil::SetOnClick(btn_close.get(), [self] {
            if (self) self->Answer(false);
        });
    if (!yesClickSound && button_yes) Util::UiBinder::DisableClickSound(*button_yes);
}

void DefaultYesNo::SetTitle(std::string_view text) {
    UiUtil::SetText(title.get(), text);
}

// Gives the answer before closing, and gives none once the box is closing.
void DefaultYesNo::Answer(bool answer) {
    if (isClosing) return;
    if (button_yes) button_yes->SetInteractable(false);
    if (button_no) button_no->SetInteractable(false);
    eng::Ref<DefaultYesNo> self(this);
    if (callback) {
        // The callback may destroy this box and the member with it, so a local copy is what runs;
        // for the same reason self is tested before Close.
        auto cb = callback;
        cb(answer);
    }
    if (self) Close(closeWithAnimation);
}

// Back counts as a no, but closes with animation whatever Init was told.
void DefaultYesNo::OnBackButtonClickForAndroid() {
    if (isClosing) return;
    eng::Ref<DefaultYesNo> self(this);
    if (callback) {
        auto cb = callback;
        cb(false);
    }
    if (self) Close(true);
}

void DialogMask::Reflect(eng::reflect::TypeBuilder<DialogMask>& t) {
    t.Field("mask", &DialogMask::mask);
}

// Looks the image up on first need and keeps it; the result is null if the object has none.
eng::ui::Image* DialogMask::MaskImage() {
    if (!mask && gameObject())
        mask = eng::Ref<eng::ui::Image>(gameObject()->GetComponent<eng::ui::Image>());
    return mask.get();
}

void DialogMask::OnPointerClick(eng::ui::PointerEventData&) {
    OnClickMask();
}

void DialogMask::OnClickMask() {
    // A mask without a target drops the click; otherwise the dialog decides what a click on its
    // mask does.
    if (target) target->OnMaskClicked();
}

// Called at the start of the dialog manager's MakeRoot, ahead of the first template load.
void RegisterTypes() {
    eng::ui::RegisterTypes();
    using eng::reflect::Registry;
    Registry::Register<DialogBase>("DialogBase");
    Registry::Register<DefaultOk>("DefaultOk");
    Registry::Register<DefaultYesNo>("DefaultYesNo");
    Registry::Register<DialogMask>("DialogMask");
    Common::CommonButtonAction::RegisterType();
}

}  // namespace Brevik::Core::Dialog::UGUI
