/*
 * Turns pointer events on a button into a click sound and a short scale pop. Press and exit go
 * through ScaleAnimation, release goes to PlayClick, and all three first ask Usable. The scale
 * steps share restScale, which has to be read before the first tween changes the target.
 */
#include "foundation/ui/common_button_action.h"

#include "foundation/ui/ui_sound.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace Brevik::Common {

void CommonButtonAction::Reflect(eng::reflect::TypeBuilder<CommonButtonAction>& t) {
    t.Field("clickSe", &CommonButtonAction::clickSe)
        .Field("clickSoundOn", &CommonButtonAction::clickSoundOn)
        .Field("scaleAnimationOn", &CommonButtonAction::scaleAnimationOn);
}

void CommonButtonAction::RegisterType() {
    eng::reflect::Registry::Register<CommonButtonAction>("CommonButtonAction");
}

// Also switches the sound on, so a caller that wants a new name but silence must call
// SetClickSoundOnOff(false) afterwards.
void CommonButtonAction::ChangeClickSe(std::string_view name) {
    clickSe = std::string(name);
    clickSoundOn = true;
}

// Looked up on first use and kept; while the reference is empty, each call searches the object
// again.
eng::ui::Button* CommonButtonAction::TheButton() {
    if (!button && gameObject())
        button = eng::Ref<eng::ui::Button>(gameObject()->GetComponent<eng::ui::Button>());
    return button.get();
}

bool CommonButtonAction::Usable() {
    eng::ui::Button* b = TheButton();
    return b && b->IsInteractable();
}

// Prefers the button's target graphic, which may sit on another object than this component, and
// falls back to the own transform.
eng::Transform& CommonButtonAction::ScaledTarget() {
    eng::ui::Button* b = TheButton();
    if (b && b->targetGraphic() && b->targetGraphic()->gameObject())
        return *b->targetGraphic()->gameObject()->transform();
    return *gameObject()->transform();
}

void CommonButtonAction::Start() {
    TheButton();
    restScale = ScaledTarget().localScale();
    started = true;
}

void CommonButtonAction::OnPointerDown(eng::ui::PointerEventData&) {
    if (Usable() && scaleAnimationOn) ScaleAnimation(true, true);
}

void CommonButtonAction::OnPointerExit(eng::ui::PointerEventData&) {
    if (Usable() && scaleAnimationOn) ScaleAnimation(false, false);
}

// Interactability is asked at release, so a button disabled during the press stays silent. The
// scale needs no handling here because the pop returns by its own completion.
void CommonButtonAction::OnPointerUp(eng::ui::PointerEventData&) {
    if (Usable()) PlayClick();
}

void CommonButtonAction::PlayClick() {
    if (clickSoundOn) Core::UiSound::Play(clickSe);
}

void CommonButtonAction::ScaleAnimation(bool pressed, bool chain) {
    // A press can arrive before the first Start; without this, restScale would still be its
    // default of 1 on every axis.
    if (!started) Start();
    eng::ui::Button* b = TheButton();
    if (b && b->targetGraphic()) eng::tween::DOTween::Kill(b->targetGraphic()->transform());
    eng::Transform& target = ScaledTarget();
    // A running pop is stopped before the next one, so quick presses do not leave two tweens
    // writing one scale.
    eng::tween::DOTween::Kill(target);
    if (!pressed) {
        ScaleBack(chain);
        return;
    }
    eng::Ref<CommonButtonAction> self(this);
    // The pop is relative to the rest scale: a target resting at 0.5 grows to 0.6 in 0.05 s, then
    // ScaleBack returns it to 0.5 in another 0.05 s.
    eng::tween::DOScale(target, restScale * kPopScale, kStepSeconds)
        .SetEase(eng::tween::Ease::InQuart)
        .SetUpdate(true)
        .OnComplete([self, chain] {
            if (self) self->ScaleBack(chain);
        });
}

void CommonButtonAction::ScaleBack(bool chain) {
    auto t = eng::tween::DOScale(ScaledTarget(), restScale, kStepSeconds)
                 .SetEase(eng::tween::Ease::InQuart)
                 .SetUpdate(true);
    if (chain) t.OnComplete([] {});
}

}  // namespace Brevik::Common
