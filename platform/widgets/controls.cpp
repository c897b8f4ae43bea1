/*
 * Turns pointer events into delegate runs and keeps the current button and hovered object in one
 * SharedState service per Runtime. The pointer handlers filter the event first, then change state
 * or execute a delegate list. Button::Click also brackets its run by setting and restoring the
 * current button, so clicks can nest.
 */
#include "platform/widgets/controls.h"

#include "platform/runtime/runtime.h"
#include "platform/ui/pointer_event_data.h"

namespace eng::widgets {

namespace {

struct SharedState {
    Ref<Button> current;
    Ref<GameObject> hovered;
};

// Null when no Runtime is current; the getters then return null and the setters do nothing.
SharedState* State() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<SharedState>() : nullptr;
}

bool LeftOrTouch(const ui::PointerEventData& e) {
    return e.button == ui::PointerEventData::InputButton::Left;
}

}  // namespace

Button* WidgetState::currentButton() {
    SharedState* s = State();
    return s ? s->current.get() : nullptr;
}
void WidgetState::SetCurrentButton(Button* button) {
    if (SharedState* s = State()) s->current = Ref<Button>(button);
}
GameObject* WidgetState::hoveredObject() {
    SharedState* s = State();
    return s ? s->hovered.get() : nullptr;
}
void WidgetState::SetHoveredObject(GameObject* go) {
    if (SharedState* s = State()) s->hovered = Ref<GameObject>(go);
}
void WidgetState::Clear() {
    SetCurrentButton(nullptr);
    SetHoveredObject(nullptr);
}

// If A's delegate calls B.Click(), the current button goes A, B, back to A, then to whatever
// preceded A.
void Button::Click() {
    if (!isEnabled_ || !isActiveAndEnabled()) return;
    const Ref<Button> previous(WidgetState::currentButton());
    const Ref<Button> self(this);
    WidgetState::SetCurrentButton(this);
    onClick_.Execute();
    // A delegate may have cleared the state (a dialog closing) or destroyed the button.
    if (self && WidgetState::currentButton() == self.get())
        WidgetState::SetCurrentButton(previous.get());
}

void Button::OnPointerClick(ui::PointerEventData& eventData) {
    if (LeftOrTouch(eventData)) Click();
}
void Button::OnPointerEnter(ui::PointerEventData&) {
    WidgetState::SetHoveredObject(gameObject());
}
// Clears only its own hover, so when another object has been entered before this exit arrives,
// that newer one stays.
void Button::OnPointerExit(ui::PointerEventData&) {
    if (WidgetState::hoveredObject() == gameObject()) WidgetState::SetHoveredObject(nullptr);
}

// The value is stored before the delegates run, so they read the new one. An unchanged value
// returns early, and isEnabled is not consulted here, only for clicks.
void Toggle::SetValue(bool v) {
    if (value_ == v) return;
    value_ = v;
    onChange_.Execute();
}
void Toggle::OnPointerClick(ui::PointerEventData& eventData) {
    if (isEnabled_ && isActiveAndEnabled() && LeftOrTouch(eventData)) SetValue(!value_);
}

void EventTrigger::OnPointerClick(ui::PointerEventData& eventData) {
    if (isActiveAndEnabled() && LeftOrTouch(eventData)) onClick_.Execute();
}
// Press and release run for whichever pointer button; only the click is filtered.
void EventTrigger::OnPointerDown(ui::PointerEventData&) {
    if (isActiveAndEnabled()) onPress_.Execute();
}
void EventTrigger::OnPointerUp(ui::PointerEventData&) {
    if (isActiveAndEnabled()) onRelease_.Execute();
}

}  // namespace eng::widgets
