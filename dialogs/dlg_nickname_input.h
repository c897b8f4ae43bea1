#pragma once
// dlg_nickname_input: the nickname entry, in its first form: Enter takes a nickname (as the
// player data accepts it) and its OK button closes it once one was taken; the close button
// closes it without one.
#include <string>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_nickname_input : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_nickname_input";
    static void Reflect(eng::reflect::TypeBuilder<dlg_nickname_input>& t);
    static void RegisterType();

    void SetData();
    // Whether the player data took it.
    bool Enter(std::string nick);

  private:
    eng::Ref<eng::ui::Text> txt_nick;
    eng::Ref<eng::ui::Button> btn_ok;
};

}  // namespace Brevik::Dialogs
