/*
 * Runs a dialog from its opening sound to its destruction. Close, the mask and the back keys lead
 * by different ways to CloseNow, which calls the listeners, tells the manager and destroys the
 * object. Three flags keep this single: isClosing stops a second request, closedNow a second
 * ending, and managerTold a second report. OnDestroy covers a dialog that goes away without being
 * closed.
 */
#include "foundation/ui/dialog_base.h"

#include <exception>

#include "foundation/ui/i_dialog_manager.h"
#include "foundation/ui/ui_sound.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/widgets/controls.h"

namespace Brevik::Core::Dialog {

namespace {
std::shared_ptr<spdlog::logger> DialogLog() {
    return eng::log::Get("Dialog");
}
}  // namespace

void DialogBase::Reflect(eng::reflect::TypeBuilder<DialogBase>& t) {
    t.Field("aniType", &DialogBase::aniType)
        .Field("outSideClose", &DialogBase::outSideClose)
        .Field("closeButton", &DialogBase::closeButton);
}

DialogBase::~DialogBase() = default;

// Ids count up from 1. An empty function uses up an id too but is not stored, so removing that id
// later changes nothing.
int DialogBase::AddOnClose(std::function<void()> fn) {
    const int id = ++nextCloseId;
    if (fn) onClose.emplace_back(id, std::move(fn));
    return id;
}

// Blanks the function and leaves the entry in place, so the list does not shift; CloseNow skips
// blanked entries.
void DialogBase::RemoveOnClose(int id) {
    for (auto& e : onClose)
        if (e.first == id) e.second = nullptr;
}

const std::string& DialogBase::DlgName() const {
    static const std::string kNone;
    return gameObject() ? gameObject()->name() : kNone;
}

void DialogBase::SetDialog(IDialogManager* m, DialogOption o) {
    manager = m;
    option = o;
}

void DialogBase::SetCloseButton(eng::ui::Button* button) {
    closeButton = eng::Ref<eng::ui::Button>(button);
}

void DialogBase::Start() {
    UiSound::Play("se_popup");
    PlayOpenAnimation();
    if (!closeButton) {
        // The parent test accepts a direct child only. If that child has no Button, closeButton
        // stays empty and OnClickBackButton does nothing.
        if (eng::Transform* t = transform()->Find("btn_close"); t && t->parent() == transform())
            closeButton =
                eng::Ref<eng::ui::Button>(t->gameObject()->GetComponent<eng::ui::Button>());
    }
}

void DialogBase::PlayOpenAnimation() {
    eng::Transform& tr = *transform();
    eng::tween::DOTween::Kill(tr);
    switch (aniType) {
        case AniType::NONE:
            return;
        case AniType::RIGHT_TO_LEFT:
        case AniType::LEFT_TO_RIGHT: {
            // The dialog enters from the side it is named after: RIGHT_TO_LEFT starts at x = 1000
            // and LEFT_TO_RIGHT at x = -1000, both ending at 0.
            const float x = aniType == AniType::RIGHT_TO_LEFT ? kSlideDistance : -kSlideDistance;
            tr.SetLocalPosition({x, 0, 0});
            eng::tween::DOLocalMove(tr, {0, 0, 0}, 0.2f).SetUpdate(true);
            return;
        }
        default:
            // SCALE grows from 0.7 to 1 in 0.125 s; the OutBack ease overshoots 1 slightly before
            // settling.
            tr.SetLocalScale({0.7f, 0.7f, 0.7f});
            eng::tween::DOScale(tr, 1.0f, 0.125f)
                .SetEase(eng::tween::Ease::OutBack)
                .SetUpdate(true);
            return;
    }
}

void DialogBase::Close(bool withAnimation) {
    if (isClosing) return;
    // Set before anything else runs, so a Close issued from a call-back or during the close
    // animation returns at once.
    isClosing = true;
    if (!withAnimation) {
        CloseNow();
        return;
    }
    UiSound::Play("se_close");
    PlayCloseAnimation();
}

void DialogBase::PlayCloseAnimation() {
    eng::Transform& tr = *transform();
    // Ends a still-running open animation, which would otherwise work against the closing one on
    // the same transform.
    eng::tween::DOTween::Kill(tr);
    // Without an animation there is no tween whose end could finish the close, so it is finished
    // here.
    if (aniType == AniType::NONE) {
        CloseNow();
        return;
    }
    eng::Ref<DialogBase> self(this);
    // On kill as well as on completion: a close tween stopped early must still close.
    auto done = [self] {
        if (self) self->CloseNow();
    };
    if (aniType == AniType::RIGHT_TO_LEFT || aniType == AniType::LEFT_TO_RIGHT) {
        // Leaves by the side it came from: RIGHT_TO_LEFT goes back out to x = 1000.
        const float x = aniType == AniType::RIGHT_TO_LEFT ? kSlideDistance : -kSlideDistance;
        tr.SetLocalPosition({0, 0, 0});
        eng::tween::DOLocalMove(tr, {x, 0, 0}, 0.2f).SetUpdate(true).OnKill(done);
        return;
    }
    tr.SetLocalScale({1, 1, 1});
    eng::tween::DOScale(tr, 0.7f, 0.2f)
        .SetEase(eng::tween::Ease::InBack)
        .SetUpdate(true)
        .OnKill(done);
}

void DialogBase::CloseNow() {
    // Tests closedNow and not isClosing, because Close and the Android back key have already set
    // isClosing when they get here.
    if (closedNow) return;
    closedNow = true;
    isClosing = true;
    eng::Ref<DialogBase> self(this);
    // Call-backs may throw: each is logged and the close still completes.
    auto callbacks = onClose;
    for (auto& [id, fn] : callbacks) {
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            DialogLog()->error("OnClose of {} failed: {}", DlgName(), e.what());
        } catch (...) {
            DialogLog()->error("OnClose of {} failed", DlgName());
        }
        // A call-back may have destroyed the dialog; the reference is tested before any member is
        // touched again.
        if (!self) return;
    }
    try {
        onCloseSubject.OnNext(eng::rx::Unit{});
    } catch (const std::exception& e) {
        DialogLog()->error("OnCloseEvent of {} failed: {}", DlgName(), e.what());
    } catch (...) {
        DialogLog()->error("OnCloseEvent of {} failed", DlgName());
    }
    if (!self) return;
    // The manager hears of the close while the object still exists, since it is handed a reference
    // to this dialog.
    TellManager();
    if (gameObject()) eng::Object::Destroy(gameObject());
}

void DialogBase::TellManager() {
    if (managerTold || !manager) return;
    // Set before the call, so a manager that closes or destroys the dialog in response, or throws,
    // is not told again by OnDestroy.
    managerTold = true;
    try {
        manager->OnDialogClosed(*this);
    } catch (const std::exception& e) {
        DialogLog()->error("closing {}: {}", DlgName(), e.what());
    }
}

void DialogBase::OnDestroy() {
    // Destroyed without closing (its canvas went, or a caller destroyed it): the manager
    // still withdraws what it holds for it.
    TellManager();
}

// Acts as a press on the close button: whether the dialog closes is up to that button's listeners.
// A hidden or disabled button blocks the key.
void DialogBase::OnClickBackButton() {
    if (isClosing) return;
    eng::ui::Button* b = closeButton.get();
    if (!b || !b->IsInteractable() || !b->gameObject() || !b->gameObject()->activeInHierarchy())
        return;
    b->onClick().Invoke();
}

void DialogBase::OnMaskClicked() {
    if (outSideClose) Close(true);
}

// Follows outSideClose as the mask does, but goes straight to CloseNow, so neither the close sound
// nor the animation plays.
void DialogBase::OnBackButtonClickForAndroid() {
    if (isClosing || !outSideClose) return;
    // Closing, so no second road (Close, the mask, the key again) runs OnClose again.
    isClosing = true;
    // The older kit's tap state would otherwise point into the closed dialog.
    eng::widgets::WidgetState::Clear();
    CloseNow();
}

}  // namespace Brevik::Core::Dialog
