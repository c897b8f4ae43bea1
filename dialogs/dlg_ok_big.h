#pragma once
// dlg_ok_big: the larger OK box. Its OK button (made non-interactable first) and its
// `closeButton` close it with animation; the back key presses `closeButton` (OK when the
// template has none). AutoClose counts down on real time, then closes it the same way.
#include <string_view>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_ok_big : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_ok_big";

    static void Reflect(eng::reflect::TypeBuilder<dlg_ok_big>& t);
    static void RegisterType();

    void Init(std::string_view message, std::string_view title, int maxTextSize);
    void AutoClose(float seconds);
    eng::ui::Text* txt_title_() const { return txt_title.get(); }
    eng::ui::Button* button_ok_() const { return button_ok.get(); }

  private:
    void OnClickOk();
    eng::Routine AutoCloseRoutine(float seconds);

    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Button> button_ok;
    eng::Ref<eng::ui::Text> txt_ok;
    eng::Ref<eng::ui::Text> txt_autoclose;
    // The child "closeButton" (DialogBase's own close-button slot is set from it).
    eng::Ref<eng::ui::Button> closeButton_;
};

}  // namespace Brevik::Dialogs
