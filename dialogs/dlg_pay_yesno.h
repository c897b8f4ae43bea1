#pragma once
// dlg_pay_yesno: asks whether to pay a price. It shows the pay kind's icon, "x<price>"
// ("Free" for a price of 0 or less), the message and YES / NO. Either answer disables
// both buttons, calls the call-back once and closes the box (with its close sound when
// asked); the back key answers no; a tap on the mask does nothing.
#include <functional>
#include <string_view>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_pay_yesno : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_pay_yesno";

    static void Reflect(eng::reflect::TypeBuilder<dlg_pay_yesno>& t);
    static void RegisterType();

    void Init(GameDefine::PayKind kind, int price, std::string_view message,
              std::function<void(bool)> callback, bool closeSound = true,
              bool yesClickSound = true);
    void Init(GameDefine::PayKind kind, int price, GameDefine::TextKey message,
              std::function<void(bool)> callback, bool closeSound = true,
              bool yesClickSound = true);

    void OnMaskClicked() override {}
    void OnClickBackButton() override;
    void OnBackButtonClickForAndroid() override;

    eng::ui::Button* button_yes_() const { return button_yes.get(); }
    eng::ui::Button* button_no_() const { return button_no.get(); }
    eng::ui::Text* txt_price_() const { return txt_price.get(); }
    eng::ui::Text* txt_desc_() const { return txt_desc.get(); }
    eng::ui::Image* img_pay_() const { return img_pay.get(); }

  private:
    void Answer(bool answer);

    eng::Ref<eng::ui::Image> img_pay;
    eng::Ref<eng::ui::Text> txt_price;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> button_yes;
    eng::Ref<eng::ui::Text> txt_yes;
    eng::Ref<eng::ui::Button> button_no;
    eng::Ref<eng::ui::Text> txt_no;
    std::function<void(bool)> callback;
    bool closeSound = true;
    bool answered = false;
};

}  // namespace Brevik::Dialogs
