#pragma once
// ToggleButton: a two-state button. Its children `text`, `on`, `off` (the two looks) and
// `button` are bound by name once; a click of `button` flips the state. Every state set
// (by SetData, SetState or a click) is pushed on OnToggle. SetData starts a new stream, so
// subscribers of an earlier one hear nothing more.
#include <memory>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/subject.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class ToggleButton : public eng::Behaviour {
  public:
    ToggleButton();
    ToggleButton(const ToggleButton& other);
    ~ToggleButton() override;

    static void Reflect(eng::reflect::TypeBuilder<ToggleButton>& t);
    static void RegisterType();

    void Awake() override;

    void SetData(std::string_view label, bool state);
    void SetState(bool state);
    void OnClicked() { SetState(!state_); }

    bool State() const { return state_; }
    eng::rx::Observable<bool> OnToggle() const { return *onToggle_; }

  private:
    void BindOnce();

    eng::Ref<eng::ui::Text> text;
    eng::Ref<eng::ui::Image> on;
    eng::Ref<eng::ui::Image> off;
    eng::Ref<eng::ui::Button> button;
    bool state_ = false;
    bool bound_ = false;
    std::unique_ptr<eng::rx::Subject<bool>> onToggle_;
};

}  // namespace Brevik
