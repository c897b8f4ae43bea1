/*
 * Reduces pointer, selection and interactable state to one visual state and shows it on the target
 * graphic. Event handlers only update their flags and call UpdateVisualState, which asks
 * currentSelectionState for the winner and passes it to DoStateTransition. Selection itself
 * belongs to the event system: Select requests it, and OnSelect and OnDeselect record the result
 * in hasSelection_. Changing the selection can run other objects' handlers, so code that continues
 * after it must allow for this object being gone.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace eng::ui {

namespace {
EventSystem* CurrentEventSystem() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<EventSystem>() : nullptr;
}
// May return null even when a runtime exists, so callers test the result before using it.
EventSystem* ExistingEventSystem() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<EventSystem>() : nullptr;
}
}  // namespace

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    // Stored before the selection is dropped, so a refresh triggered by the deselect already sees
    // the Disabled state.
    interactable_ = v;
    if (!v)
        if (EventSystem* es = ExistingEventSystem();
            es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
            es->SetSelectedGameObject(nullptr);
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    // Without a game object there are no groups to consult, and the own flag decides alone.
    return interactable_ && (!gameObject() || CanvasGroup::GroupsAllowInteraction(*gameObject()));
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    // Style setters apply instantly, so the new look does not fade in.
    UpdateVisualState(true);
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateVisualState(true);
}

void Selectable::SetSpriteState(const SpriteState& s) {
    spriteState_ = s;
    UpdateVisualState(true);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    UpdateVisualState(true);
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic_.get());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the priority. A selected widget under the pointer shows
    // Selected, not Highlighted, and a press held while the widget is disabled shows Disabled.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = CurrentEventSystem();
    // A selection change already in progress is left to finish; a request made during it is
    // dropped.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::UpdateVisualState(bool instant) {
    // Setters called before the component has a game object just store their values; OnEnable
    // shows them later.
    if (!gameObject()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Color tint = colors_.normalColor;
    // Stays empty for Normal, so SpriteSwap then passes an empty override instead of a state's
    // sprite.
    SpritePtr sprite;
    const std::string* trigger = &animationTriggers_.normalTrigger;
    switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            sprite = spriteState_.highlightedSprite;
            trigger = &animationTriggers_.highlightedTrigger;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            sprite = spriteState_.pressedSprite;
            trigger = &animationTriggers_.pressedTrigger;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            sprite = spriteState_.selectedSprite;
            trigger = &animationTriggers_.selectedTrigger;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            sprite = spriteState_.disabledSprite;
            trigger = &animationTriggers_.disabledTrigger;
            break;
    }
    switch (transition_) {
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic_.get())
                g->CrossFadeColor(tint * colors_.colorMultiplier,
                                  instant ? 0 : colors_.fadeDuration, true, true);
            break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        case Transition::Animation:
            lastTrigger_ = *trigger;
            break;
        case Transition::None:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Ref<Selectable> me(this);
    if (IsInteractable()) Select();
    if (!me) return;  // the old selection's deselect closed our dialog
    // Set even when not interactable: the state stays Disabled for now, but turns to Pressed if
    // the widget becomes interactable while still held.
    pointerDown_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Cleared wherever the pointer is by now; the widget falls back to Selected, Highlighted or
    // Normal according to the other flags.
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisualState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisualState();
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; the lookup only fills an empty reference.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisualState(true);
}

void Selectable::OnDisable() {
    // Cleared first, because no pointer or deselect event is relied on to reset them; a later
    // OnEnable then starts without stale input.
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    if (EventSystem* es = ExistingEventSystem();
        es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
    // Bypasses currentSelectionState, which would give Disabled for a non-interactable widget;
    // here the graphic goes back to Normal at once.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnAfterClone(const CloneContext& ctx) {
    // The copied reference still names the source's graphic until the clone context maps it.
    targetGraphic_ = ctx.Map(targetGraphic_);
    // A copy starts untouched, whatever the pointer was doing to the original.
    pointerDown_ = pointerInside_ = hasSelection_ = false;
}

}  // namespace eng::ui
