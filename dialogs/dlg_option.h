#pragma once
// dlg_option: the option dialog. SetData binds its template and fills its title; the
// close button closes it with animation. Its settings rows come with the option screens.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_option : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_option";

    static void Reflect(eng::reflect::TypeBuilder<dlg_option>& t);
    static void RegisterType();

    void SetData();

    eng::ui::Text* txt_title_() const { return txt_title.get(); }
    eng::ui::Button* btn_close_() const { return btn_close.get(); }

  private:
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Button> btn_close;
};

}  // namespace Brevik::Dialogs
