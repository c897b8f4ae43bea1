/*
 * Keeps an on/off state and reports its changes. Setters, taps and submits all end in Set, which
 * stores the value, lets the group switch the other toggles off, updates the check mark and then
 * runs the listeners. A toggle joins its group's list on enable or SetGroup and leaves it on
 * disable or destruction. Listeners may destroy objects, so code that goes on after switching
 * toggles checks a weak Ref first.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace eng::ui {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::SetIsOn(bool v) {
    Set(v, true);
}

void Toggle::SetIsOnWithoutNotify(bool v) {
    Set(v, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is told: NotifyToggleOn calls Set(false) on the others, and each
    // then finds this one through AnyTogglesOn, so it stays off instead of turning itself back on.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The one that is on stays on when the group needs one.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            Ref<Toggle> me(this);
            g->NotifyToggleOn(*this, notify);
            if (!me) return;  // another toggle's listener destroyed this one
        }
    }
    PlayEffect();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = g;
    if (g && IsActive()) {
        // Registering may switch toggles, whose listeners may destroy this one or the group.
        Ref<Toggle> me(this);
        Ref<ToggleGroup> group(g);
        g->RegisterToggle(*this);
        if (me && group && isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    PlayEffect();
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.get())
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f,
                          toggleTransition_ == ToggleTransition::None ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Ref<Toggle> me(this);
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
    if (me) PlayEffect();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    // Assigned directly, without SetGroup: the clone enters the group's list when OnEnable
    // registers it.
    group_ = ctx.Map(group_);
    graphic_ = ctx.Map(graphic_);
    onValueChanged_.Remap(ctx);
}

}  // namespace eng::ui
