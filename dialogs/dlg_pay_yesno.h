#pragma once
// dlg_pay_yesno: asks whether to pay a price. It shows the PRICE label, the pay kind's icon,
// "x<price>" ("Free" below 1), the message and YES / NO (and a close button, answering no,
// when the template has one). Either answer disables both buttons, calls the call-back
// once and closes the box (with its close sound when the opener asked); the back key
// answers no and always closes with the sound; a tap on the mask does nothing.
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
    eng::ui::Image* payicon_() const { return payicon.get(); }

  private:
    void Answer(bool answer);
    void Answer(bool answer, bool withSound);

    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> button_yes;
    eng::Ref<eng::ui::Text> txt_yes;
    eng::Ref<eng::ui::Button> button_no;
    eng::Ref<eng::ui::Text> txt_no;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> static_price;
    eng::Ref<eng::ui::Text> txt_price;
    eng::Ref<eng::ui::Image> payicon;
    std::function<void(bool)> callback;
    bool closeSound = true;
    bool answered = false;
};

}  // namespace Brevik::Dialogs
