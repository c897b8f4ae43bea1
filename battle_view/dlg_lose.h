#pragma once
// dlg_lose: the defeat box of stage, boss and defence battles; its home button publishes
// OnHome (the battle leaves the scene), it does not close on an outside tap.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/subject.h"

namespace eng::ui {
class Button;
}

namespace Brevik {

class dlg_lose : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_lose";

    static void Reflect(eng::reflect::TypeBuilder<dlg_lose>& t);
    static void RegisterType();

    void SetData();
    eng::rx::Observable<eng::rx::Unit> OnHome() const { return onHome_; }
    eng::ui::Button* HomeButton() const { return btn_home.get(); }

  private:
    eng::Ref<eng::ui::Button> btn_home;
    eng::rx::Subject<eng::rx::Unit> onHome_;
    bool bound_ = false;
};

}  // namespace Brevik
