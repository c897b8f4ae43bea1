#pragma once
// The sample scene's animated panels: the start panel (shown with a number) hands over to
// the next panel (shown with an object). Both only count their preparations.
#include "foundation/ui/base_animation_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Brevik::Common {

class SampleStartPanel : public BaseAnimationPanel<int> {
  public:
    static void RegisterType();
    int lastArg = 0;
    int inits = 0;
    int hides = 0;

  protected:
    eng::Routine Init(int arg) override;
    eng::Routine HideProcess() override;
};

class SampleNextPanel : public BaseAnimationPanel<eng::Ref<eng::GameObject>> {
  public:
    static void RegisterType();
    eng::Ref<eng::GameObject> lastArg;
    int inits = 0;
    int hides = 0;

  protected:
    eng::Routine Init(eng::Ref<eng::GameObject> arg) override;
    eng::Routine HideProcess() override;
};

}  // namespace Brevik::Common
