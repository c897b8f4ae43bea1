#pragma once
// The sample scene's animated panels: the start panel (shown with a number) hands over to
// the next panel (shown with an object) by its `nextbutton`, and the next panel back to the
// start panel in the scene by its `backbutton` (both of the older widget kit). Hiding
// takes one frame. They count their preparations for the tests.
#include "foundation/ui/base_animation_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::widgets {
class Button;
}

namespace Brevik::Common {

class SampleStartPanel : public BaseAnimationPanel<int> {
  public:
    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<SampleStartPanel>& t);
    int lastArg = 0;
    int inits = 0;
    int hides = 0;
    eng::widgets::Button* NextButton() const { return nextbutton.get(); }

  protected:
    eng::Routine Init(int arg) override;
    eng::Routine HideProcess() override;

  private:
    eng::Ref<eng::widgets::Button> nextbutton;
};

class SampleNextPanel : public BaseAnimationPanel<eng::Ref<eng::GameObject>> {
  public:
    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<SampleNextPanel>& t);
    eng::Ref<eng::GameObject> lastArg;
    int inits = 0;
    int hides = 0;
    eng::widgets::Button* BackButton() const { return backbutton.get(); }

  protected:
    eng::Routine Init(eng::Ref<eng::GameObject> arg) override;
    eng::Routine HideProcess() override;

  private:
    eng::Ref<eng::widgets::Button> backbutton;
};

using SampleStartAnimationPanel = SampleStartPanel;
using SampleNextAnimationPanel = SampleNextPanel;

}  // namespace Brevik::Common
