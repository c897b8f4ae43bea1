#pragma once
// CommonButtonAction: the common feel of a button. A press that began on an interactable
// button plays the click sound on release (also released outside, whether or not the click
// fires); a press pops the button's target graphic (or the object) to 1.2 times its rest
// scale and back in 0.1 s of unscaled time. Its object must carry a Button.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/event_interfaces.h"

namespace eng::ui {
class Button;
}

namespace Brevik::Common {

class CommonButtonAction : public eng::Behaviour,
                           public eng::ui::IPointerDownHandler,
                           public eng::ui::IPointerUpHandler,
                           public eng::ui::IPointerExitHandler {
  public:
    static constexpr float kPopScale = 1.2f;
    static constexpr float kStepSeconds = 0.05f;

    CommonButtonAction() = default;
    CommonButtonAction(const CommonButtonAction&) = default;

    static void Reflect(eng::reflect::TypeBuilder<CommonButtonAction>& t);
    static void RegisterType();

    void ChangeClickSe(std::string_view name);
    void SetClickSoundOnOff(bool on) { clickSoundOn = on; }
    void ScaleAnimation(bool pressed, bool chain);

    const std::string& ClickSe() const { return clickSe; }
    bool ClickSoundOn() const { return clickSoundOn; }
    bool ScaleAnimationOn() const { return scaleAnimationOn; }
    void SetScaleAnimationOn(bool on) { scaleAnimationOn = on; }
    eng::Vector3 RestScale() const { return restScale; }

    void Start() override;
    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerUp(eng::ui::PointerEventData& eventData) override;
    void OnPointerExit(eng::ui::PointerEventData& eventData) override;

  private:
    eng::ui::Button* TheButton();
    bool Usable();
    eng::Transform& ScaledTarget();
    void ScaleBack(bool chain);
    void PlayClick();

    std::string clickSe = "se_click";
    bool clickSoundOn = true;
    bool scaleAnimationOn = true;
    eng::Ref<eng::ui::Button> button;
    eng::Vector3 restScale{1, 1, 1};
    bool started = false;
};

}  // namespace Brevik::Common
