/*
 * Moves an overlay between hidden, open and closing, told apart by the object's active flag and
 * closeFlag_. Show takes the time-stop request and starts a routine that polls the back key; Hide
 * ends that routine, gives the request back and starts another that waits for the fade before
 * deactivating the object. Fades and the opening delay run on real time, because game time stands
 * still while the panel is open.
 */
#include "battle_view/pnl_pause.h"

#include <any>

#include "app/network_loading_indicator.h"
#include "battle/battle_main.h"
#include "battle_view/pnl_board_lock.h"
#include "data/game_context.h"
#include "dialogs/dlg_option_simple.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;

void pnl_pause::Reflect(eng::reflect::TypeBuilder<pnl_pause>& t) {
    t.Field("txt_title", &pnl_pause::txt_title, Bind("txt_title", true, false))
        .Field("btnContinue", &pnl_pause::btnContinue, Bind("btnContinue", true, false))
        .Field("txt_continue", &pnl_pause::txt_continue, Bind("btnContinue/txt_continue", true, false))
        .Field("btnOption", &pnl_pause::btnOption, Bind("btnOption", true, false))
        .Field("txtOption", &pnl_pause::txtOption, Bind("btnOption/txtOption", true, false))
        .Field("btn_giveup", &pnl_pause::btn_giveup, Bind("btn_giveup", true, false))
        .Field("txt_giveup", &pnl_pause::txt_giveup, Bind("btn_giveup/txt_giveup", true, false));
}

void pnl_pause::RegisterType() {
    eng::reflect::Registry::Register<pnl_pause>("pnl_pause");
}

void pnl_pause::Awake() {
    BindParts();
}

void pnl_pause::OnDestroy() {
    // A panel that goes with its scene takes its stop of time with it.
    if (!closeFlag_ && Util::TimeScaleControl::HasRequest(kTimeScaleRequest))
        Util::TimeScaleControl::RemoveRequest(kTimeScaleRequest);
}

void pnl_pause::BindParts() {
    // Awake, Show and Hide all call this, and whichever comes first does the work; the handlers
    // are therefore attached once.
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    group_ = GetComponent<eng::ui::CanvasGroup>();
    // Fade and Alpha work on the canvas group, so one is added when the object has none.
    if (!group_) group_ = gameObject()->AddComponent<eng::ui::CanvasGroup>();
    Util::UiUtil::SetText(txt_title.get(), TextKey::PAUSE);
    Util::UiUtil::SetText(txt_continue.get(), TextKey::PAUSE_RESUME);
    Util::UiUtil::SetText(txt_giveup.get(), TextKey::PAUSE_RETIRE);
    Util::UiUtil::SetText(txtOption.get(), TextKey::MENU_OPTION);
    eng::Ref<pnl_pause> self(this);
    Util::UiUtil::SetOnClick(btnContinue.get(), [self] {
        if (self) self->Hide();
    });
    Util::UiUtil::SetOnClick(btnOption.get(), [] {
        Dialogs::dlg_option_simple::RegisterType();
        GameContext::DialogManager()
            .OpenDialogAs<Dialogs::dlg_option_simple>(Dialogs::dlg_option_simple::kDialogName,
                                                      Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    Util::UiUtil::SetOnClick(btn_giveup.get(), [] {
        // The battle is looked up when the answer arrives, not when the button is pressed. Without
        // a running battle the scene change is made directly.
        GameContext::DialogManager().ShowYesNo(TextKey::ASK_GIVE_UP, [](bool yes) {
            if (!yes) return;
            if (auto* battle = BattleMain::Instance())
                battle->BackToMain();
            else
                GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any());
        });
    });
}

void pnl_pause::SetBoardLock(pnl_board_lock* lock) {
    boardLock_ = lock;
}

float pnl_pause::Alpha() const {
    return group_ ? group_->alpha() : 0.0f;
}

void pnl_pause::SetButtons(bool interactable) {
    for (auto* b : {btnContinue.get(), btnOption.get(), btn_giveup.get()})
        if (b) b->SetInteractable(interactable);
}

void pnl_pause::Fade(float from, float to) {
    // Stops a fade still in progress, so that two tweens do not write the alpha at once. Clearing
    // the handle before the group check lets HideRoutine see that there is nothing to wait for.
    if (fade_) fade_.Kill();
    fade_ = {};
    auto* g = group_.get();
    if (!g) return;
    g->SetAlpha(from);
    fade_ = eng::tween::DOFade(*g, to, 0.2f);
    // Makes the tween ignore the time scale; otherwise the fade-in would stall once Show sets it
    // to 0.
    fade_.SetUpdate(true);
}

void pnl_pause::Show() {
    BindParts();
    // The object stays active during the fade-out, so a Show in that time is ignored as well.
    if (gameObject()->activeSelf()) return;
    // Cleared before the watcher starts, since the watcher ends as soon as it sees this flag set.
    closeFlag_ = false;
    StopAllCoroutines();
    gameObject()->SetActive(true);
    SetButtons(true);
    Fade(0.0f, 1.0f);
    Util::TimeScaleControl::SetRequest(kTimeScaleRequest, 0.0f);
    if (auto* lock = boardLock_.get()) lock->SetData(std::string("PAUSE"));
    StartCoroutine(WatchBackKey(eng::Ref<pnl_pause>(this)));
}

void pnl_pause::Hide() {
    BindParts();
    if (closeFlag_ || !gameObject()->activeSelf()) return;
    // Ends the back-key watcher. This has to come before HideRoutine starts, or it would stop that
    // routine too.
    StopAllCoroutines();
    Util::TimeScaleControl::RemoveRequest(kTimeScaleRequest);
    // Stays set until the next Show, which also keeps OnDestroy from removing the request a second
    // time.
    closeFlag_ = true;
    StartCoroutine(HideRoutine(eng::Ref<pnl_pause>(this)));
}

eng::Routine pnl_pause::WatchBackKey(eng::Ref<pnl_pause> self) {
    co_await eng::WaitForSecondsRealtime(0.2f);
    for (;;) {
        // Checked on every pass, because the panel may have been destroyed or closed during the
        // wait.
        if (!self || self->closeFlag_) co_return;
        const bool released = eng::input::Input::Current().GetKeyUp(eng::input::KeyCode::Escape);
        // A release made under a dialog or the network overlay is not remembered; the key must be
        // released again afterwards.
        if (released && !GameContext::DialogManager().HasOpenDialog() &&
            !GameContext::NetworkLoading().IsShowing()) {
            auto* battle = BattleMain::Instance();
            if (!battle || !battle->isGameEnd()) {
                self->Hide();
                // Hide has just stopped the panel's coroutines, this one included, so it leaves at
                // once.
                co_return;
            }
        }
        co_await eng::NextFrame();
    }
}

eng::Routine pnl_pause::HideRoutine(eng::Ref<pnl_pause> self) {
    if (auto* lock = self->boardLock_.get()) lock->Hide();
    self->SetButtons(false);
    self->Fade(1.0f, 0.0f);
    // Without a canvas group there is no tween, and the object is deactivated straight away.
    if (self->fade_) {
        auto done = self->fade_.AwaitCompletion();
        co_await done;
        // The panel can be destroyed while the fade is awaited, so the Ref is tested before it is
        // used again.
        if (!self) co_return;
    }
    self->gameObject()->SetActive(false);
}

}  // namespace Brevik
