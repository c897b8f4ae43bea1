/*
 * Decides what a failed send's dialog offers from how often the same key has come up in a row. The
 * tally sits in a runtime service instead of the dialog, so a newly opened instance carries on
 * where the previous one stopped. SetRetryInfo wires the buttons and updates the tally. OnRetry
 * leaves the tally alone so that the next failure counts on, while OnCancel resets it.
 */
#include "dialogs/dlg_network_error.h"

#include <optional>

#include "data/game_context.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Dialogs {

namespace {

// The key has no value until a first failure is recorded. The count is of repeats, not of
// failures: 0 after the first failure of a key, 1 after the second.
struct RepeatState {
    std::optional<std::string> lastRetryKey;
    int retryRepeatCount = 0;
};

// Bind the result by reference: changes made to a copy would be lost when the caller returns.
RepeatState& Repeats() {
    return eng::Runtime::Current()->Service<RepeatState>();
}

}  // namespace

using eng::reflect::Bind;
using Util::UiUtil;

void dlg_network_error::Reflect(eng::reflect::TypeBuilder<dlg_network_error>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("basePanel_", &dlg_network_error::basePanel_)
        .Field("countoverPanel_", &dlg_network_error::countoverPanel_)
        .Field("desc", &dlg_network_error::desc, Bind("desc"))
        .Field("title", &dlg_network_error::title, Bind("title"))
        .Field("btn_retry", &dlg_network_error::btn_retry, Bind("basePanel_/btn_retry"))
        .Field("txt_retry", &dlg_network_error::txt_retry, Bind("basePanel_/btn_retry/txt_retry"))
        .Field("txt_retry2", &dlg_network_error::txt_retry2, Bind("countoverPanel_/btn_retry2/txt_retry2"))
        .Field("btn_retry2", &dlg_network_error::btn_retry2, Bind("countoverPanel_/btn_retry2"))
        .Field("btn_cancel", &dlg_network_error::btn_cancel, Bind("basePanel_/btn_cancel"))
        .Field("txt_cancel", &dlg_network_error::txt_cancel, Bind("basePanel_/btn_cancel/txt_cancel"));
}

void dlg_network_error::RegisterType() {
    eng::reflect::Registry::Register<dlg_network_error>(kDialogName);
}

// For key "save" with goTitle true, the first call stores the key, sets the count to 0 and clears
// the title flag. The second raises the count to 1 and keeps the flag, and the third reaches 2 and
// swaps the panels. A different key starts again at 0.
void dlg_network_error::SetRetryInfo(RetryCallback callback, std::string key, bool goTitle) {
    Util::UiBinder::BindComponents(*this);
    // The panels are plain objects: the binder fills components only.
    for (auto [field, path] : {std::pair{&basePanel_, "basePanel_"}, std::pair{&countoverPanel_, "countoverPanel_"}})
        if (!*field)
            if (auto* t = transform()->Find(path)) *field = eng::Ref<eng::GameObject>(t->gameObject());
    eng::Ref<dlg_network_error> self(this);
    UiUtil::SetOnClick(btn_cancel.get(), [self] {
        if (self) self->OnCancel();
    });
    UiUtil::SetOnClick(btn_retry.get(), [self] {
        if (self) self->OnRetry();
    });
    UiUtil::SetOnClick(btn_retry2.get(), [self] {
        if (self) self->OnRetry();
    });
    UiUtil::SetText(desc.get(), GameDefine::TextKey::NETWORK_ERROR);
    UiUtil::SetText(title.get(), GameDefine::TextKey::NETWORK_ERROR_TITLE);
    UiUtil::SetText(txt_retry.get(), GameDefine::TextKey::RETRY);
    UiUtil::SetText(txt_retry2.get(), GameDefine::TextKey::RETRY);
    UiUtil::SetText(txt_cancel.get(), GameDefine::TextKey::CANCEL);
    goTitleOnCancel_ = goTitle;
    retryCallback = std::move(callback);
    // Both panels are set explicitly because an earlier call may have left this instance on the
    // count-over panel.
    if (basePanel_) basePanel_->SetActive(true);
    if (countoverPanel_) countoverPanel_->SetActive(false);
    auto& repeats = Repeats();
    if (repeats.lastRetryKey && *repeats.lastRetryKey == key) {
        if (++repeats.retryRepeatCount >= 2) {
            if (basePanel_) basePanel_->SetActive(false);
            if (countoverPanel_) countoverPanel_->SetActive(true);
        }
    } else {
        // The key may be moved from here because the comparison above was its last other use.
        repeats.lastRetryKey = std::move(key);
        goTitleOnCancel_ = false;
        repeats.retryRepeatCount = 0;
    }
}

void dlg_network_error::OnRetry() {
    // Without this test a second press while the dialog is closing would run the callback again.
    if (isClosing) return;
    // The call-back may open this dialog again: take it before closing.
    RetryCallback callback = retryCallback;
    Close(false);
    if (callback) callback();
}

void dlg_network_error::OnCancel() {
    if (isClosing) return;
    auto& repeats = Repeats();
    repeats.lastRetryKey = std::string();
    repeats.retryRepeatCount = 0;
    if (goTitleOnCancel_) {
        GameContext::DialogManager().CloseAll(false);
        // The time scale goes back to normal before the scene move starts, so a slowed or paused
        // game does not carry its scale into the title.
        Util::TimeScaleControl::ResetTo(1.0f);
        GameContext::SceneMover().MoveSceneWithFade("ScTitle", std::any());
    }
    Close(false);
}

std::string dlg_network_error::lastRetryKey() {
    return Repeats().lastRetryKey.value_or(std::string());
}

int dlg_network_error::retryRepeatCount() {
    return Repeats().retryRepeatCount;
}

}  // namespace Brevik::Dialogs
