#pragma once
// dlg_tutorial_msg: a titled message box of the tutorial layer with a close button. The
// close button raises ClickCloseEvent, then closes with the close sound and animation. A
// call-back given to SetPopup is registered once, however often SetPopup is called.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/base_animation_panel.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_tutorial_msg : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_tutorial_msg";
    static constexpr const char* kDefaultTitle = "システム";

    static void Reflect(eng::reflect::TypeBuilder<dlg_tutorial_msg>& t);
    static void RegisterType();

    Common::PanelEvent ClickCloseEvent;

    void SetPopup(std::string_view title, std::string_view message,
                  std::function<void()> onClose = {});
    void OnClickClose();

    std::string TitleText() const;
    std::string MessageText() const;
    eng::ui::Button* CloseButtonOf() const { return btn_close.get(); }

  private:
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_msg;
    eng::Ref<eng::ui::Button> btn_close;
    int popupListener = 0;  // the call-back SetPopup registered, 0 for none
    bool wired = false;
};

}  // namespace Brevik::Dialogs
