/*
 * Runs the caption and result banners over the merge board, both on the same object. Each SetData
 * resets the state left by the previous use, and the result form may also start a countdown. The
 * continue button, Hide and the countdown all end in CloseRoutine, with closing_ keeping them from
 * closing twice. The on-close action is held in onClose_ until then.
 */
#include "battle_view/pnl_board_lock.h"

#include <algorithm>
#include <cmath>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dlg_help.h"
#include "foundation/time/wait_for_animator_state.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;

void pnl_board_lock::Reflect(eng::reflect::TypeBuilder<pnl_board_lock>& t) {
    t.Field("contents", &pnl_board_lock::contents, Bind("contents", true, false))
        .Field("txt_title", &pnl_board_lock::txt_title, Bind("txt_title", true, false))
        .Field("txt_desc", &pnl_board_lock::txt_desc, Bind("txt_desc", true, false))
        .Field("btnInfo", &pnl_board_lock::btnInfo, Bind("btnInfo", true, false))
        .Field("btnContinue", &pnl_board_lock::btnContinue, Bind("btnContinue", true, false))
        .Field("txtContinue", &pnl_board_lock::txtContinue, Bind("btnContinue/txtContinue", true, false));
}

void pnl_board_lock::RegisterType() {
    eng::reflect::Registry::Register<pnl_board_lock>("pnl_board_lock");
}

void pnl_board_lock::BindParts() {
    Util::UiBinder::BindComponents(*this);
    animator_ = GetComponent<eng::anim::Animator>();
    if (auto* a = animator_.get()) a->SetUpdateMode(eng::anim::AnimatorUpdateMode::UnscaledTime);
    // Parts are bound again on each SetData, but the continue handler is attached just once.
    if (wired_) return;
    wired_ = true;
    eng::Ref<pnl_board_lock> self(this);
    Util::UiUtil::SetOnClick(btnContinue.get(), [self] {
        if (self) self->OnContinue();
    });
}

// Keeps the name even if the animator is absent, uninitialised or lacks the parameter.
void pnl_board_lock::Trigger(const char* name) {
    lastTrigger_ = name;
    if (auto* a = animator_.get())
        if (a->isInitialized() && a->HasParameter(name)) a->SetTrigger(name);
}

std::string pnl_board_lock::Title() const {
    return txt_title ? txt_title->text() : std::string();
}

std::string pnl_board_lock::Desc() const {
    return txt_desc ? txt_desc->text() : std::string();
}

void pnl_board_lock::SetData(const std::string& title) {
    gameObject()->SetActive(true);
    BindParts();
    // Cancels a countdown or close still running from an earlier use, which would otherwise
    // deactivate the banner just shown.
    StopAllCoroutines();
    Util::UiUtil::SetText(txt_title.get(), title);
    Util::UiUtil::SetText(txt_desc.get(), "");
    // Drops the action of an earlier result banner, so closing a caption does not run it.
    onClose_ = nullptr;
    closing_ = false;
    if (auto* b = btnContinue.get()) b->gameObject()->SetActive(false);
    Trigger("show");
}

void pnl_board_lock::SetData(int mode, std::function<void()> onClose, bool autoClose,
                             float seconds) {
    gameObject()->SetActive(true);
    BindParts();
    StopAllCoroutines();
    if (auto* b = btnInfo.get()) b->gameObject()->SetActive(true);
    Util::UiUtil::SetText(txt_title.get(), mode == 1 ? TextKey::BATTLE_WIN : TextKey::BATTLE_LOSE);
    const auto kind = mode == 1 ? GameDefine::HelpKind::BattleWin : GameDefine::HelpKind::BattleLose;
    // Set on each call because the help page depends on this result; kind is captured by value
    // since the handler outlives the call.
    Util::UiUtil::SetOnClick(btnInfo.get(), [kind] {
        Dialogs::dlg_help::RegisterType();
        GameContext::DialogManager()
            .OpenDialogAs<Dialogs::dlg_help>(Dialogs::dlg_help::kDialogName,
                                             Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData(kind, 0);
    });
    Util::UiUtil::SetText(txt_desc.get(), "");
    onClose_ = std::move(onClose);
    closing_ = false;
    if (auto* b = btnContinue.get()) b->gameObject()->SetActive(true);
    Util::UiUtil::SetText(txtContinue.get(), TextKey::DIRECT_START);
    Trigger("show");
    autoClose_ = autoClose;
    if (autoClose)
        StartCoroutine(CountdownRoutine(eng::Ref<pnl_board_lock>(this), seconds));
}

void pnl_board_lock::StartAutoClose(float seconds) {
    // Keeps a second countdown from starting beside the first. The flag is true from the start, so
    // this call has an effect only after a result SetData with autoClose false.
    if (autoClose_) return;
    gameObject()->SetActive(true);
    autoClose_ = true;
    StartCoroutine(CountdownRoutine(eng::Ref<pnl_board_lock>(this), seconds));
}

// Blocks only the button; Hide and the countdown can still close the banner.
void pnl_board_lock::CloseButtonLock(bool locked) {
    if (auto* b = btnContinue.get()) b->SetInteractable(!locked);
}

float pnl_board_lock::CountdownStep(float unscaledDelta, float timeScale) {
    // A frame of 0.02 s counts as 0.02 when paused (scale 0), 0.04 at scale 2 and 0.06 at scale 5.
    return unscaledDelta * std::clamp(timeScale, 1.0f, 3.0f);
}

void pnl_board_lock::OnContinue() {
    if (closing_) return;
    closing_ = true;
    // Stops the countdown before the close starts, so it cannot run out and close a second time.
    StopAllCoroutines();
    StartCoroutine(CloseRoutine(eng::Ref<pnl_board_lock>(this)));
}

void pnl_board_lock::Hide() {
    gameObject()->SetActive(true);
    OnContinue();
}

eng::Routine pnl_board_lock::CountdownRoutine(eng::Ref<pnl_board_lock> self, float seconds) {
    auto& texts = GameContext::LocalizeManager();
    const auto show = [&](int value) {
        if (auto* d = self->txt_desc.get())
            Util::UiUtil::SetText(d, texts.FormatSystemText(TextKey::AUTO_MOVE_BATTLE, value));
    };
    show(static_cast<int>(seconds));
    float elapsed = 0.0f;
    // With zero or negative seconds the loop is skipped and the banner closes at once.
    while (elapsed < seconds) {
        co_await eng::NextFrame();
        if (!self) co_return;
        const auto& time = eng::Runtime::Current()->time();
        elapsed += CountdownStep(time.unscaledDeltaTime(), time.timeScale());
        // Rounds up, so of 3 seconds with 0.5 elapsed the text still says 3, and 0 appears only
        // when the time is used up.
        show(static_cast<int>(std::ceil(seconds - elapsed)));
    }
    // Set here because this path bypasses OnContinue; a click during the hide animation is then
    // ignored.
    self->closing_ = true;
    show(0);
    co_await CloseRoutine(self);
}

eng::Routine pnl_board_lock::CloseRoutine(eng::Ref<pnl_board_lock> self) {
    self->Trigger("hide");
    {
        auto* a = self->animator_.get();
        Util::WaitForAnimatorState wait(a && a->isInitialized() ? a : nullptr, 0);
        co_await wait;
        if (!self) co_return;
    }
    // Copied to a local because the action may call SetData on this same banner, which replaces
    // onClose_ while it runs.
    std::function<void()> onClose = self->onClose_;
    // Deactivated before the action runs; the other way round, a banner the action shows again
    // would be hidden at once.
    self->gameObject()->SetActive(false);
    if (onClose) onClose();
}

}  // namespace Brevik
