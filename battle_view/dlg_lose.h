#pragma once
// dlg_lose: the defeat box of stage, boss and defence battles. Home publishes OnHome (the
// battle leaves the scene); the close button does exactly what home does; restart publishes
// OnRestart. It never closes itself and is opened so that an outside tap does nothing.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/rx/subject.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_lose : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_lose";

    static void Reflect(eng::reflect::TypeBuilder<dlg_lose>& t);
    static void RegisterType();

    void SetData();
    eng::rx::Observable<eng::rx::Unit> OnHome() const { return onHome_; }
    eng::rx::Observable<eng::rx::Unit> OnRestart() const { return onRestart_; }
    eng::ui::Button* HomeButton() const { return btn_home.get(); }

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_restart;
    eng::Ref<eng::ui::Text> restart_cost;
    eng::Ref<eng::ui::Button> btn_home;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::rx::Subject<eng::rx::Unit> onHome_;
    eng::rx::Subject<eng::rx::Unit> onRestart_;
    bool bound_ = false;
};

}  // namespace Brevik
