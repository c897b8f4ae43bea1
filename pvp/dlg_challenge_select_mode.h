#pragma once
// dlg_challenge_select_mode: the challenge menu (boss or defence). This form shows its title
// and closes from "btn_close"; the mode buttons come with the challenge modes.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_challenge_select_mode : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_challenge_select_mode";
    static void Reflect(eng::reflect::TypeBuilder<dlg_challenge_select_mode>& t);
    static void RegisterType();

    void SetData();
    bool IsSet() const { return set_; }

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> btn_close;
    bool set_ = false;
};

}  // namespace Brevik
