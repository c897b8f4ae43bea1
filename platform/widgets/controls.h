#pragma once
// The older widget kit's controls. Taps come through the canvas kit's event system: the
// object needs a raycast-target widget (a Sprite, say) on it or below it.
//  - Button: an enabled flag and a click delegate list. A left click or a touch on an
//    enabled, active button runs its delegates with the button as the kit's current
//    button (restored afterwards); a pointer over it makes its object the hovered one.
//  - Input: a value and a default (placeholder) text shown while the value is empty.
//  - Toggle: a value flipped by a click while enabled, with a change delegate list.
//  - EventTrigger: click, press and release delegate lists for any widget.
// WidgetState: the kit's shared current-button and hovered-object state, per Runtime.
// Frame-loop only.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/event_interfaces.h"
#include "platform/widgets/delegate_list.h"

namespace eng::widgets {

class Button;

class WidgetState {
  public:
    static Button* currentButton();
    static void SetCurrentButton(Button* button);
    static GameObject* hoveredObject();
    static void SetHoveredObject(GameObject* go);
    // Both back to none.
    static void Clear();
};

class Button : public Behaviour,
               public ui::IPointerClickHandler,
               public ui::IPointerEnterHandler,
               public ui::IPointerExitHandler {
  public:
    Button() = default;
    Button(const Button&) = default;

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool v) { isEnabled_ = v; }
    DelegateList& onClick() { return onClick_; }

    // What a tap does.
    void Click();

    void OnPointerClick(ui::PointerEventData& eventData) override;
    void OnPointerEnter(ui::PointerEventData& eventData) override;
    void OnPointerExit(ui::PointerEventData& eventData) override;

  private:
    bool isEnabled_ = true;
    DelegateList onClick_;
};

class Input : public Behaviour {
  public:
    Input() = default;
    Input(const Input&) = default;

    const std::string& value() const { return value_; }
    void SetValue(std::string v) { value_ = std::move(v); }
    const std::string& defaultText() const { return defaultText_; }
    void SetDefaultText(std::string t) { defaultText_ = std::move(t); }
    // What the field shows: the value, or the default text while the value is empty.
    const std::string& shownText() const { return value_.empty() ? defaultText_ : value_; }

  private:
    std::string value_;
    std::string defaultText_;
};

class Toggle : public Behaviour, public ui::IPointerClickHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool value() const { return value_; }
    // Runs onChange when the value changes.
    void SetValue(bool v);
    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool v) { isEnabled_ = v; }
    DelegateList& onChange() { return onChange_; }

    void OnPointerClick(ui::PointerEventData& eventData) override;

  private:
    bool value_ = false;
    bool isEnabled_ = true;
    DelegateList onChange_;
};

class EventTrigger : public Behaviour,
                     public ui::IPointerClickHandler,
                     public ui::IPointerDownHandler,
                     public ui::IPointerUpHandler {
  public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    DelegateList& onClick() { return onClick_; }
    DelegateList& onPress() { return onPress_; }
    DelegateList& onRelease() { return onRelease_; }

    void OnPointerClick(ui::PointerEventData& eventData) override;
    void OnPointerDown(ui::PointerEventData& eventData) override;
    void OnPointerUp(ui::PointerEventData& eventData) override;

  private:
    DelegateList onClick_;
    DelegateList onPress_;
    DelegateList onRelease_;
};

}  // namespace eng::widgets
