#pragma once
// Button: a Selectable that raises onClick when tapped (pointer click with the left button
// or a touch) or submitted, while active and interactable. onClick.Invoke() from code runs
// the same listeners as a tap. Persistent (template) listeners survive RemoveAllListeners.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    using ButtonClickedEvent = UIEvent<>;

    Button() = default;
    Button(const Button&) = default;

    ButtonClickedEvent& onClick() { return onClick_; }
    const ButtonClickedEvent& onClick() const { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnAfterClone(const CloneContext& ctx) override;

  protected:
    // Raises onClick when active and interactable.
    void Press();

  private:
    ButtonClickedEvent onClick_;
};

}  // namespace eng::ui
