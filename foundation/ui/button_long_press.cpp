/*
 * Offers two ways to detect a long press. The button counts down in Update from pointer-down and
 * checks the finger's position when the time is up, while the helper runs a coroutine beside
 * another button. In both, isLongPressed records that the current press has fired, and pointer
 * exit cancels a pending wait and clears that record.
 */
#include "foundation/ui/button_long_press.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/pointer_event_data.h"

namespace Brevik::Util {

void ButtonLongPress::Reflect(eng::reflect::TypeBuilder<ButtonLongPress>& t) {
    t.Base<eng::ui::Button>().Field("longPressDelay", &ButtonLongPress::longPressDelay);
}

void ButtonLongPress::RegisterType() {
    eng::reflect::Registry::Register<ButtonLongPress>("ButtonLongPress");
}

void ButtonLongPress::OnPointerDown(eng::ui::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    isLongPressed = false;
    // Each press restarts the countdown from the full delay.
    pendingSeconds = longPressDelay;
    pressPosition = eng::Vector3{eventData.position.x, eventData.position.y, 0};
}

void ButtonLongPress::Update() {
    if (pendingSeconds < 0) return;
    auto* rt = eng::Runtime::Current();
    if (!rt) return;
    pendingSeconds -= rt->time().deltaTime();
    if (pendingSeconds > 0) return;
    // Going back to -1 before the check gives each press one attempt, whether or not it fires.
    pendingSeconds = -1;
    OnLongPress();
}

void ButtonLongPress::OnLongPress() {
    const auto& input = eng::input::Input::Current();
    // Returning early leaves isLongPressed false, so the release still counts as an ordinary
    // click.
    if (input.touchCount() == 0) return;
    const eng::Vector2 p = input.GetTouch(0).position;
    const float dx = p.x - pressPosition.x;
    const float dy = p.y - pressPosition.y;
    // On a screen 1000 wide the limit is about 20: an offset of (6, 8) is 10 away and fires, while
    // (18, 24) is 30 away and does not.
    const float limit = kMoveTolerance * static_cast<float>(eng::input::Screen::Current().width());
    if (std::sqrt(dx * dx + dy * dy) > limit) return;
    // Set before the event, so listeners already see IsLongPressed() as true.
    isLongPressed = true;
    onLongPress_.Invoke();
}

void ButtonLongPress::OnPointerExit(eng::ui::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    // A press that leaves the button can no longer fire, and a long press that already fired no
    // longer blocks a later click.
    pendingSeconds = -1;
    isLongPressed = false;
}

void ButtonLongPress::OnPointerClick(eng::ui::PointerEventData& eventData) {
    // A tap released before the delay ends must not fire a long press afterwards.
    pendingSeconds = -1;
    if (!isLongPressed) {
        Button::OnPointerClick(eventData);
        return;
    }
    // Swallowing the click uses up the flag, so the next click goes through.
    isLongPressed = false;
}

void ButtonLongPress::OnSubmit(eng::ui::BaseEventData& eventData) {
    if (!isLongPressed) Button::OnSubmit(eventData);
}

void ButtonLongPressHelper::RegisterType() {
    eng::reflect::Registry::Register<ButtonLongPressHelper>(
        "ButtonLongPressHelper", [](eng::reflect::TypeBuilder<ButtonLongPressHelper>& t) {
            t.Field("longPressDelay", &ButtonLongPressHelper::longPressDelay);
        });
}

void ButtonLongPressHelper::Awake() {
    if (gameObject())
        button = eng::Ref<eng::ui::Button>(gameObject()->GetComponent<eng::ui::Button>());
}

void ButtonLongPressHelper::OnPointerDown(eng::ui::PointerEventData& eventData) {
    // The button is a handler of its own on this object: it already has the event.
    (void)eventData;
    isLongPressed = false;
    // Drops the wait of an earlier press, which could otherwise fire during this one.
    StopAllCoroutines();
    StartCoroutine(WaitAndFire(longPressDelay));
}

eng::Routine ButtonLongPressHelper::WaitAndFire(float delay) {
    co_await eng::WaitForSecondsRealtime(delay);
    OnLongPress();
}

void ButtonLongPressHelper::OnLongPress() {
    isLongPressed = true;
    onLongPress_.Invoke();
}

void ButtonLongPressHelper::OnPointerUp(eng::ui::PointerEventData&) {
    if (isLongPressed) onLongPressExit_.Invoke();
}

void ButtonLongPressHelper::OnPointerExit(eng::ui::PointerEventData&) {
    StopAllCoroutines();
    // The exit event goes out only if the long press fired, and before the flag is cleared, so
    // listeners still read it as true.
    if (isLongPressed) onLongPressExit_.Invoke();
    isLongPressed = false;
}

}  // namespace Brevik::Util
