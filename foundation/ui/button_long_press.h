#pragma once
// ButtonLongPress: a button that, held still for longPressDelay seconds of game time (the
// wait stands while the time scale is 0), fires onLongPress once and swallows that press's
// click. Only a touch can long-press: with no finger on the screen when the delay ends, or
// one moved over 2 % of the screen width from the press point, nothing fires.
// ButtonLongPressHelper adds a long press beside an existing button, on real time, without
// checking the finger and without touching the button's click.
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/ui_event.h"

namespace Brevik::Util {

class ButtonLongPress : public eng::ui::Button {
  public:
    static constexpr float kMoveTolerance = 0.02f;  // of the screen width

    ButtonLongPress() = default;
    ButtonLongPress(const ButtonLongPress& other) = default;

    static void Reflect(eng::reflect::TypeBuilder<ButtonLongPress>& t);
    static void RegisterType();

    eng::ui::UIEvent<>& onLongPress() { return onLongPress_; }
    float longPressDelay = 0.5f;
    bool IsLongPressed() const { return isLongPressed; }

    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerExit(eng::ui::PointerEventData& eventData) override;
    void OnPointerClick(eng::ui::PointerEventData& eventData) override;
    void OnSubmit(eng::ui::BaseEventData& eventData) override;
    void Update() override;

  private:
    void OnLongPress();

    eng::ui::UIEvent<> onLongPress_;
    eng::Vector3 pressPosition;
    bool isLongPressed = false;
    float pendingSeconds = -1;  // game time left until the check; < 0: none scheduled
};

class ButtonLongPressHelper : public eng::MonoBehaviour,
                              public eng::ui::IPointerDownHandler,
                              public eng::ui::IPointerUpHandler,
                              public eng::ui::IPointerExitHandler {
  public:
    ButtonLongPressHelper() = default;
    ButtonLongPressHelper(const ButtonLongPressHelper& other) = default;

    static void RegisterType();

    float longPressDelay = 0.35f;
    eng::ui::UIEvent<>& onLongPress() { return onLongPress_; }
    eng::ui::UIEvent<>& onLongPressExit() { return onLongPressExit_; }
    bool IsLongPressed() const { return isLongPressed; }

    void Awake() override;
    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerUp(eng::ui::PointerEventData& eventData) override;
    void OnPointerExit(eng::ui::PointerEventData& eventData) override;

  private:
    eng::Routine WaitAndFire(float delay);
    void OnLongPress();

    eng::ui::UIEvent<> onLongPress_;
    eng::ui::UIEvent<> onLongPressExit_;
    bool isLongPressed = false;
    eng::Ref<eng::ui::Button> button;
};

}  // namespace Brevik::Util

namespace Ostrun::Core::UI {
// The in-house UI runtime's long-press button: the same behaviour.
using ButtonLongPress = ::Brevik::Util::ButtonLongPress;
}  // namespace Ostrun::Core::UI
