/*
 * Sends left clicks and submits through Press, which checks the button's state at that moment, and
 * remaps the listeners of a cloned button.
 */
#include "platform/ui/button.h"

namespace eng::ui {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

void Button::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    onClick_.Remap(ctx);
}

}  // namespace eng::ui
