#pragma once
// BasePanel: the panel component the panel stack adds to each panel object; it binds its
// head (return button, title text and image), keeps a canvas group and plays the "in" and
// "out" triggers of its animator. A panel without an animator, or whose animator lacks
// the trigger, ends its transition at once. BasePanelContents is the base of each panel's
// own logic. AnimatorStateWait waits for a trigger to leave the current state and for
// one full play of the state it leads to.
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/custom_yield_instruction.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/sprite.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Core::Panel {

class BasePanel;

class BasePanelContents : public eng::MonoBehaviour {
  public:
    BasePanelContents() = default;
    BasePanelContents(const BasePanelContents&) = default;

    virtual bool IsMenuOn() const { return true; }
    virtual bool NeedBg() const { return true; }
    virtual std::string BgName() const { return "Sprite/BG_Dark"; }
    virtual void OnBtnReturn() {}
    virtual void Refresh() {}

    BasePanel* Panel() const { return panel.get(); }
    void SetPanel(BasePanel* p) { panel = eng::Ref<BasePanel>(p); }

  private:
    eng::Ref<BasePanel> panel;
};

class AnimatorStateWait : public eng::CustomYieldInstruction {
  public:
    AnimatorStateWait(eng::anim::Animator* animator, int layer);
    bool keepWaiting() override;

  private:
    eng::Ref<eng::anim::Animator> animator;
    int layer;
    int state = 0;
    bool waitingForChange = true;
};

class BasePanel : public eng::MonoBehaviour {
  public:
    BasePanel() = default;
    BasePanel(const BasePanel&) = delete;

    static void Reflect(eng::reflect::TypeBuilder<BasePanel>& t);

    void Awake() override;

    eng::anim::Animator* Animator() const { return animator.get(); }
    BasePanelContents* Contents() const { return contents.get(); }
    eng::ui::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }
    eng::ui::Button* ReturnButton() const { return returnButton.get(); }
    void SetContents(BasePanelContents* c) { contents = eng::Ref<BasePanelContents>(c); }
    void SetHeadText(const std::string& text);
    void SetTitleImageSprite(eng::ui::SpritePtr sprite);
    void SetTitleImgPos(eng::Vector3 position);

    eng::Routine In(float speed);
    eng::Routine Out(float speed);
    static float GetClipLength(const eng::anim::Animator* animator, const std::string& clip);

  private:
    eng::Routine PlayTrigger(std::string trigger, float speed);
    void OnClickReturn();

    eng::Ref<eng::anim::Animator> animator;
    eng::Ref<BasePanelContents> contents;
    eng::Ref<eng::ui::Button> returnButton;
    eng::Ref<eng::ui::Text> txt_categories_name;
    eng::Ref<eng::ui::Image> titleImage;
    eng::Ref<eng::ui::CanvasGroup> canvasGroup;
};

}  // namespace Brevik::Core::Panel
