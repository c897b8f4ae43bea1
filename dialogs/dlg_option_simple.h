#pragma once
// dlg_option_simple: the short options box of the battle's pause panel: its title and the
// close and OK buttons (both close with sound); the switches come with the options.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_option_simple : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_option_simple";
    static void Reflect(eng::reflect::TypeBuilder<dlg_option_simple>& t);
    static void RegisterType();

    void SetData();
    eng::ui::Button* OkButton() const { return btn_ok.get(); }

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
};

}  // namespace Brevik::Dialogs
